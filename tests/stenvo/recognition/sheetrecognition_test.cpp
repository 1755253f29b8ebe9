/*
 * Draws filled answer sheets, scans them and reads them back through `recogniseSheet` against a
 * prepared template, then compares the line with one built from the drawn marks. One parameterised
 * suite covers random clear marks. Further tests cover faint and erased marks, refused sheets,
 * several allowed marks, two-sided sheets, and damaged box geometry. Templates are prepared once
 * for each dpi, side count and mode, and shared across tests.
 */
#include "realisticsheets.h"

#include "sheetrecognizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

using namespace stenvo;
using namespace stenvo::answersheets;

namespace {

const RecognitionTemplate &preparedTemplate(double dpi, bool twoSided = false, int multiMode = 1)
{
    // Keyed by dpi, two-sidedness and mode, so each combination is prepared once for the whole
    // test run and the returned reference stays valid.
    static std::map<std::tuple<double, bool, int>, RecognitionTemplate> cache;
    const auto key = std::make_tuple(dpi, twoSided, multiMode);
    auto it = cache.find(key);
    if (it == cache.end()) {
        std::string error;
        auto prepared = RecognitionTemplate::prepare(makeTemplate(Design{}, dpi, twoSided, multiMode), error);
        EXPECT_TRUE(prepared) << error;
        it = cache.emplace(key, std::move(*prepared)).first;
    }
    return it->second;
}

// The line the marks stand for, with the template's single-mark rule.
std::u16string expectedLine(const Design &d, const Marks &marks, bool oneMarkOnly = true)
{
    // Marks with `Mark::None` count as blank; options are lettered from 'A' by index.
    std::u16string line;
    for (int q = 0; q < d.questions(); ++q) {
        std::u16string text;
        for (int k = 0; k < d.options; ++k) {
            auto it = marks.find({q, k});
            if (it != marks.end() && it->second != Mark::None)
                text += char16_t(u'A' + k);
        }
        if (q > 0)
            line += u'$';
        // Gives "#" for no marks, and "*" for two or more marks under the single-mark rule;
        // otherwise the letters are in option order, for example options 0 and 2 giving "AC".
        line += text.empty() ? u"#" : (text.size() > 1 && oneMarkOnly ? u"*" : text);
    }
    return line;
}

std::string utf8(const std::u16string &text)
{
    // Converts to UTF-8 so that failing comparisons print readable text.
    return QString::fromStdU16String(text).toStdString();
}

} // namespace

// 200 sheets in 8 groups of 25: 150-300 dpi, turned up to 2 degrees either way, paper
// noise, JPEG quality 60-90, pencil fills, pen crosses and ticks, blank questions and
// double marks. Every mark must be found, nothing else, and nothing reported doubtful.
class ClearMarks : public ::testing::TestWithParam<int>
{};

TEST_P(ClearMarks, AreAllFoundAndNothingElse)
{
    const Design d;
    // Odd parameters use a 150 dpi template and even ones a 300 dpi template, so each template
    // reads scans from 150 to 300 dpi.
    const double templateDpi = GetParam() % 2 ? 150 : 300;
    const RecognitionTemplate &tpl = preparedTemplate(templateDpi);
    for (int n = 0; n < 25; ++n) {
        // Gives every sheet its own seed: group 3, sheet 0 gets 3001, so a failure can be replayed
        // from the trace.
        const std::uint32_t seed = std::uint32_t(GetParam() * 1000 + n + 1);
        Random r(seed);
        Scan s;
        s.seed = seed;
        s.dpi = r.between(150, 300);
        s.degrees = r.between(-2.0, 2.0);
        s.noise = 3 + r.below(10);
        s.paper = 215 + r.below(30);
        s.ink = 20 + r.below(40);
        Marks marks;
        for (int q = 0; q < d.questions(); ++q) {
            // A roll of 0 or 1 leaves the question blank, about one in five. A roll of 9 adds a
            // second mark, about one in ten, and that mark may land on the same box.
            const int roll = r.below(10);
            if (roll < 2)
                continue; // left blank
            const Mark kinds[] = {Mark::Pencil, Mark::Pen, Mark::Tick};
            marks[{q, r.below(d.options)}] = kinds[r.below(3)];
            if (roll == 9)
                marks[{q, r.below(d.options)}] = kinds[r.below(3)]; // a second mark (or the same box again)
        }
        // Each sheet passes through JPEG at a quality from 60 to 90.
        const GreyImage scan = throughJpegAt(drawSheet(d, marks, s), 60 + r.below(31));
        SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(s.dpi) + " dpi, "
                     + std::to_string(s.degrees) + " degrees");
        const SheetReading reading = recogniseSheet(tpl, scan, nullptr);
        ASSERT_TRUE(reading.ok) << sheetProblemCode(reading.problem) << " similarity " << reading.sideA.layoutSimilarity
                                << " outlines " << reading.sideA.outlinesFound;
        // The straightening measures the turn from the table's top and bottom edges; on a
        // few sheets it is a few tenths of a degree off, which the frame search absorbs.
        EXPECT_NEAR(reading.sideA.angle, s.degrees, 0.4);
        EXPECT_EQ(utf8(reading.line), utf8(expectedLine(d, marks)));
        for (const DoubtfulMark &m : reading.doubtful)
            ADD_FAILURE() << "doubtful: question " << m.output + 1 << " option " << m.point + 1 << " strong ink "
                          << m.inkRatio << " darkness " << m.darkness << " blank " << m.blankInkRatio;
    }
}

// Eight groups, parameters 0 to 7, of 25 sheets each.
INSTANTIATE_TEST_SUITE_P(Sheets, ClearMarks, ::testing::Range(0, 8));

// Faint fills and an erasure with grains of graphite left are doubtful; an erasure rubbed
// clean to a light smudge may be read as empty without a flag, never as marked.
TEST(SheetRecognition, FaintMarksAndErasuresAreDoubtful)
{
    const Design d;
    const RecognitionTemplate &tpl = preparedTemplate(200);
    // Questions 0 and 2 hold one clear mark each; the Faint and Erased boxes are the ones expected
    // in `doubtful`.
    Marks marks = {{{0, 1}, Mark::Pencil}, {{1, 2}, Mark::Faint}, {{2, 0}, Mark::Erased},
                   {{2, 3}, Mark::Pen},    {{3, 3}, Mark::Faint}, {{4, 1}, Mark::Erased}};
    for (double dpi : {150.0, 300.0}) {
        Scan s;
        s.dpi = dpi;
        s.degrees = 1.2;
        s.seed = 77;
        const SheetReading reading = recogniseSheet(tpl, throughJpegAt(drawSheet(d, marks, s), 80), nullptr);
        ASSERT_TRUE(reading.ok);
        std::set<std::pair<int, int>> doubtful;
        for (const DoubtfulMark &m : reading.doubtful) {
            doubtful.insert({m.output, m.point});
            EXPECT_LT(m.confidence, 0.5);
            EXPECT_EQ(m.value, std::u16string(1, char16_t(u'A' + m.point)));
        }
        // The lightly erased box at question 4, option B may be flagged or not. It is removed here
        // so the exact set check covers only the boxes that must be flagged.
        const bool lightErasureFlagged = doubtful.erase({4, 1}) > 0;
        const std::set<std::pair<int, int>> expected = {{1, 2}, {2, 0}, {3, 3}};
        EXPECT_EQ(doubtful, expected);
        if (!lightErasureFlagged) {
            // Each question takes one character plus "$", so question index 4 starts at offset 4 ×
            // 2 = 8.
            EXPECT_EQ(reading.line.substr(8, 2), u"#$") << "question 5 (one character a question) read as empty";
        }
        // The clear marks are read; the doubtful boxes are decided and reported, not dropped.
        const std::u16string line = reading.line;
        EXPECT_EQ(line.substr(0, 2), u"B$");
        EXPECT_NE(line.find(u"$D"), std::u16string::npos);
    }
}

TEST(SheetRecognition, SheetsOfAnotherShapeOrTemplateOrUpsideDownAreNotRead)
{
    const Design d;
    const RecognitionTemplate &tpl = preparedTemplate(200);
    Scan s;
    s.dpi = 200;
    s.degrees = 0.7;
    const Marks marks = {{{0, 0}, Mark::Pencil}, {{5, 2}, Mark::Pen}};

    GreyImage sheet = drawSheet(d, marks, s);
    // Reversing the whole pixel buffer mirrors both axes, which the test treats as a 180-degree
    // turn.
    std::reverse(sheet.pixels.begin(), sheet.pixels.end()); // turned by 180 degrees
    Design other = d;
    // A table with three columns of ten rows and three options a question does not match the
    // template's boxes.
    other.questionColumns = 3;
    other.rowsPerColumn = 10;
    other.options = 3;
    other.optionPitch = 6;
    Design shorter = d;
    // Only the bottom margin changes, so the frame's proportions differ from the template's.
    shorter.frameBottomMargin = 40;
    struct Case
    {
        const char *name;
        GreyImage scan;
        SheetProblem problem;
    };
    const Case cases[] = {
        {"upside down", sheet, SheetProblem::UpsideDown},
        {"another template", drawSheet(other, {}, s), SheetProblem::OtherTemplate},
        {"another shape", drawSheet(shorter, {}, s), SheetProblem::AspectRatio},
        {"no table", GreyImage(1200, 1700, 230), SheetProblem::NoFrame},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const SheetReading reading = recogniseSheet(tpl, c.scan, nullptr);
        EXPECT_FALSE(reading.ok);
        EXPECT_EQ(reading.problem, c.problem);
        // A refused sheet yields no partial line.
        EXPECT_TRUE(reading.line.empty());
    }
}

TEST(SheetRecognition, SeveralMarksAreAllOutputWhenTheItemAllowsThem)
{
    const Design d;
    // Mode 0 lets an item output every marked option.
    const RecognitionTemplate &tpl = preparedTemplate(200, false, 0);
    const Marks marks = {{{0, 0}, Mark::Pen}, {{0, 2}, Mark::Pencil}, {{1, 3}, Mark::Tick}};
    Scan s;
    s.dpi = 240;
    s.degrees = -1.5;
    const SheetReading reading = recogniseSheet(tpl, throughJpegAt(drawSheet(d, marks, s), 75), nullptr);
    ASSERT_TRUE(reading.ok);
    EXPECT_EQ(utf8(reading.line), utf8(expectedLine(d, marks, false)));
    // Question 0 has A and C, both output, and question 1 has D.
    EXPECT_EQ(reading.line.substr(0, 5), u"AC$D$");
}

TEST(SheetRecognition, TwoSidedSheetsReadBothSides)
{
    const Design d;
    const RecognitionTemplate &tpl = preparedTemplate(200, true);
    const Marks marksA = {{{0, 1}, Mark::Pencil}, {{27, 3}, Mark::Pen}};
    const Marks marksB = {{{0, 2}, Mark::Tick}, {{3, 0}, Mark::Pencil}, {{3, 1}, Mark::Pencil}};
    Scan s;
    s.dpi = 180;
    s.degrees = 0.9;
    const GreyImage a = throughJpegAt(drawSheet(d, marksA, s), 85);
    s.degrees = -1.1;
    s.seed = 5;
    const Design designB = sideBDesign(d);
    // Side B is drawn from its own design, so its expected line uses `designB`.
    const GreyImage b = throughJpegAt(drawSheet(designB, marksB, s, true), 85);
    const SheetReading reading = recogniseSheet(tpl, a, &b);
    ASSERT_TRUE(reading.ok) << sheetProblemCode(reading.problem);
    EXPECT_TRUE(reading.doubtful.empty());
    // The sheet's line is side A's questions, then "$", then side B's.
    EXPECT_EQ(utf8(reading.line), utf8(expectedLine(d, marksA) + u"$" + expectedLine(designB, marksB)));

    // Side A in place of side B is another table.
    const SheetReading swapped = recogniseSheet(tpl, a, &a);
    EXPECT_FALSE(swapped.ok);
    EXPECT_EQ(swapped.problemSide, Side::B);
}

TEST(SheetRecognition, BoxesOffTheTableFromADamagedFileAreReportedNotMeasured)
{
    const Design d;
    TemplateContent content = makeTemplate(d, 150);
    BoxGeometry &huge = content.outputItems[0].recItems[0].sideA[0].geometry;
    // Margins of -1e300 and a NaN margin put these boxes off any picture. The template still
    // prepares, and the boxes are reported rather than measured.
    huge.topMargin = -1e300;
    huge.leftMargin = -1e300;
    huge.bottomMargin = -1e300;
    huge.rightMargin = -1e300;
    content.outputItems[1].recItems[0].sideA[2].geometry.topMargin = std::nan("");
    std::string error;
    const auto tpl = RecognitionTemplate::prepare(content, error);
    ASSERT_TRUE(tpl) << error;
    Scan s;
    s.dpi = 150;
    const SheetReading reading = recogniseSheet(*tpl, drawSheet(d, {{{2, 1}, Mark::Pen}}, s), nullptr);
    ASSERT_TRUE(reading.ok);
    // Only the two damaged boxes are doubtful, and the first has zero confidence.
    ASSERT_EQ(reading.doubtful.size(), 2u);
    EXPECT_EQ(reading.doubtful[0].confidence, 0.0);
    // Questions 0 and 1 hold the damaged boxes and read blank, while question 2's pen mark is
    // still read as B.
    EXPECT_EQ(reading.line.substr(0, 6), u"#$#$B$");
}
