/*
 * Tests SheetModel and createSheet on in-memory SheetSource values, with no database. sourceOf
 * builds a form of a given code, kind, place count and option counts, and extendedOf builds the
 * graded variant. MarkStringTest runs each layout through setNames, setMarks and marks, checking
 * how positions are laid out and which letters each position accepts. The remaining tests check
 * layout choice, sizes, clicks, menu commands and their context, quick-entry highlighting,
 * category boxes, header texts, and the size limits that checkSheetSize enforces before drawing.
 */
#include "forms/sheetfactory.h"
#include "forms/sheetlayouts.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quorvel;

namespace {

/// A form source without a database: `itemnums` gives one indicator per entry; with `grouped`
/// every indicator sits in one group.
SheetSource sourceOf(int khmethod, int btype, int mNum, const std::vector<int> &itemnums, bool grouped = false)
{
    SheetSource source;
    source.form.khmethod = khmethod;
    source.form.btype = btype;
    source.form.mNum = mNum;
    // Four category names, of which only the first two are non-empty.
    source.form.tbrlb = {QStringLiteral("领导干部"), QStringLiteral("中层及其他"), QString(), QString()};
    if (grouped)
        source.groups.push_back({1, QStringLiteral("组"), int(itemnums.size())});
    for (size_t i = 0; i < itemnums.size(); ++i) {
        SheetIndicator indicator;
        indicator.id = int(i) + 1;
        // Ungrouped indicators carry cpgId 0; grouped ones point to group 1.
        indicator.cpgId = grouped ? 1 : 0;
        indicator.cpi = QStringLiteral("指标%1").arg(i + 1);
        indicator.itemnum = itemnums[i];
        source.indicators.push_back(indicator);
    }
    return source;
}

SheetSource extendedOf(int grades, int mNum)
{
    // The extended form is code 31 with kind 0 and one indicator of item count 0 per grade, so for
    // example extendedOf(3, 3) has three indicators and three places.
    SheetSource source = sourceOf(31, 0, mNum, std::vector<int>(size_t(grades), 0));
    return source;
}

QStringList namesOf(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QStringLiteral("人%1").arg(i);
    return names;
}

struct MarkCase
{
    const char *label;
    SheetSource source;
    int names;         // names set on the sheet (ignored by single-evaluatee layouts)
    QString input;     // the string set
    QString expected;  // the string read back
    int positionCount; // positions in use
};

} // namespace

class MarkStringTest : public ::testing::TestWithParam<MarkCase>
{};

TEST_P(MarkStringTest, SetThenGet)
{
    const MarkCase &c = GetParam();
    std::unique_ptr<SheetModel> sheet = createSheet(c.source);
    ASSERT_TRUE(sheet);
    sheet->setNames(namesOf(c.names));
    // The full string is set first so that a case passes only if setMarks replaces every earlier
    // mark rather than keeping those the new string does not reach.
    sheet->setMarks(QStringLiteral("ABCDABCDABCDABCDABCD")); // earlier marks never survive
    sheet->setMarks(c.input);
    EXPECT_EQ(sheet->marks(), c.expected);
    EXPECT_EQ(sheet->positionCount(), c.positionCount);
}

// Worked example for GbcpHiddenOption: with n = 2, position 1 is place 0, indicator 1, which has a
// single option, so "B" becomes "*"; position 3 is place 1, indicator 1, where "A" is kept. The
// result is "A*BA". When nothing is chosen, marks() returns an empty string, as in
// GbcpOneOptionOnly and MyDcNothingChosen.
INSTANTIATE_TEST_SUITE_P(
    EveryLayout, MarkStringTest,
    ::testing::Values(
        // Evaluatees as columns: position = place × n + indicator; hidden buttons choose nothing.
        MarkCase{"GbcpHiddenOption", sourceOf(1, 1, 2, {4, 1}), 2, QStringLiteral("ABBA"), QStringLiteral("A*BA"), 4},
        MarkCase{"GbcpOneOptionOnly", sourceOf(1, 1, 1, {1}), 1, QStringLiteral("B"), QString(), 1},
        MarkCase{"GbcpOneOptionA", sourceOf(1, 1, 1, {1}), 1, QStringLiteral("A"), QStringLiteral("A"), 1},
        MarkCase{"GbcpSixPlacesFourNames", sourceOf(1, 1, 6, {4, 4, 3}), 4, QStringLiteral("ABC"),
                 QStringLiteral("ABC***************"), 12},
        MarkCase{"GbcpGrouped", sourceOf(1, 1, 2, {4, 3, 2}, true), 2, QStringLiteral("DDDDDD"),
                 QStringLiteral("D**D**"), 6},
        MarkCase{"GbcpEachPositionOwnChar", sourceOf(1, 1, 2, {4, 4}), 2, QStringLiteral("*B*D"),
                 QStringLiteral("*B*D"), 4},
        MarkCase{"GbcpLowerCaseIsNoMark", sourceOf(1, 1, 1, {4, 4}), 1, QStringLiteral("aB"), QStringLiteral("*B"), 2},
        MarkCase{"GbcpBeyondSheetIgnored", sourceOf(1, 1, 1, {4}), 1, QStringLiteral("CAAA"), QStringLiteral("C"), 1},
        // Evaluatees as rows, same order.
        MarkCase{"GbCP2TwoOptions", sourceOf(1, 4, 3, {2, 4}), 3, QStringLiteral("CDBDAA"), QStringLiteral("*DBDAA"),
                 6},
        MarkCase{"GbCP2NoNames", sourceOf(11, 4, 2, {4}), 0, QStringLiteral("*B"), QStringLiteral("*B"), 0},
        // One evaluatee: one position per indicator.
        MarkCase{"BzCPItemnum", sourceOf(12, 2, 6, {2, 3, 4}), 0, QStringLiteral("CCC"), QStringLiteral("*CC"), 3},
        MarkCase{"BzCPGrouped", sourceOf(12, 2, 6, {4, 4}, true), 0, QStringLiteral("DA"), QStringLiteral("DA"), 2},
        MarkCase{"MyDcAlwaysFour", sourceOf(12, 3, 6, {1, 2}), 0, QStringLiteral("DD"), QStringLiteral("DD"), 2},
        MarkCase{"MyDcNothingChosen", sourceOf(12, 3, 6, {4, 4}), 0, QStringLiteral("**"), QString(), 2},
        // Extended format: one position per evaluatee row, letters up to the grade count.
        MarkCase{"MCPThreeGradesCAB", extendedOf(3, 3), 3, QStringLiteral("CAB"), QStringLiteral("CAB"), 3},
        MarkCase{"MCPGradeBeyondCount", extendedOf(3, 3), 3, QStringLiteral("CAD"), QStringLiteral("CA*"), 3},
        MarkCase{"MCPOnlyD", extendedOf(3, 2), 2, QStringLiteral("D"), QString(), 2},
        MarkCase{"MCPEightGradesH", extendedOf(9, 2), 1, QStringLiteral("*H"), QStringLiteral("*H"), 1},
        MarkCase{"MCPExtendedWithBtype",
                 [] {
                     SheetSource s = extendedOf(2, 2);
                     s.form.btype = 1; // the code decides, whatever the kind
                     return s;
                 }(),
                 2, QStringLiteral("BA"), QStringLiteral("BA"), 2}),
    [](const ::testing::TestParamInfo<MarkCase> &info) { return std::string(info.param.label); });

// The layout class is chosen from btype 1 to 4, code 31 gives the extended frame, and kind 0 with
// any other code gives no sheet.
TEST(SheetModel, LayoutFollowsCodeThenKind)
{
    EXPECT_EQ(createSheet(sourceOf(1, 1, 6, {4}))->className(), QStringLiteral("TGbcpFrame"));
    EXPECT_EQ(createSheet(sourceOf(12, 2, 6, {4}))->className(), QStringLiteral("TBzCPFrame"));
    EXPECT_EQ(createSheet(sourceOf(12, 3, 6, {4}))->className(), QStringLiteral("TMyDcFrame"));
    EXPECT_EQ(createSheet(sourceOf(1, 4, 6, {4}))->className(), QStringLiteral("TGbCP2Frame"));
    EXPECT_EQ(createSheet(extendedOf(3, 6))->className(), QStringLiteral("TMCPFrame"));
    EXPECT_EQ(createSheet(sourceOf(1, 0, 6, {4})), nullptr);
}

// sheetPlaces and gradesOffered work from the form alone, and here each must agree with what the
// built sheet reports for the same source.
TEST(SheetModel, PlacesAndOfferedGradesAreTheBuiltSheetsWithoutBuildingIt)
{
    // What the event save and the statistics use must be what the ballot shows.
    const SheetSource sources[] = {sourceOf(1, 1, 6, {2, 1}),  sourceOf(12, 2, 6, {3, 4}), sourceOf(12, 3, 6, {2, 1}),
                                   sourceOf(1, 4, 40, {3, 0}), extendedOf(5, 4),           sourceOf(11, 4, 0, {4, 2})};
    for (const SheetSource &source : sources) {
        // The trace tags each source with btype × 100 + mNum, so the kind-4 source with 40 places
        // shows up as 4040.
        SCOPED_TRACE(source.form.btype * 100 + source.form.mNum);
        const std::unique_ptr<SheetModel> sheet = createSheet(source);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheetPlaces(source.form), sheet->places());
        for (size_t i = 0; i < source.indicators.size(); ++i) {
            // Extended forms and indicators with item count 0 are skipped, since gradesOffered is
            // compared only for recorded option counts.
            if (source.form.khmethod != 31 && source.indicators[i].itemnum > 0)
                EXPECT_EQ(gradesOffered(source.form, source.indicators[i].itemnum), sheet->optionsShown(int(i)));
        }
    }
    // Kind 0 with code 1 builds no sheet, and its place count is 0.
    EXPECT_EQ(sheetPlaces(sourceOf(1, 0, 6, {4}).form), 0);
    // An option count never recorded limits nothing: such forms keep the results they had.
    EXPECT_EQ(gradesOffered(sourceOf(1, 4, 6, {0}).form, 0), 4);
}

TEST(SheetModel, SizesFollowTheMeasures)
{
    // Evaluatees as columns: 86 pixels per place after the text columns, at least 625 wide;
    // height = top of the last indicator row + 40, rows 32 apart.
    auto narrow = createSheet(sourceOf(1, 1, 1, {4, 4}));
    // The wide sheet has eight places and three indicators: against seven places its width grows
    // by one column step, and against the two-indicator narrow sheet its height grows by one row
    // step.
    auto wide = createSheet(sourceOf(1, 1, 8, {4, 4, 4}));
    // One place and two indicators are below the minimum, so the width is the floor of 625.
    EXPECT_EQ(narrow->size().width(), 625);
    EXPECT_EQ(wide->size().width() - createSheet(sourceOf(1, 1, 7, {4}))->size().width(), TGbcpFrame::kColumnStep);
    EXPECT_EQ(wide->size().height() - narrow->size().height(), TGbcpFrame::kRowStep);
    // Evaluatees as rows: at least 601 wide, one 86-pixel column per indicator.
    EXPECT_EQ(createSheet(sourceOf(1, 4, 6, {4}))->size().width(), 601);
    // Adding an eighth indicator column widens the rows layout by exactly 86.
    EXPECT_EQ(createSheet(sourceOf(1, 4, 6, std::vector<int>(8, 4)))->size().width()
                  - createSheet(sourceOf(1, 4, 6, std::vector<int>(7, 4)))->size().width(),
              86);
    // Extended: columns overlap by 3 pixels.
    EXPECT_EQ(createSheet(extendedOf(8, 2))->size().width() - createSheet(extendedOf(7, 2))->size().width(),
              TMCPFrame::kColumnStep);
}

TEST(SheetModel, ClickChoosesTogglesAndRespectsHiddenButtons)
{
    // Two places and indicators with 4 and 1 options, so n = 2: positions 0 and 2 offer four
    // buttons, and positions 1 and 3 offer one.
    auto sheet = createSheet(sourceOf(1, 1, 2, {4, 1}));
    sheet->setNames(namesOf(2));
    sheet->clickButton(0, 2);
    EXPECT_EQ(sheet->marks(), QStringLiteral("C***"));
    sheet->clickButton(0, 1); // another button of the cell replaces the choice
    EXPECT_EQ(sheet->marks(), QStringLiteral("B***"));
    sheet->clickButton(0, 1); // the chosen one again clears the cell
    EXPECT_EQ(sheet->marks(), QString());
    sheet->clickButton(1, 1); // hidden: indicator 2 has one option
    EXPECT_EQ(sheet->marks(), QString());
    // Position 3 is place 1, indicator 1; its one shown button is option 0, so "A" appears last.
    sheet->clickButton(3, 0);
    EXPECT_EQ(sheet->marks(), QStringLiteral("***A"));
    // Only shown buttons are drawn and hit.
    int buttonsOfSecond = 0;
    // Position 1 has a single option, so exactly one button of it may appear in buttons().
    for (const SheetButton &b : sheet->buttons())
        buttonsOfSecond += b.position == 1 ? 1 : 0;
    EXPECT_EQ(buttonsOfSecond, 1);
}

TEST(SheetModel, MenuCommandsSkipMarkedCellsUnnamedColumnsAndMissingGrades)
{
    // Three indicators with 4, 2 and 4 options on six places, four of them named, so n = 3 and the
    // marks span 18 positions.
    auto sheet = createSheet(sourceOf(1, 1, 6, {4, 2, 4}));
    sheet->setNames(namesOf(4));
    sheet->setMarks(QStringLiteral("B"));
    // Only-unmarked mode is on by default, which is why setAll below keeps the B already set.
    ASSERT_TRUE(sheet->onlyUnmarked());
    sheet->setAll(QChar(u'C'));
    // Place 1 keeps its B; indicator 2 offers no C; places 5 and 6 carry no name.
    EXPECT_EQ(sheet->marks(), QStringLiteral("B*CC*CC*CC*C******"));
    sheet->setColumn(4, QChar(u'A')); // the fifth column has no name: nothing changes
    EXPECT_EQ(sheet->marks(), QStringLiteral("B*CC*CC*CC*C******"));
    // Once only-unmarked mode is off, setRow(1, B) sets indicator 1 in the named columns
    // (positions 1, 4, 7 and 10), and setColumn(0, A) then overwrites all of place 0, giving "AAA"
    // at the start.
    sheet->setOnlyUnmarked(false);
    sheet->setRow(1, QChar(u'B'));
    sheet->setColumn(0, QChar(u'A'));
    EXPECT_EQ(sheet->marks(), QStringLiteral("AAACBCCBCCBC******"));
}

TEST(SheetModel, MenuContextOfColumnsLayout)
{
    auto sheet = createSheet(sourceOf(1, 1, 3, {4, 4}));
    const QRect name = sheet->nameRects().at(1);
    SheetMenuContext overName = sheet->menuAt(name.center());
    // A point over a name header gives that column and no row.
    EXPECT_TRUE(overName.available && overName.perRowAndColumn);
    EXPECT_EQ(overName.column, 1);
    EXPECT_EQ(overName.row, -1);
    // The last button belongs to place 2 and indicator 1, which is why the cell maps to column 2,
    // row 1.
    const SheetButton last = sheet->buttons().back();
    SheetMenuContext overCell = sheet->menuAt(last.rect.center());
    EXPECT_EQ(overCell.column, 2);
    EXPECT_EQ(overCell.row, 1);
    SheetMenuContext overTitle = sheet->menuAt(sheet->titleRect().center());
    EXPECT_EQ(overTitle.row, -1);
    EXPECT_EQ(overTitle.column, -1);
    // The rows layout and the extended layout offer no menu at that point, while the
    // single-evaluatee layout does.
    EXPECT_FALSE(createSheet(sourceOf(1, 4, 3, {4}))->menuAt(QPoint(300, 200)).available);
    EXPECT_FALSE(createSheet(extendedOf(3, 3))->menuAt(QPoint(300, 200)).available);
    EXPECT_TRUE(createSheet(sourceOf(12, 2, 1, {4}))->menuAt(QPoint(300, 200)).available);
}

TEST(SheetModel, SingleEvaluateeSheetsSetAllRows)
{
    auto sheet = createSheet(sourceOf(12, 2, 6, {4, 1, 4}));
    // A single-evaluatee layout stores no names, whatever setNames is given.
    sheet->setNames(namesOf(3)); // ignored
    EXPECT_TRUE(sheet->names().isEmpty());
    sheet->setMarks(QStringLiteral("**D"));
    // Position 0 takes B; position 1 has one option and cannot take B; position 2 keeps its D
    // because only-unmarked mode is on.
    sheet->setAll(QChar(u'B'));
    EXPECT_EQ(sheet->marks(), QStringLiteral("B*D"));
}

TEST(SheetModel, QuickEntryHighlightsReachedUnmarkedPositions)
{
    // The rule shown here: a position is highlighted only while quick entry is open, the mark
    // string reaches it, and it holds no valid mark.
    auto sheet = createSheet(sourceOf(1, 1, 2, {4, 1}));
    sheet->setNames(namesOf(2));
    sheet->setMarks(QStringLiteral("*B"));
    EXPECT_FALSE(sheet->highlighted(0)); // quick entry closed: nothing highlighted
    sheet->setQuickEntryOpen(true);
    sheet->setMarks(QStringLiteral("*BA"));
    EXPECT_TRUE(sheet->highlighted(0));
    // Position 1 is indicator 1, which has a single option, so "B" leaves it unmarked and
    // highlighted.
    EXPECT_TRUE(sheet->highlighted(1)); // "B" on a one-option indicator chooses nothing
    EXPECT_FALSE(sheet->highlighted(2));
    EXPECT_FALSE(sheet->highlighted(3)); // not reached
    sheet->clickButton(0, 0);
    // Clicking a button marks position 0, which removes its highlight.
    EXPECT_FALSE(sheet->highlighted(0));
    sheet->setQuickEntryOpen(false);
    EXPECT_FALSE(sheet->highlighted(1));
}

TEST(SheetModel, CategoryBoxesTickOneAtATimeWithinTheCount)
{
    auto sheet = createSheet(sourceOf(1, 1, 2, {4}));
    // With a count of 2, only boxes 1 and 2 can be ticked by clicking; clicking the ticked box
    // again resets the category to 0.
    sheet->setCategoryCount(2);
    sheet->clickCategory(2);
    EXPECT_EQ(sheet->category(), 2);
    sheet->clickCategory(1);
    EXPECT_EQ(sheet->category(), 1);
    sheet->clickCategory(3); // disabled
    EXPECT_EQ(sheet->category(), 1);
    sheet->clickCategory(1);
    EXPECT_EQ(sheet->category(), 0);
    // setCategory bypasses the count: 4 is kept, while 7 gives 0.
    sheet->setCategory(4); // a stored ballot may carry any category
    EXPECT_EQ(sheet->category(), 4);
    sheet->setCategory(7);
    EXPECT_EQ(sheet->category(), 0);
}

TEST(SheetModel, HeaderAndNamesFromTheFormThenFromSetHeader)
{
    SheetSource source = sourceOf(1, 1, 3, {4});
    source.form.dw = QStringLiteral("组织部");
    auto sheet = createSheet(source);
    EXPECT_EQ(sheet->title(), QStringLiteral("领 导 干 部 民 主 测 评 表"));
    EXPECT_EQ(sheet->unitLabel(), QStringLiteral("单位/部门："));
    EXPECT_EQ(sheet->unitText(), QStringLiteral("组织部"));
    EXPECT_EQ(sheet->categoryNames()[1], QStringLiteral("中层及其他"));
    // setHeader replaces the unit text and all four category names set from the form.
    sheet->setHeader(QStringLiteral("某局"),
                     {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("丁")});
    EXPECT_EQ(sheet->unitText(), QStringLiteral("某局"));
    EXPECT_EQ(sheet->categoryNames()[3], QStringLiteral("丁"));
    // Names beyond the three places are dropped, while a shorter list is kept as given.
    sheet->setNames(namesOf(5));
    EXPECT_EQ(sheet->names().size(), 3);
    sheet->setNames({QStringLiteral("张三")});
    EXPECT_EQ(sheet->names(), QStringList{QStringLiteral("张三")});

    // The extended sheet has no unit text and empty category names, even though sourceOf sets
    // category names on the form.
    auto extended = createSheet(extendedOf(2, 2));
    EXPECT_TRUE(extended->unitText().isEmpty());
    EXPECT_TRUE(extended->categoryNames()[0].isEmpty());
}

// What a form holds beyond what a sheet can show is refused before anything is drawn.
TEST(SheetSize, FormsBeyondTheLimitsAreRefusedWithTheReason)
{
    // Each case builds a code-1, kind-1 form whose indicators each have four options, and lists
    // the text that a refusal must contain.
    const struct
    {
        int indicators;
        int places;
        bool ok;
        const char16_t *mentions;
    } cases[] = {
        {100, 6, true, u""},
        {200, 50, true, u""},
        {201, 1, false, u"201个指标"},
        {100000, 6, false, u"指标"},
        {10, 201, false, u"201个测评对象"},
        {100, 101, false, u"评分位置"},
    };
    // From these cases: 200 indicators pass while 201 do not, and 200 places pass while 201 do
    // not; 200 × 50 = 10000 positions pass while 100 × 101 = 10100 are refused, so the position
    // limit lies between those two counts.
    for (const auto &c : cases) {
        const Outcome outcome = checkSheetSize(sourceOf(1, 1, c.places, std::vector<int>(size_t(c.indicators), 4)));
        EXPECT_EQ(outcome.ok, c.ok) << c.indicators << 'x' << c.places;
        if (!c.ok) {
            EXPECT_TRUE(outcome.message.startsWith(QStringLiteral("测评表过大"))) << outcome.message.toStdString();
            EXPECT_TRUE(outcome.message.contains(QString::fromUtf16(c.mentions))) << outcome.message.toStdString();
        }
    }
}
