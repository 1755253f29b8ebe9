#include "sheetrecognizer.h"

#include "greylevels.h"
#include "outputline.h"
#include "straightenedview.h"

#include "boxgeometry.h"

#include "imaging/sidepipeline.h"

#include <cmath>

namespace stenvo {

const char *sheetProblemCode(SheetProblem problem)
{
    switch (problem) {
    case SheetProblem::None:
        return "";
    case SheetProblem::NoFrame:
        return "frame";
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
    case SheetProblem::AspectRatio:
        return "表格的长宽比与模板不同";
    case SheetProblem::UpsideDown:
        return "答题卡上下颠倒，请转正后重新扫描";
    case SheetProblem::OtherTemplate:
        return "答题卡与模板不符";
    }
    return "";
}

namespace {

// Frames whose (Bm - T) / (R - L) differ by more than this are of another table shape;
// scans of one table at 150-300 dpi stay well within it.
constexpr double kAspectTolerance = 0.02;
// A sheet of the template correlates with it at 0.8 and more on generated and real
// layouts; one turned by 180 degrees or another table falls well below.
constexpr double kMinSimilarity = 0.6;

// A straightened side: its frame, and its grey values read through the turn.
struct PreparedSheetSide
{
    SideReading reading;
    GreyImage binary; // the straightened black-and-white picture
};

PreparedSheetSide straighten(const GreyImage &scan, const TemplateSide &templateSide)
{
    PreparedSheetSide prepared;
    PreparedSide side = prepareSide(scan);
    if (!side.ok) {
        prepared.reading.problem = SheetProblem::NoFrame;
        return prepared;
    }
    prepared.reading.angle = side.skewAngle;
    prepared.reading.frame = side.frame;
    const TableFrame &f = side.frame;
    const double aspect = double(f.Bm - f.T) / double(f.R - f.L);
    if (!std::isfinite(aspect) || std::abs(aspect - templateSide.aspectRatio) > kAspectTolerance) {
        prepared.reading.problem = SheetProblem::AspectRatio;
        return prepared;
    }
    const LayoutSignature signature = LayoutSignature::of(side.image, f);
    const double direct = signature.similarity(templateSide.signature);
    const double turned = signature.turned().similarity(templateSide.signature);
    prepared.reading.layoutSimilarity = direct;
    if (direct < kMinSimilarity) {
        prepared.reading.problem = turned >= kMinSimilarity ? SheetProblem::UpsideDown : SheetProblem::OtherTemplate;
        return prepared;
    }
    prepared.reading.ok = true;
    prepared.binary = std::move(side.image);
    return prepared;
}

BoxInk measureInk(const StraightenedView &view, const GreyLevels &levels, const PixelBox &inner)
{
    BoxInk ink;
    if (inner.bottom < inner.top || inner.right < inner.left)
        return ink;
    double darkness = 0.0;
    long long strong = 0;
    for (int y = inner.top; y <= inner.bottom; ++y) {
        for (int x = inner.left; x <= inner.right; ++x) {
            const double d = levels.darkness(view.at(x, y));
            darkness += d;
            strong += d >= 0.5;
        }
    }
    const double area = double(inner.bottom - inner.top + 1) * double(inner.right - inner.left + 1);
    ink.darkness = darkness / area;
    ink.strongInk = double(strong) / area;
    return ink;
}

PixelBox withMargin(const PixelBox &box)
{
    const int mx = (box.right - box.left + 1) / 2, my = (box.bottom - box.top + 1) / 2;
    return {box.top - my, box.bottom + my, box.left - mx, box.right + mx};
}

// True when the printed outlines of the template's boxes are found on the sheet: a
// box's outline counts as found when the ring around the placed box holds at least half
// the ink it holds on the blank. Marks only add ink, so a sheet of the template finds
// nearly all; a sheet of another table with a similar frame misses most.
bool boxOutlinesMatch(const RecognitionTemplate &tpl, Side side, PreparedSheetSide &sheet)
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
    sheet.reading.outlinesFound = counted ? double(found) / counted : 1.0;
    return counted < 4 || found >= 0.8 * counted;
}

} // namespace

SheetReading recogniseSheet(const RecognitionTemplate &tpl, const GreyImage &sideA, const GreyImage *sideB,
                            const RecognitionOptions &options)
{
    SheetReading reading;
    const bool twoSided = tpl.twoSided() && sideB;
    PreparedSheetSide a = straighten(sideA, tpl.side(Side::A));
    reading.sideA = a.reading;
    PreparedSheetSide b;
    if (twoSided) {
        b = straighten(*sideB, tpl.side(Side::B));
        reading.sideB = b.reading;
    }
    for (Side side : {Side::A, Side::B}) {
        PreparedSheetSide &prepared = side == Side::A ? a : b;
        if (prepared.reading.ok && !boxOutlinesMatch(tpl, side, prepared)) {
            prepared.reading.ok = false;
            prepared.reading.problem = SheetProblem::OtherTemplate;
        }
        (side == Side::A ? reading.sideA : reading.sideB) = prepared.reading;
    }
    for (Side side : {Side::A, Side::B}) {
        const SideReading &r = side == Side::A ? reading.sideA : reading.sideB;
        if (r.problem != SheetProblem::None) {
            reading.problem = r.problem;
            reading.problemSide = side;
            return reading;
        }
    }

    const GreyLevels levelsA = GreyLevels::estimate(sideA);
    const GreyLevels levelsB = twoSided ? GreyLevels::estimate(*sideB) : GreyLevels{};
    const StraightenedView viewA(sideA, -reading.sideA.angle);
    const std::optional<StraightenedView> viewB =
        twoSided ? std::optional<StraightenedView>(std::in_place, *sideB, -reading.sideB.angle) : std::nullopt;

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
        const BoxInk ink = measurable ? measureInk(view, onA ? levelsA : levelsB, innerPart(box)) : BoxInk{};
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
            d.crop = view.crop(withMargin(box));
        reading.doubtful.push_back(std::move(d));
    }
    for (const COutPutItem &output : outputs) {
        if (output.recognitionType == 1)
            reading.notes.push_back(u"条形码识别项“" + output.name + u"”未识别，输出 #");
        else if (output.recognitionType == 2)
            reading.notes.push_back(u"图像截取项“" + output.name + u"”未识别，输出 #");
    }
    reading.line = composeLine(outputs, marks);
    reading.ok = true;
    return reading;
}

} // namespace stenvo
