/*
 * Measures a template's blank side pictures so that sheets can be compared with them. prepare
 * decodes each present side and stores its frame, aspect ratio, layout signature and picture size.
 * It then places every point box of every recognition item against that side's frame. For each box
 * it records the black share of the inner part and the ink share of the outline ring. The helpers
 * count only the part of a box that lies on the picture.
 */
#include "recognitiontemplate.h"

#include "boxgeometry.h"

#include "imaging/sidepipeline.h"

#include <algorithm>

namespace stenvo {

// Width 25 (left 100, right 124) gives an inset of 5, so columns 105 to 119. Very small boxes can
// come out empty, which areaOf treats as zero area.
PixelBox innerPart(const PixelBox &box)
{
    // In double: the edges of a box read from a file may lie anywhere in the 32-bit range.
    const int insetX = std::max(1, int((double(box.right) - box.left + 1) / 5));
    const int insetY = std::max(1, int((double(box.bottom) - box.top + 1) / 5));
    return {box.top + insetY, box.bottom - insetY, box.left + insetX, box.right - insetX};
}

namespace {

// Black pixels of `box` on the picture; only the part on the picture is visited, so a
// box of any size read from a file costs no more than the picture.
long long blackIn(const GreyImage &binary, const PixelBox &box)
{
    long long black = 0;
    // Clipping to the picture; a box wholly off it gives 0.
    const int top = std::max(box.top, 0), bottom = std::min(box.bottom, binary.height - 1);
    const int left = std::max(box.left, 0), right = std::min(box.right, binary.width - 1);
    for (int y = top; y <= bottom; ++y) {
        const std::uint8_t *row = binary.row(y);
        for (int x = left; x <= right; ++x)
            black += row[x] == 0;
    }
    return black;
}

// The area is in double so that a huge box cannot overflow. An inverted box has zero area.
double areaOf(const PixelBox &box)
{
    if (box.bottom < box.top || box.right < box.left)
        return 0.0;
    return (double(box.bottom) - box.top + 1) * (double(box.right) - box.left + 1);
}

} // namespace

bool isPlausibleBox(const PixelBox &box, const TableFrame &frame)
{
    const double w = frame.width(), h = frame.height();
    return box.top <= box.bottom && box.left <= box.right && box.top >= frame.T - h / 10
           && box.bottom <= frame.Bm + h / 10 && box.left >= frame.L - w / 10 && box.right <= frame.R + w / 10
           && box.bottom - box.top <= h / 2 && box.right - box.left <= w / 2;
}

double blackShare(const GreyImage &binary, const PixelBox &box)
{
    const double area = areaOf(box);
    // Off-picture pixels count in the area but never as black, so they read as white.
    return area > 0 ? double(blackIn(binary, box)) / area : 0.0;
}

double outlineShare(const GreyImage &binary, const PixelBox &box)
{
    if (box.bottom < box.top || box.right < box.left)
        return 0.0;
    // Grown by a quarter, at least 2 pixels. A 20x20 box gives 30x30 = 900 with an inner part of
    // 12x12 = 144, so the ring is 756.
    const int gx = std::max(2, int((double(box.right) - box.left + 1) / 4)),
              gy = std::max(2, int((double(box.bottom) - box.top + 1) / 4));
    const PixelBox grown{box.top - gy, box.bottom + gy, box.left - gx, box.right + gx};
    const PixelBox inner = innerPart(box);
    const double innerArea = areaOf(inner);
    const double ringArea = areaOf(grown) - innerArea;
    // The inner part lies within the grown box, so its black pixels are subtracted to leave the
    // ring's.
    const long long innerBlack = innerArea > 0 ? blackIn(binary, inner) : 0;
    return ringArea > 0 ? double(blackIn(binary, grown) - innerBlack) / ringArea : 0.0;
}

namespace {

bool prepareSide(const std::vector<std::uint8_t> &pcx, TemplateSide &side, GreyImage &image)
{
    ReloadedSide reloaded = reloadSide(pcx);
    if (!reloaded.ok)
        return false;
    side.present = true;
    side.frame = reloaded.frame;
    // The same (Bm - T) / (R - L) ratio a sheet's frame is checked against.
    side.aspectRatio = double(side.frame.Bm - side.frame.T) / double(side.frame.R - side.frame.L);
    side.signature = LayoutSignature::of(reloaded.image, reloaded.frame);
    side.imageWidth = reloaded.image.width;
    side.imageHeight = reloaded.image.height;
    image = std::move(reloaded.image);
    return true;
}

} // namespace

std::optional<RecognitionTemplate> RecognitionTemplate::prepare(TemplateContent content, std::string &error)
{
    RecognitionTemplate t;
    t.m_content = std::move(content);
    GreyImage imageA, imageB;
    if (!prepareSide(t.m_content.imageA, t.m_sideA, imageA)) {
        error = "模板的主表格图像无法读取或找不到表格边框";
        return std::nullopt;
    }
    if (t.m_content.hasSecondary && !prepareSide(t.m_content.imageB, t.m_sideB, imageB)) {
        error = "模板的副表格图像无法读取或找不到表格边框";
        return std::nullopt;
    }
    const auto &outputs = t.m_content.outputItems;
    for (int o = 0; o < int(outputs.size()); ++o) {
        for (int i = 0; i < int(outputs[o].recItems.size()); ++i) {
            for (Side side : {Side::A, Side::B}) {
                if (side == Side::B && !t.m_content.hasSecondary)
                    continue;
                const std::vector<RecPoint> &points = outputs[o].recItems[i].points(side);
                const GreyImage &image = side == Side::A ? imageA : imageB;
                const TableFrame &frame = t.side(side).frame;
                for (int p = 0; p < int(points.size()); ++p) {
                    const PixelBox box = insertionBoxFromMargins(frame, points[p].geometry);
                    if (!isPlausibleBox(box, frame)) {
                        // A box off the table still gets an entry, marked not plausible with zero
                        // ink, so that every point has its TemplatePoint.
                        t.m_points.push_back({o, i, p, side, 0.0, 0.0, false});
                        continue;
                    }
                    t.m_points.push_back(
                        {o, i, p, side, blackShare(image, innerPart(box)), outlineShare(image, box), true});
                }
            }
        }
    }
    return t;
}

} // namespace stenvo
