/*
 * Checks and builds a new template from grey sheet pictures, running prepareSide on each side. The
 * check stops at the first side that fails and compares the two frames' shapes. Creation resets
 * the document, copies the fields, stores each side's frame and encoded image, then runs the
 * document's post-load step.
 */
#include "newtable.h"

#include <cmath>

namespace stenvo {

namespace {

double aspectRatio(const TableFrame &f)
{
    // Height over width of the frame; e.g. T=0, Bm=300, L=0, R=200 gives 1.5. A zero-width frame
    // divides by zero, giving infinity or NaN.
    return (static_cast<double>(f.Bm) - f.T) / (static_cast<double>(f.R) - f.L);
}

} // namespace

NewTableCheck checkNewTablePictures(const GreyImage &pictureA, const GreyImage *pictureB)
{
    NewTableCheck check;
    const PreparedSide a = prepareSide(pictureA);
    if (!a.ok) {
        check.failedSide = Side::A;
        check.failedStage = a.failedStage;
        return check;
    }
    if (pictureB) {
        const PreparedSide b = prepareSide(*pictureB);
        if (!b.ok) {
            check.failedSide = Side::B;
            check.failedStage = b.failedStage;
            return check;
        }
        // Ratios 1.500 and 1.508 differ by 0.008 and pass; 1.50 and 1.52 fail.
        const double difference = std::fabs(aspectRatio(a.frame) - aspectRatio(b.frame));
        // A frame without width gives no ratio to compare: treated as different.
        if (!std::isfinite(difference) || difference > 0.01) {
            check.failedSide = Side::B;
            check.failedStage = SideStage::Frame;
            check.message = kAspectRatioMessage;
            return check;
        }
    }
    check.ok = true;
    return check;
}

bool createNewTable(CStenvoDoc &doc, const NewTableFields &fields, const GreyImage &pictureA, const GreyImage *pictureB)
{
    doc.newDocument();
    TemplateContent &content = doc.content();
    content.name = fields.name;
    content.description = fields.description;
    content.matchType = fields.matchType;
    content.templateNumber = fields.templateNumber;
    content.hasSecondary = fields.hasSecondary;
    // Set before the pictures are prepared, so a failed preparation still leaves a reset, modified
    // document.
    doc.setModified(true);

    PreparedSide a = prepareSide(pictureA);
    if (!a.ok)
        return false;
    doc.sheet(Side::A).frame = a.frame;
    content.imageA = encodeSide(a.image);
    if (fields.hasSecondary) {
        if (!pictureB)
            return false;
        PreparedSide b = prepareSide(*pictureB);
        if (!b.ok)
            return false;
        doc.sheet(Side::B).frame = b.frame;
        content.imageB = encodeSide(b.image);
    }
    // Once every needed side is prepared, the result is whatever runPostLoad reports.
    return doc.runPostLoad();
}

} // namespace stenvo
