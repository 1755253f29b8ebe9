#pragma once

// Generated answer sheets for the recognition tests and benchmarks: a printed table with
// a header field, question labels and answer boxes, drawn at any resolution; marks of
// several kinds drawn into chosen boxes; the scan's turn, noise and paper; and templates
// made from a blank sheet with the project's own pipeline and TPL writer.

#include "boxgeometry.h"
#include "templatecontent.h"
#include "tplfile.h"

#include "imaging/boxmeasurement.h"
#include "imaging/sidepipeline.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace stenvo::answersheets {

// Sizes in millimetres.
struct Design
{
    double pageWidth = 148; // A5
    double pageHeight = 210;
    double margin = 10; // frame to page edge, left and right
    double frameTop = 28;
    double frameBottomMargin = 12;
    double border = 0.8;
    int questionColumns = 2;
    int rowsPerColumn = 14;
    int options = 4;
    double boxWidth = 5.0;
    double boxHeight = 3.5;
    double optionPitch = 7.5;
    double rowPitch = 9.0;
    double line = 0.25;      // printed box outline
    bool headerField = true; // a name field at the top inside the frame: the table is not symmetric

    double frameLeft() const { return margin; }
    double frameRight() const { return pageWidth - margin; }
    double frameBottom() const { return pageHeight - frameBottomMargin; }
    int questions() const { return questionColumns * rowsPerColumn; }
    double columnWidth() const { return (frameRight() - frameLeft()) / questionColumns; }
    // Top-left corner of the printed box of option `k` of question `q`.
    std::pair<double, double> boxCorner(int q, int k) const
    {
        const int column = q / rowsPerColumn, row = q % rowsPerColumn;
        return {frameLeft() + column * columnWidth() + 14 + k * optionPitch, frameTop + 24 + row * rowPitch};
    }
};

// Side B of a two-sided sheet: the same frame, five options per question.
inline Design sideBDesign(const Design &d)
{
    Design b = d;
    b.options = 5;
    b.optionPitch = 6.5;
    return b;
}

enum class Mark { None, Pencil, Pen, Tick, Faint, Erased };

struct Scan
{
    double dpi = 200;
    double degrees = 0.0;
    int noise = 8; // paper and ink vary by up to this many levels
    int paper = 232;
    int ink = 35;
    std::uint32_t seed = 1;
};

class Random
{
public:
    explicit Random(std::uint32_t seed)
        : m_state(seed * 2654435761u + 0x9E3779B9u)
    {
    }
    std::uint32_t next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    int below(int n) { return n > 0 ? int(next() % std::uint32_t(n)) : 0; }
    double unit() { return (next() & 0xFFFFFF) / double(0x1000000); }
    double between(double a, double b) { return a + (b - a) * unit(); }

private:
    std::uint32_t m_state;
};

// Draws on a straight page with millimetre coordinates.
class Canvas
{
public:
    Canvas(const Design &d, double dpi, int paper)
        : m_scale(dpi / 25.4)
        , image(int(std::lround(d.pageWidth * m_scale)), int(std::lround(d.pageHeight * m_scale)),
                static_cast<std::uint8_t>(paper))
    {
    }

    int px(double mm) const { return int(std::lround(mm * m_scale)); }

    void fill(double x1, double y1, double x2, double y2, int value)
    {
        for (int y = std::max(0, px(y1)); y < std::min(image.height, px(y2)); ++y)
            for (int x = std::max(0, px(x1)); x < std::min(image.width, px(x2)); ++x)
                image.at(x, y) = static_cast<std::uint8_t>(std::min(int(image.at(x, y)), value));
    }
    void outline(double x1, double y1, double x2, double y2, double width, int value)
    {
        fill(x1, y1, x2, y1 + width, value);
        fill(x1, y2 - width, x2, y2, value);
        fill(x1, y1, x1 + width, y2, value);
        fill(x2 - width, y1, x2, y2, value);
    }
    // A stroke of `width` mm from (x1, y1) to (x2, y2).
    void stroke(double x1, double y1, double x2, double y2, double width, int value)
    {
        const double length = std::hypot(x2 - x1, y2 - y1);
        const int steps = std::max(1, int(length * m_scale * 2));
        for (int i = 0; i <= steps; ++i) {
            const double t = double(i) / steps;
            const double x = x1 + (x2 - x1) * t, y = y1 + (y2 - y1) * t;
            fill(x - width / 2, y - width / 2, x + width / 2, y + width / 2, value);
        }
    }

private:
    double m_scale;

public:
    GreyImage image;
};

inline void drawTable(Canvas &c, const Design &d, int ink, bool sideB = false)
{
    c.outline(d.frameLeft(), d.frameTop, d.frameRight(), d.frameBottom(), d.border, ink);
    // A title above the table (outside the frame).
    for (int i = 0; i < 10; ++i)
        c.fill(d.pageWidth / 2 - 30 + i * 6, 12, d.pageWidth / 2 - 26 + i * 6, 18, ink);
    if (d.headerField) {
        // Header: "name" label and its field, a line under the header.
        c.fill(d.frameLeft() + 4, d.frameTop + 5, d.frameLeft() + (sideB ? 30 : 18), d.frameTop + 9, ink);
        c.fill(d.frameLeft() + 32, d.frameTop + 11, d.frameRight() - 40, d.frameTop + 11.3, ink);
        c.fill(d.frameLeft(), d.frameTop + 17, d.frameRight(), d.frameTop + 17.4, ink);
    }
    for (int column = 1; column < d.questionColumns; ++column) {
        const double x = d.frameLeft() + column * d.columnWidth();
        c.fill(x, d.frameTop + 17, x + 0.4, d.frameBottom(), ink);
    }
    for (int q = 0; q < d.questions(); ++q) {
        const auto [bx, by] = d.boxCorner(q, 0);
        // The question number as a small dark block before the boxes.
        c.fill(bx - 10, by + 0.5, bx - 10 + (q % 9 < 4 ? 3 : 5), by + d.boxHeight - 0.5, ink);
        for (int k = 0; k < d.options; ++k) {
            const auto [x, y] = d.boxCorner(q, k);
            c.outline(x, y, x + d.boxWidth, y + d.boxHeight, d.line, ink);
        }
    }
}

inline void drawMark(Canvas &c, const Design &d, int q, int k, Mark mark, Random &r)
{
    const auto [x, y] = d.boxCorner(q, k);
    const double w = d.boxWidth, h = d.boxHeight;
    switch (mark) {
    case Mark::None:
        return;
    case Mark::Pencil: {
        // Pencil strokes across the box, slightly beyond it, with light gaps between them.
        const int level = r.below(40) + 50;
        for (double sy = y + 0.3; sy < y + h - 0.2; sy += 0.35)
            c.stroke(x + r.between(0.1, 0.6), sy, x + w - r.between(0.1, 0.6), sy + r.between(-0.1, 0.1), 0.3,
                     level + r.below(30));
        return;
    }
    case Mark::Pen: // a cross
        c.stroke(x + 0.6, y + 0.4, x + w - 0.6, y + h - 0.4, 0.5, 25 + r.below(20));
        c.stroke(x + 0.6, y + h - 0.4, x + w - 0.6, y + 0.4, 0.5, 25 + r.below(20));
        return;
    case Mark::Tick:
        c.stroke(x + 1.0, y + h * 0.5, x + w * 0.4, y + h - 0.5, 0.5, 25 + r.below(20));
        c.stroke(x + w * 0.4, y + h - 0.5, x + w - 0.7, y + 0.5, 0.5, 25 + r.below(20));
        return;
    case Mark::Faint: // a light pencil fill
        for (double sy = y + 0.4; sy < y + h - 0.3; sy += 0.3)
            c.stroke(x + 0.5, sy, x + w - 0.5, sy, 0.25, 165 + r.below(20));
        return;
    case Mark::Erased: // a rubbed-out fill: a grey smudge with a few darker grains
        c.fill(x + 0.5, y + 0.5, x + w - 0.5, y + h - 0.5, 200 + r.below(12));
        for (int i = 0; i < 6; ++i) {
            const double gx = r.between(x + 0.8, x + w - 1.0), gy = r.between(y + 0.8, y + h - 1.0);
            c.fill(gx, gy, gx + 0.2, gy + 0.2, 120);
        }
        return;
    }
}

// Turns, adds noise: the page as a scanner delivers it.
inline GreyImage scanPage(const GreyImage &page, const Scan &s)
{
    Random r(s.seed * 7919u + 17u);
    GreyImage out(page.width, page.height, static_cast<std::uint8_t>(s.paper));
    const double radians = s.degrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(radians), sn = std::sin(radians);
    const double cx = page.width / 2.0, cy = page.height / 2.0;
    for (int y = 0; y < out.height; ++y) {
        std::uint8_t *row = out.row(y);
        for (int x = 0; x < out.width; ++x) {
            const double u = x + 0.5 - cx, v = -(y + 0.5 - cy);
            const int sx = int(std::floor(u * c + v * sn + cx));
            const int sy = int(std::floor(cy - (-u * sn + v * c)));
            int value = page.contains(sx, sy) ? page.at(sx, sy) : 250;
            value += s.noise ? int(r.next() % (2 * s.noise + 1)) - s.noise : 0;
            if (r.next() % 20000 == 0)
                value = s.ink; // dust
            row[x] = static_cast<std::uint8_t>(std::clamp(value, 0, 255));
        }
    }
    return out;
}

// A filled sheet: marks[q] holds the marks of question q by option.
using Marks = std::map<std::pair<int, int>, Mark>;

inline GreyImage drawSheet(const Design &d, const Marks &marks, const Scan &s, bool sideB = false)
{
    Canvas canvas(d, s.dpi, s.paper);
    drawTable(canvas, d, s.ink, sideB);
    Random r(s.seed);
    for (const auto &[where, mark] : marks)
        drawMark(canvas, d, where.first, where.second, mark, r);
    return scanPage(canvas.image, s);
}

// Template side: the blank sheet prepared and stored as the editor does it, with one
// point per answer box drawn just inside the printed outline.
struct TemplateSideData
{
    std::vector<std::uint8_t> pcx;
    std::vector<std::vector<RecPoint>> questionPoints; // [question][option]
};

inline TemplateSideData makeTemplateSideFrom(const GreyImage &blank, const Design &d);

inline TemplateSideData makeTemplateSide(const Design &d, double dpi, bool sideB)
{
    Scan s;
    s.dpi = dpi;
    s.noise = 4;
    return makeTemplateSideFrom(drawSheet(d, {}, s, sideB), d);
}

// A template side made from a picture of the blank sheet.
inline TemplateSideData makeTemplateSideFrom(const GreyImage &blank, const Design &d)
{
    TemplateSideData data;
    data.pcx = encodeSide(prepareSide(blank).image);
    const ReloadedSide reloaded = reloadSide(data.pcx);
    if (!reloaded.ok)
        return data;
    const TableFrame &f = reloaded.frame;
    auto toX = [&](double mm) { return f.L + (mm - d.frameLeft()) / (d.frameRight() - d.frameLeft()) * (f.R - f.L); };
    auto toY = [&](double mm) { return f.T + (mm - d.frameTop) / (d.frameBottom() - d.frameTop) * (f.Bm - f.T); };
    static const char16_t *letters = u"ABCDEFGHIJKLMNO";
    data.questionPoints.resize(d.questions());
    for (int q = 0; q < d.questions(); ++q) {
        for (int k = 0; k < d.options; ++k) {
            const auto [x, y] = d.boxCorner(q, k);
            const double inside = d.line + 0.15;
            const PixelBox box{int(std::ceil(toY(y + inside))), int(std::floor(toY(y + d.boxHeight - inside))),
                               int(std::ceil(toX(x + inside))), int(std::floor(toX(x + d.boxWidth - inside)))};
            RecPoint p;
            p.value = std::u16string(1, letters[k]);
            p.selected = 1;
            p.geometry = computeBoxGeometry(f, box);
            const BoxMeasurement m = measureBox(reloaded.image, box);
            p.found = m.result && m.outlineClean;
            p.inkRatio = m.inkRatio;
            p.largestBlobRatio = m.largestBlobRatio;
            p.widestBlobRatio = m.widestBlobRatio;
            data.questionPoints[q].push_back(p);
        }
    }
    return data;
}

// A template with one output item per question (one recognition item of its options),
// written and read back through the TPL file code. Side B, when asked for, carries
// questions of its own after those of side A.
inline TemplateContent makeTemplate(const Design &d, double dpi, bool twoSided = false, int multiMode = 1,
                                    const GreyImage *blankA = nullptr)
{
    TemplateContent content;
    content.name = u"测试答题卡";
    const TemplateSideData a = blankA ? makeTemplateSideFrom(*blankA, d) : makeTemplateSide(d, dpi, false);
    content.imageA = a.pcx;
    auto addQuestions = [&](const TemplateSideData &side, Side which) {
        for (int q = 0; q < int(side.questionPoints.size()); ++q) {
            COutPutItem item;
            item.name = u"第" + std::u16string(1, char16_t(u'0' + q % 10)) + u"题";
            item.multiMode = multiMode;
            CRecItem rec;
            rec.points(which) = side.questionPoints[q];
            item.recItems.push_back(rec);
            content.outputItems.push_back(item);
        }
    };
    addQuestions(a, Side::A);
    if (twoSided) {
        const TemplateSideData b = makeTemplateSide(sideBDesign(d), dpi, true);
        content.hasSecondary = true;
        content.imageB = b.pcx;
        addQuestions(b, Side::B);
    }
    TemplateContent stored;
    TplFile file;
    file.readBytes(TplFile::toBytes(content), stored);
    return stored;
}

} // namespace stenvo::answersheets
