#include "sheetrecognizer.h"

#include "boxink.h"
#include "greylevels.h"
#include "outputline.h"
#include "photoframe.h"
#include "sheetstraightening.h"
#include "straightenedview.h"

#include "boxgeometry.h"

#include "imaging/sidepipeline.h"
#include "imaging/tilebinarizer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace stenvo {

const char *sheetProblemCode(SheetProblem problem)
{
    switch (problem) {
    case SheetProblem::None:
        return "";
    case SheetProblem::NoFrame:
        return "frame";
    case SheetProblem::Straighten:
        return "straighten";
    case SheetProblem::Perspective:
        return "perspective";
    case SheetProblem::AspectRatio:
        return "aspect";
    case SheetProblem::UpsideDown:
        return "upside-down";
    case SheetProblem::OtherTemplate:
        return "other-template";
    }
    return "";
}

const char *sheetProblemMessage(SheetProblem problem)
{
    switch (problem) {
    case SheetProblem::None:
        return "";
    case SheetProblem::NoFrame:
        return "找不到表格边框";
    case SheetProblem::Straighten:
        return "无法摆正答题卡：表格的上下边线方向不一致，请把答题卡放正后重新扫描";
    case SheetProblem::Perspective:
        return "表格不是矩形（斜拍的照片？），也未能找到完整的表格边框四角，请重新扫描或拍摄";
    case SheetProblem::AspectRatio:
        return "表格的长宽比与模板不同";
    case SheetProblem::UpsideDown:
        return "答题卡上下颠倒，请转正后重新扫描";
    case SheetProblem::OtherTemplate:
        return "答题卡与模板不符";
    }
    return "";
}

std::string sheetProblemMessage(const SheetReading &reading)
{
    const SideReading &side = reading.problemSide == Side::A ? reading.sideA : reading.sideB;
    std::string message = sheetProblemMessage(reading.problem);
    if (reading.problem == SheetProblem::AspectRatio && side.turnedQuarter)
        message += "：答题卡可能转了90度，请转正后重新扫描";
    return message;
}

namespace {

// Frames whose (Bm - T) / (R - L) differ by more than this are of another table shape;
// scans of one table at 150-300 dpi stay well within it.
constexpr double kAspectTolerance = 0.02;
// A sheet of the template correlates with it at 0.8 and more on generated and real
// layouts; one turned by 180 degrees or another table falls well below.
constexpr double kMinSimilarity = 0.6;
// Sheets of the template find all their box outlines (marks only add ink); another table
// of the same frame finds a few by chance.
constexpr double kMinOutlinesFound = 0.8;

// Whether the frame found on a straightened picture is a rectangle: each edge, probed at
// five places along it, lies straight across the picture to within 0.8 % of the frame's
// size (a turn measured a few tenths of a degree off stays within it; a perspective moves
// an edge by several). A photograph taken at an angle passes the straightening but its
// frame is a quadrilateral.
bool frameIsRectangle(const GreyImage &binary, const TableFrame &f)
{
    const int w = f.width(), h = f.height();
    auto firstInk = [&](int x, int y, int dx, int dy, int steps) {
        for (int i = 0; i < steps; ++i, x += dx, y += dy)
            if (binary.contains(x, y) && binary.at(x, y) == 0)
                return i;
        return -1;
    };
    // A turn measured a few tenths of a degree off moves the edges by less than this.
    const int slackX = std::max(6, w / 125), slackY = std::max(6, h / 125);
    const int searchX = w / 20 + slackX, searchY = h / 20 + slackY;
    // Five probes along each edge; a gap in the border or a speck beside it spoils one.
    auto straight = [](std::vector<int> offsets, int slack) {
        std::erase(offsets, -1);
        if (offsets.size() < 3)
            return false;
        std::sort(offsets.begin(), offsets.end());
        const int median = offsets[offsets.size() / 2];
        const auto farthest = std::max_element(
            offsets.begin(), offsets.end(), [&](int a, int b) { return std::abs(a - median) < std::abs(b - median); });
        offsets.erase(farthest);
        return offsets.back() - offsets.front() <= slack;
    };
    std::vector<int> left, right, top, bottom;
    for (int k = 1; k <= 5; ++k) {
        const int y = f.T + h * (2 * k - 1) / 10 * 9 / 10 + h / 20;
        const int x = f.L + w * (2 * k - 1) / 10 * 9 / 10 + w / 20;
        left.push_back(firstInk(f.L - searchX, y, 1, 0, 2 * searchX));
        right.push_back(firstInk(f.R + searchX, y, -1, 0, 2 * searchX));
        top.push_back(firstInk(x, f.T - searchY, 0, 1, 2 * searchY));
        bottom.push_back(firstInk(x, f.Bm + searchY, 0, -1, 2 * searchY));
    }
    return straight(left, slackX) && straight(right, slackX) && straight(top, slackY) && straight(bottom, slackY);
}

// A straightened side: its frame, and its grey values read through the turn.
struct PreparedSheetSide
{
    SideReading reading;
    double turnedSimilarity = 0.0; // of the layout turned by 180 degrees
    GreyImage rectified;           // a photograph seen straight, in the template's pixels
    GreyImage binary;              // the straightened black-and-white picture
};

PreparedSheetSide straighten(const GreyImage &scan, const TemplateSide &templateSide)
{
    PreparedSheetSide prepared;
    StraightenedSheet straightened = straightenSheet(scan);
    PreparedSide &side = straightened.side;
    if (!side.ok) {
        prepared.reading.problem = straightened.skewUncertain ? SheetProblem::Straighten : SheetProblem::NoFrame;
        return prepared;
    }
    prepared.reading.angle = side.skewAngle;
    prepared.reading.frame = side.frame;
    const TableFrame &f = side.frame;
    const double aspect = double(f.Bm - f.T) / double(f.R - f.L);
    if (!std::isfinite(aspect) || std::abs(aspect - templateSide.aspectRatio) > kAspectTolerance) {
        prepared.reading.problem = SheetProblem::AspectRatio;
        prepared.reading.turnedQuarter = std::isfinite(aspect) && aspect > 0
                                         && std::abs(1.0 / aspect - templateSide.aspectRatio) <= kAspectTolerance;
        return prepared;
    }
    if (!frameIsRectangle(side.image, f)) {
        prepared.reading.problem = SheetProblem::Perspective;
        return prepared;
    }
    const LayoutSignature signature = LayoutSignature::of(side.image, f);
    prepared.reading.layoutSimilarity = signature.similarity(templateSide.signature);
    prepared.turnedSimilarity = signature.turned().similarity(templateSide.signature);
    prepared.reading.ok = true;
    prepared.binary = std::move(side.image);
    return prepared;
}

// The share of the template's printed box outlines found on the sheet, or nothing when
// the template has too few outlined boxes to tell. A box's outline counts as found when the
// ring around the placed box holds at least half the ink it holds on the blank.
std::optional<double> outlinesFound(const RecognitionTemplate &tpl, Side side, const PreparedSheetSide &sheet)
{
    int counted = 0, found = 0;
    const auto &outputs = tpl.content().outputItems;
    for (const TemplatePoint &tp : tpl.points()) {
        if (tp.side != side || !tp.plausible || tp.blankOutline < 0.05)
            continue;
        const RecPoint &point = outputs[tp.output].recItems[tp.item].points(side)[tp.point];
        const PixelBox box = insertionBoxFromMargins(sheet.reading.frame, point.geometry);
        if (!isPlausibleBox(box, sheet.reading.frame))
            continue;
        ++counted;
        found += outlineShare(sheet.binary, box) >= 0.5 * tp.blankOutline;
    }
    if (counted < 4)
        return std::nullopt;
    return double(found) / counted;
}

// Whether a straightened side of the right shape is a sheet of this template. The boxes
// decide: marks only add ink, so on a sheet of the template the printed outlines of its
// boxes are found where the template puts them, whatever the marks, the lamp or the
// scanner did to the rest of the page; another table with a frame of the same shape has
// its boxes elsewhere. The coarse layout, which marks, shading and a frame found a few
// pixels off all move, only tells a sheet turned by 180 degrees (its turned layout fits
// better than its own) and decides alone for templates with too few outlined boxes.
void judgeTemplateMatch(const RecognitionTemplate &tpl, Side side, PreparedSheetSide &sheet)
{
    SideReading &r = sheet.reading;
    const std::optional<double> found = outlinesFound(tpl, side, sheet);
    r.outlinesFound = found.value_or(1.0);
    const bool turned = sheet.turnedSimilarity >= kMinSimilarity && sheet.turnedSimilarity > r.layoutSimilarity;
    const bool boxesFound = found ? *found >= kMinOutlinesFound : r.layoutSimilarity >= kMinSimilarity;
    if (boxesFound && !turned)
        return;
    r.ok = false;
    r.problem = turned ? SheetProblem::UpsideDown : SheetProblem::OtherTemplate;
}

// A photograph of a side: each candidate frame's corners give the perspective that takes
// the template's side picture onto the photograph; the photograph seen through it must show
// the template's boxes.
PreparedSheetSide readPhotograph(const RecognitionTemplate &tpl, Side side, const GreyImage &photo)
{
    PreparedSheetSide best;
    best.reading.problem = SheetProblem::NoFrame;
    const TemplateSide &ts = tpl.side(side);
    const TableFrame &f = ts.frame;
    for (const PhotoFrame &frame : findPhotoFrames(photo)) {
        const std::optional<Perspective> toPhoto =
            Perspective::fromRectangle(f.L, f.T, f.R + 1, f.Bm + 1, frame.corners);
        if (!toPhoto)
            continue;
        PreparedSheetSide p;
        p.rectified = rectifyPhoto(photo, *toPhoto, ts.imageWidth, ts.imageHeight);
        p.binary = p.rectified;
        binarizeTiles(p.binary);
        p.reading.ok = true;
        p.reading.frame = f;
        p.reading.photograph = true;
        p.reading.corners = frame.corners;
        const LayoutSignature signature = LayoutSignature::of(p.binary, f);
        p.reading.layoutSimilarity = signature.similarity(ts.signature);
        p.turnedSimilarity = signature.turned().similarity(ts.signature);
        judgeTemplateMatch(tpl, side, p);
        if (p.reading.ok)
            return p;
        if (best.reading.problem == SheetProblem::NoFrame)
            best = std::move(p);
    }
    return best;
}

// A side of a sheet: as a scan, else as a photograph. A sheet that is plainly upside down
// keeps that answer.
PreparedSheetSide readSide(const RecognitionTemplate &tpl, Side side, const GreyImage &picture)
{
    PreparedSheetSide scan = straighten(picture, tpl.side(side));
    if (scan.reading.ok)
        judgeTemplateMatch(tpl, side, scan);
    if (scan.reading.ok || scan.reading.problem == SheetProblem::UpsideDown)
        return scan;
    PreparedSheetSide photo = readPhotograph(tpl, side, picture);
    return photo.reading.ok ? std::move(photo) : std::move(scan);
}

} // namespace

SheetReading recogniseSheet(const RecognitionTemplate &tpl, const GreyImage &sideA, const GreyImage *sideB,
                            const RecognitionOptions &options)
{
    SheetReading reading;
    const bool twoSided = tpl.twoSided() && sideB;
    PreparedSheetSide a = readSide(tpl, Side::A, sideA);
    reading.sideA = a.reading;
    PreparedSheetSide b;
    if (twoSided) {
        b = readSide(tpl, Side::B, *sideB);
        reading.sideB = b.reading;
    }
    for (Side side : {Side::A, Side::B}) {
        const SideReading &r = side == Side::A ? reading.sideA : reading.sideB;
        if (r.problem != SheetProblem::None) {
            reading.problem = r.problem;
            reading.problemSide = side;
            return reading;
        }
    }

    // A photograph is read on its straight view, a scan through its turn.
    const GreyImage &pictureA = a.reading.photograph ? a.rectified : sideA;
    const GreyImage *pictureB = twoSided ? (b.reading.photograph ? &b.rectified : sideB) : nullptr;
    const double inkReflectanceA = GreyLevels::estimate(pictureA).inkReflectance();
    const double inkReflectanceB = twoSided ? GreyLevels::estimate(*pictureB).inkReflectance() : 0.0;
    const StraightenedView viewA(pictureA, -reading.sideA.angle);
    const std::optional<StraightenedView> viewB =
        twoSided ? std::optional<StraightenedView>(std::in_place, *pictureB, -reading.sideB.angle) : std::nullopt;

    const auto &outputs = tpl.content().outputItems;
    std::vector<std::vector<ItemMarks>> marks(outputs.size());
    for (std::size_t o = 0; o < outputs.size(); ++o) {
        marks[o].resize(outputs[o].recItems.size());
        for (std::size_t i = 0; i < outputs[o].recItems.size(); ++i) {
            marks[o][i].sideA.assign(outputs[o].recItems[i].sideA.size(), false);
            marks[o][i].sideB.assign(outputs[o].recItems[i].sideB.size(), false);
        }
    }
    for (const TemplatePoint &tp : tpl.points()) {
        if (tp.side == Side::B && !twoSided)
            continue;
        const bool onA = tp.side == Side::A;
        const RecPoint &point = outputs[tp.output].recItems[tp.item].points(tp.side)[tp.point];
        const TableFrame &frame = onA ? reading.sideA.frame : reading.sideB.frame;
        const StraightenedView &view = onA ? viewA : *viewB;
        const PixelBox box = insertionBoxFromMargins(frame, point.geometry);
        const bool measurable = tp.plausible && isPlausibleBox(box, frame);
        const BoxInk ink = measurable ? measureBoxInk(view, box, onA ? inkReflectanceA : inkReflectanceB) : BoxInk{};
        // A box off the table is not read: reported as an unmarked doubtful decision.
        const MarkDecision decision = measurable ? decideMark(ink, tp.blankInk) : MarkDecision{false, true, 0.0};
        ItemMarks &m = marks[tp.output][tp.item];
        (onA ? m.sideA : m.sideB)[tp.point] = decision.marked;
        if (!decision.doubtful)
            continue;
        DoubtfulMark d{tp.output,     tp.item,
                       tp.point,      tp.side,
                       point.value,   decision.marked,
                       ink.strongInk, tp.blankInk,
                       ink.darkness,  decision.confidence,
                       box,           {}};
        if (options.keepCrops && measurable)
            d.crop = view.crop(boxWithMargin(box));
        reading.doubtful.push_back(std::move(d));
    }
    for (const COutPutItem &output : outputs) {
        if (output.recognitionType == 1)
            reading.notes.push_back(u"条形码识别项“" + output.name + u"”未识别，输出 #");
        else if (output.recognitionType == 2)
            reading.notes.push_back(u"图像截取项“" + output.name + u"”未识别，输出 #");
    }
    reading.line = options.ballots ? composeBallotLine(outputs, marks) : composeLine(outputs, marks);
    reading.itemsWithSeveralMarks = itemsWithSeveralMarks(marks);
    reading.ok = true;
    return reading;
}

} // namespace stenvo
