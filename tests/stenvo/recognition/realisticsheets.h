#pragma once

// Filled sheets as offices deliver them, for the recognition tests and benchmarks: pen and
// pencil marks, ticks and crosses of varying hands; erasures, faint strokes and stray dots;
// scribbles in the margins; a scanner's uneven lamp, scale, shift, turn and JPEG; or a phone
// photograph of the page on a desk, in perspective, with a vignette and blur.

#include "answersheets.h"

#include "imaging/perspective.h"

#include <QBuffer>
#include <QImage>

#include <set>

namespace stenvo::answersheets {

// What a respondent leaves in one answer box.
enum class Ink { PenCross, PenTick, PencilFill, PencilCross, PencilTick, Erasure, FaintStroke, StrayDot };

// Erasures, faint strokes and stray dots may be read either way, or flagged.
inline bool isAmbiguous(Ink ink)
{
    return ink == Ink::Erasure || ink == Ink::FaintStroke || ink == Ink::StrayDot;
}

// A filled sheet: what each touched box holds.
using Answers = std::map<std::pair<int, int>, Ink>;

inline void drawInk(Canvas &c, const Design &d, int q, int k, Ink ink, Random &r)
{
    const auto [x, y] = d.boxCorner(q, k);
    const double w = d.boxWidth, h = d.boxHeight;
    auto jitter = [&](double amount) { return r.between(-amount, amount); };
    const int pen = 20 + r.below(45);    // ball-point and gel pens
    const int pencil = 55 + r.below(70); // HB … 2B
    const double penWidth = r.between(0.3, 0.6);
    switch (ink) {
    case Ink::PenCross:
    case Ink::PencilCross: {
        const int level = ink == Ink::PenCross ? pen : pencil;
        const double width = ink == Ink::PenCross ? penWidth : r.between(0.3, 0.5);
        c.stroke(x + 0.5 + jitter(0.4), y + 0.4 + jitter(0.3), x + w - 0.5 + jitter(0.4), y + h - 0.4 + jitter(0.3),
                 width, level);
        c.stroke(x + 0.5 + jitter(0.4), y + h - 0.4 + jitter(0.3), x + w - 0.5 + jitter(0.4), y + 0.4 + jitter(0.3),
                 width, level + r.below(15));
        return;
    }
    case Ink::PenTick:
    case Ink::PencilTick: {
        const int level = ink == Ink::PenTick ? pen : pencil;
        const double width = ink == Ink::PenTick ? penWidth : r.between(0.3, 0.5);
        const double bx = x + w * r.between(0.35, 0.5), by = y + h - 0.4 + jitter(0.3);
        c.stroke(x + 0.8 + jitter(0.4), y + h * r.between(0.35, 0.6), bx, by, width, level);
        c.stroke(bx, by, x + w + jitter(0.8), y - 0.5 + jitter(0.6), width, level);
        return;
    }
    case Ink::PencilFill:
        for (double sy = y + 0.3 + r.between(0, 0.2); sy < y + h - 0.2; sy += r.between(0.3, 0.45))
            c.stroke(x + r.between(0.1, 0.7), sy, x + w - r.between(0.1, 0.7), sy + jitter(0.15), 0.3,
                     pencil + r.below(25));
        return;
    case Ink::Erasure: {
        // A rubbed-out fill: a grey smudge, lighter or darker by how well it was rubbed,
        // with a few grains of graphite left.
        const int level = 200 + r.below(40);
        c.fill(x + 0.5 + jitter(0.3), y + 0.4 + jitter(0.2), x + w - 0.5 + jitter(0.3), y + h - 0.4 + jitter(0.2),
               level);
        for (int i = r.below(8); i > 0; --i) {
            const double gx = r.between(x + 0.8, x + w - 1.0), gy = r.between(y + 0.8, y + h - 1.0);
            c.fill(gx, gy, gx + 0.15, gy + 0.15, level - 40 - r.below(60));
        }
        return;
    }
    case Ink::FaintStroke: { // a hesitant light stroke, or a hard pencil barely pressed
        const double sy = y + h * r.between(0.3, 0.7);
        c.stroke(x + 0.6 + jitter(0.4), sy, x + w - 0.6 + jitter(0.4), sy + jitter(0.8), r.between(0.2, 0.35),
                 150 + r.below(60));
        return;
    }
    case Ink::StrayDot: { // a pen resting on the paper
        const double size = r.between(0.2, 0.8);
        const double gx = r.between(x + 1.0, x + w - 1.0 - size), gy = r.between(y + 0.8, y + h - 0.8 - size);
        c.fill(gx, gy, gx + size, gy + size, pen);
        return;
    }
    }
}

// Answers of a sheet: most questions one clear mark of any kind, a few blank or with two
// marks, and about one in eight with an erasure, a faint stroke or a stray dot in another box.
inline Answers randomAnswers(const Design &d, Random &r)
{
    static const Ink marks[] = {Ink::PenCross, Ink::PenTick, Ink::PencilFill, Ink::PencilCross, Ink::PencilTick};
    static const Ink ambiguous[] = {Ink::Erasure, Ink::FaintStroke, Ink::StrayDot};
    Answers answers;
    for (int q = 0; q < d.questions(); ++q) {
        const int roll = r.below(100);
        const int chosen = r.below(d.options);
        if (roll >= 8)
            answers[{q, chosen}] = marks[r.below(5)];
        if (roll >= 96)
            answers[{q, (chosen + 1 + r.below(d.options - 1)) % d.options}] = marks[r.below(5)];
        if (r.below(8) == 0) {
            const int other = (chosen + 1 + r.below(d.options - 1)) % d.options;
            if (!answers.count({q, other}))
                answers[{q, other}] = ambiguous[r.below(3)];
        }
    }
    return answers;
}

// Scribbles in the margins around the table (notes, a doodle, a signature).
inline void drawMarginScribbles(Canvas &c, const Design &d, Random &r)
{
    for (int n = r.below(3) + 1; n > 0; --n) {
        const int where = r.below(3);
        double x = where == 0 ? r.between(1.5, d.frameLeft() - 5) : r.between(15, d.pageWidth - 45);
        double y = where == 0 ? r.between(d.frameTop + 10, d.frameBottom() - 30)
                              : (where == 1 ? d.frameBottom() + r.between(3, d.frameBottomMargin - 4)
                                            : r.between(20, d.frameTop - 3));
        const int level = 30 + r.below(60);
        for (int s = 0; s < 8; ++s) {
            const double nx = where == 0 ? x + r.between(-1.5, 1.5) : x + r.between(1.5, 4);
            const double ny = where == 0 ? y + r.between(1.5, 4) : y + r.between(-1.2, 1.2);
            const double cx = std::clamp(nx, 1.0, d.pageWidth - 1), cy = std::clamp(ny, 1.0, d.pageHeight - 1);
            if (where == 0 && cx > d.frameLeft() - 3)
                break;
            if (where == 2 && cy > d.frameTop - 2.5)
                break;
            if (where == 1 && cy < d.frameBottom() + 2.5)
                break;
            c.stroke(x, y, cx, cy, 0.4, level);
            x = cx;
            y = cy;
        }
    }
}

// The page as printed and filled, at `dpi`, on white paper (reflectance 255).
inline GreyImage drawFilledPage(const Design &d, const Answers &answers, double dpi, std::uint32_t seed,
                                bool scribbles = true)
{
    Canvas canvas(d, dpi, 255);
    drawTable(canvas, d, 30);
    Random r(seed);
    for (const auto &[where, ink] : answers)
        drawInk(canvas, d, where.first, where.second, ink, r);
    if (scribbles)
        drawMarginScribbles(canvas, d, r);
    return canvas.image;
}

// Bilinear sample of `page`, or `outside` beyond it.
inline double sampleBilinear(const GreyImage &page, double x, double y, double outside)
{
    x -= 0.5;
    y -= 0.5;
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    if (x0 < 0 || y0 < 0 || x0 + 1 >= page.width || y0 + 1 >= page.height)
        return outside;
    const double fx = x - x0, fy = y - y0;
    const std::uint8_t *a = page.row(y0) + x0, *b = page.row(y0 + 1) + x0;
    return (a[0] * (1 - fx) + a[1] * fx) * (1 - fy) + (b[0] * (1 - fx) + b[1] * fx) * fy;
}

// The grey picture after a round trip through JPEG at `quality`.
inline GreyImage throughJpegAt(const GreyImage &image, int quality)
{
    QImage q(image.width, image.height, QImage::Format_Grayscale8);
    for (int y = 0; y < image.height; ++y)
        std::copy(image.row(y), image.row(y) + image.width, q.scanLine(y));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    q.save(&buffer, "JPEG", quality);
    const QImage back = QImage::fromData(bytes, "JPEG").convertToFormat(QImage::Format_Grayscale8);
    GreyImage out(back.width(), back.height());
    for (int y = 0; y < back.height(); ++y)
        std::copy_n(back.constScanLine(y), back.width(), out.row(y));
    return out;
}

// How a scanner delivers the page.
struct ScanLike
{
    double degrees = 0.0; // counter-clockwise as seen, the sign the straightening reports
    double scale = 1.0;   // 0.97 … 1.03
    double shiftX = 0.0;  // millimetres
    double shiftY = 0.0;
    int paper = 235;      // the lamp on white paper at its brightest
    double shading = 0.0; // the lamp's fall-off across the page, 0 … 0.25
    double shadingAngle = 0.0;
    int noise = 4;
    int jpegQuality = 85; // 0: no JPEG

    static ScanLike random(Random &r)
    {
        ScanLike s;
        s.degrees = r.between(-3.0, 3.0);
        s.scale = r.between(0.97, 1.03);
        s.shiftX = r.between(-3, 3);
        s.shiftY = r.between(-3, 3);
        s.paper = 215 + r.below(35);
        s.shading = r.between(0.0, 0.25);
        s.shadingAngle = r.between(0, 6.283);
        s.noise = 2 + r.below(6);
        s.jpegQuality = 50 + r.below(46);
        return s;
    }
};

inline GreyImage scanLike(const GreyImage &page, double dpi, const ScanLike &s, std::uint32_t seed)
{
    Random r(seed * 31u + 7u);
    GreyImage out(page.width, page.height);
    const double radians = -s.degrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(radians), sn = std::sin(radians);
    const double cx = page.width / 2.0, cy = page.height / 2.0;
    const double mm = dpi / 25.4;
    const double gx = std::cos(s.shadingAngle), gy = std::sin(s.shadingAngle);
    const double reach = std::hypot(cx, cy);
    for (int y = 0; y < out.height; ++y) {
        std::uint8_t *row = out.row(y);
        for (int x = 0; x < out.width; ++x) {
            const double u = (x + 0.5 - cx - s.shiftX * mm) / s.scale, v = (y + 0.5 - cy - s.shiftY * mm) / s.scale;
            const double px = u * c + v * sn + cx, py = -u * sn + v * c + cy;
            const double reflectance = sampleBilinear(page, px, py, 250) / 255.0;
            // The lamp: brightest on one side, falling off linearly across the page.
            const double along = ((x - cx) * gx + (y - cy) * gy) / reach; // -1 … 1
            const double lamp = s.paper * (1.0 - s.shading * (along + 1.0) / 2.0);
            int value = int(std::lround(lamp * reflectance + 12 * (1 - reflectance)));
            value += s.noise ? int(r.next() % (2 * s.noise + 1)) - s.noise : 0;
            row[x] = static_cast<std::uint8_t>(std::clamp(value, 0, 255));
        }
    }
    return s.jpegQuality > 0 ? throughJpegAt(out, s.jpegQuality) : out;
}

// How a phone photographs the page lying on a desk.
struct PhotoLike
{
    int width = 3000; // 12 megapixels, portrait
    int height = 4000;
    double pageShare = 0.84;   // the page's height as a share of the picture's
    double cornerShift = 0.03; // corners moved by up to this share of the width
    int exposure = 235;        // white paper in the middle of the picture
    double vignette = 0.3;     // light lost toward the corners
    double desk = 0.45;        // the desk's reflectance
    int blurPasses = 2;        // 3 x 3 box blurs
    int noise = 4;
    int jpegQuality = 88;

    static PhotoLike random(Random &r)
    {
        PhotoLike p;
        p.pageShare = r.between(0.78, 0.88);
        p.exposure = 215 + r.below(30);
        p.vignette = r.between(0.2, 0.4);
        p.desk = r.between(0.3, 0.55);
        p.blurPasses = 1 + r.below(3);
        p.noise = 2 + r.below(5);
        p.jpegQuality = 80 + r.below(16);
        return p;
    }
};

inline void boxBlur3(GreyImage &image)
{
    GreyImage tmp = image;
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t *in = image.row(y);
        std::uint8_t *out = tmp.row(y);
        for (int x = 1; x + 1 < image.width; ++x)
            out[x] = static_cast<std::uint8_t>((in[x - 1] + in[x] + in[x + 1] + 1) / 3);
    }
    for (int y = 1; y + 1 < image.height; ++y) {
        const std::uint8_t *a = tmp.row(y - 1), *b = tmp.row(y), *c = tmp.row(y + 1);
        std::uint8_t *out = image.row(y);
        for (int x = 0; x < image.width; ++x)
            out[x] = static_cast<std::uint8_t>((a[x] + b[x] + c[x] + 1) / 3);
    }
}

inline GreyImage photographLike(const GreyImage &page, const PhotoLike &p, std::uint32_t seed)
{
    Random r(seed * 131u + 3u);
    const double pageH = p.height * p.pageShare, pageW = pageH * page.width / page.height;
    const double cx = p.width / 2.0 + r.between(-0.03, 0.03) * p.width;
    const double cy = p.height / 2.0 + r.between(-0.02, 0.02) * p.height;
    const double shift = p.cornerShift * p.width;
    const std::array<PointF, 4> corners{
        PointF{cx - pageW / 2 + r.between(-shift, shift), cy - pageH / 2 + r.between(-shift, shift)},
        PointF{cx + pageW / 2 + r.between(-shift, shift), cy - pageH / 2 + r.between(-shift, shift)},
        PointF{cx + pageW / 2 + r.between(-shift, shift), cy + pageH / 2 + r.between(-shift, shift)},
        PointF{cx - pageW / 2 + r.between(-shift, shift), cy + pageH / 2 + r.between(-shift, shift)}};
    const auto toPhoto = Perspective::fromRectangle(0, 0, page.width, page.height, corners);
    const auto toPage = toPhoto->inverse();
    GreyImage out(p.width, p.height);
    const double reach2 = (p.width * p.width + p.height * p.height) / 4.0;
    for (int y = 0; y < out.height; ++y) {
        std::uint8_t *row = out.row(y);
        for (int x = 0; x < out.width; ++x) {
            const PointF at = toPage->map(x + 0.5, y + 0.5);
            // The desk: a darker surface with a faint grain.
            const double desk = p.desk * (0.92 + 0.08 * std::sin(x * 0.013 + std::sin(y * 0.004) * 3.0));
            const double reflectance = sampleBilinear(page, at.x, at.y, -1.0);
            const double surface = reflectance < 0 ? desk : reflectance / 255.0;
            const double dx = x - p.width / 2.0, dy = y - p.height / 2.0;
            const double light = p.exposure * (1.0 - p.vignette * (dx * dx + dy * dy) / reach2);
            int value = int(std::lround(light * surface + 10 * (1 - surface)));
            value += p.noise ? int(r.next() % (2 * p.noise + 1)) - p.noise : 0;
            row[x] = static_cast<std::uint8_t>(std::clamp(value, 0, 255));
        }
    }
    for (int i = 0; i < p.blurPasses; ++i)
        boxBlur3(out);
    return p.jpegQuality > 0 ? throughJpegAt(out, p.jpegQuality) : out;
}

// The options of each question that the answers mark clearly, and those whose box holds
// something that may be read either way.
struct Truth
{
    std::vector<std::set<int>> marked;
    std::vector<std::set<int>> eitherWay;
};

inline Truth truthOf(const Design &d, const Answers &answers)
{
    Truth t;
    t.marked.resize(d.questions());
    t.eitherWay.resize(d.questions());
    for (const auto &[where, ink] : answers)
        (isAmbiguous(ink) ? t.eitherWay : t.marked)[where.first].insert(where.second);
    return t;
}

} // namespace stenvo::answersheets
