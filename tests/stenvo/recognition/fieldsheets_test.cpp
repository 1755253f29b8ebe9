// Recognition held to what offices need on sheets as they really come: no answer read wrongly
// without a flag, no sheet of the template refused, and few answers left to review.
#include "realisticsheets.h"

#include "sheetrecognizer.h"

#include <gtest/gtest.h>

#include <QString>

using namespace stenvo;
using namespace stenvo::answersheets;

namespace {

const RecognitionTemplate &fieldTemplate(double dpi)
{
    static std::map<double, RecognitionTemplate> cache;
    auto it = cache.find(dpi);
    if (it == cache.end()) {
        std::string error;
        auto prepared = RecognitionTemplate::prepare(makeTemplate(Design{}, dpi), error);
        EXPECT_TRUE(prepared) << error;
        it = cache.emplace(dpi, std::move(*prepared)).first;
    }
    return it->second;
}

std::vector<std::u16string> fieldsOf(const std::u16string &line)
{
    std::vector<std::u16string> fields(1);
    for (char16_t c : line) {
        if (c == u'$')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

// Whether a field (one letter, "#" or "*") can stand for the question: every clear mark and
// nothing but clear marks and boxes that may be read either way.
bool fieldFits(const std::u16string &field, const std::set<int> &marked, const std::set<int> &either)
{
    if (field == u"#")
        return marked.empty();
    if (field == u"*")
        return marked.size() + either.size() >= 2;
    if (field.size() != 1)
        return false;
    const int option = field[0] - u'A';
    return (marked.empty() || (marked.size() == 1 && *marked.begin() == option))
           && (marked.count(option) || either.count(option));
}

struct Tally
{
    int answers = 0;
    int flagged = 0;
    int refused = 0;
};

// Reads one sheet and checks every answer; adds to the tally.
void checkSheet(const RecognitionTemplate &tpl, const GreyImage &picture, const Design &d, const Answers &answers,
                Tally &tally, bool photograph = false)
{
    const SheetReading reading = recogniseSheet(tpl, picture, nullptr);
    if (photograph) {
        EXPECT_TRUE(reading.sideA.photograph); // a scan whose frame looks no rectangle may be read so too
    }
    if (!reading.ok) {
        ++tally.refused;
        ADD_FAILURE() << "refused: " << sheetProblemCode(reading.problem) << " angle " << reading.sideA.angle
                      << " similarity " << reading.sideA.layoutSimilarity << " outlines "
                      << reading.sideA.outlinesFound;
        return;
    }
    const Truth truth = truthOf(d, answers);
    const std::vector<std::u16string> fields = fieldsOf(reading.line);
    ASSERT_EQ(int(fields.size()), d.questions());
    std::set<int> flaggedQuestions;
    for (const DoubtfulMark &m : reading.doubtful)
        flaggedQuestions.insert(m.output);
    for (int q = 0; q < d.questions(); ++q) {
        ++tally.answers;
        const bool flagged = flaggedQuestions.count(q) > 0;
        tally.flagged += flagged;
        if (!flagged && !fieldFits(fields[q], truth.marked[q], truth.eitherWay[q])) {
            std::string inks;
            for (const auto &[where, ink] : answers)
                if (where.first == q)
                    inks += " option " + std::to_string(where.second) + " ink " + std::to_string(int(ink));
            ADD_FAILURE() << "question " << q << " read " << QString::fromStdU16String(fields[q]).toStdString()
                          << " without a flag;" << inks;
        }
    }
}

} // namespace

// 300-dpi scans: pen and pencil, ticks, crosses and fills, erasures, faint strokes and stray
// dots, scribbles in the margins, an uneven lamp, scale 97-103 %, shifts, turns up to 3
// degrees, JPEG quality 50-95; read with templates made at 200 and 300 dpi.
TEST(FieldSheets, ScansAreReadWithFewFlagsAndNoUnflaggedError)
{
    const Design d;
    Tally tally;
    for (int n = 0; n < 32; ++n) {
        const std::uint32_t seed = 5000u + std::uint32_t(n);
        Random r(seed);
        const Answers answers = randomAnswers(d, r);
        const ScanLike scan = ScanLike::random(r);
        SCOPED_TRACE("seed " + std::to_string(seed) + " degrees " + std::to_string(scan.degrees) + " scale "
                     + std::to_string(scan.scale) + " shading " + std::to_string(scan.shading) + " jpeg "
                     + std::to_string(scan.jpegQuality));
        const GreyImage picture = scanLike(drawFilledPage(d, answers, 300, seed), 300, scan, seed);
        checkSheet(fieldTemplate(n % 2 ? 200 : 300), picture, d, answers, tally);
    }
    EXPECT_EQ(tally.refused, 0);
    EXPECT_LE(tally.flagged, tally.answers * 5 / 100) << tally.flagged << " of " << tally.answers << " flagged";
    std::printf("scans: %d of %d answers flagged\n", tally.flagged, tally.answers);
}

// 200-dpi scans of the template's own sheet, straight and clean or turned and noisy, each read
// with templates made at 150, 200 and 300 dpi: none may be refused.
TEST(FieldSheets, SheetsOfTheTemplateAreNeverRefused)
{
    const Design d;
    for (int n = 0; n < 70; ++n) {
        const std::uint32_t seed = 7000u + std::uint32_t(n);
        Random r(seed);
        Scan s;
        s.seed = seed;
        s.dpi = 200;
        const bool harder = n >= 40;
        s.degrees = harder ? r.between(-2.5, 2.5) : r.between(-0.1, 0.1);
        s.noise = harder ? 4 + r.below(10) : 2 + r.below(4);
        s.paper = 215 + r.below(30);
        s.ink = 20 + r.below(40);
        Marks marks;
        for (int q = 0; q < d.questions(); ++q)
            if (r.below(10) < 8)
                marks[{q, r.below(d.options)}] = Mark(1 + r.below(3));
        const GreyImage picture = throughJpegAt(drawSheet(d, marks, s), harder ? 50 + r.below(30) : 85);
        for (double dpi : {150.0, 200.0, 300.0}) {
            const SheetReading reading = recogniseSheet(fieldTemplate(dpi), picture, nullptr);
            EXPECT_TRUE(reading.ok) << "seed " << seed << " template " << dpi
                                    << " dpi: " << sheetProblemCode(reading.problem) << " angle " << reading.sideA.angle
                                    << " (" << s.degrees << ") similarity " << reading.sideA.layoutSimilarity
                                    << " outlines " << reading.sideA.outlinesFound;
        }
    }
}

// Phone photographs of such sheets, about 12 megapixels: the page on a darker desk, in
// perspective (corners moved by up to 3 % of the width), a vignette, blur and JPEG.
TEST(FieldSheets, PhotographsAreReadWithFewFlagsAndNoUnflaggedError)
{
    const Design d;
    Tally tally;
    for (int n = 0; n < 8; ++n) {
        const std::uint32_t seed = 9000u + std::uint32_t(n);
        Random r(seed);
        const Answers answers = randomAnswers(d, r);
        const PhotoLike photo = PhotoLike::random(r);
        SCOPED_TRACE("seed " + std::to_string(seed));
        const GreyImage picture = photographLike(drawFilledPage(d, answers, 300, seed), photo, seed);
        checkSheet(fieldTemplate(n % 2 ? 200 : 300), picture, d, answers, tally, true);
    }
    EXPECT_EQ(tally.refused, 0);
    EXPECT_LE(tally.flagged, tally.answers * 10 / 100) << tally.flagged << " of " << tally.answers << " flagged";
    std::printf("photographs: %d of %d answers flagged\n", tally.flagged, tally.answers);
}
