/*
 * Checks the result grids built from the fixture event: the vote and score summaries,
 * single-indicator comparisons, single-person results, overall scores, and the rater-kind mapping.
 * SetUp writes a few known tb_CPS values, and the expected cells trace back to them, with zero or
 * unset counts showing as empty cells. Column names follow the pattern I<indicator>_<grade>, where
 * grade 0 is unmarked and grade 4 is a fourth grade that only a four-grade form shows. Each grid
 * is checked through its captions, bands, shading and string cells. One test exports a grid to
 * .xlsx and reads it back cell by cell.
 */
#include "core/office/gridexporter.h"
#include "core/progress.h"
#include "core/office/spreadsheetreader.h"
#include "resultfixture.h"
#include "results/resultgrids.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

// Collects the column captions in column order, for comparing the whole header at once.
QStringList captions(const ResultGrid &grid)
{
    QStringList list;
    for (const GridDescription::Column &column : grid.grid.columns)
        list << column.caption;
    return list;
}

// Collects the band captions, the upper header line that groups columns.
QStringList bandCaptions(const ResultGrid &grid)
{
    QStringList list;
    for (const GridDescription::Band &band : grid.grid.bands)
        list << band.caption;
    return list;
}

} // namespace

class ResultGridsTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    ResultEvent event{GetParam()};

    void SetUp() override
    {
        // 甲: 20 A, 8 B, 2 unmarked on "德"; nothing on "能"; 30 C on "勤".
        event.setCps(1, 0,
                     {{u"I1_0"_s, 2},
                      {u"I1_1"_s, 20},
                      {u"I1_2"_s, 8},
                      {u"f1"_s, 9.43},
                      {u"I3_3"_s, 30},
                      {u"f3"_s, 6},
                      {u"ActiveP"_s, 30},
                      {u"f0"_s, 5.14}});
        // 乙 gets only a count and score on "能", and 丙 stays unset, which exercises the empty row.
        event.setCps(2, 0, {{u"I2_2"_s, 5}, {u"f2"_s, 8}, {u"ActiveP"_s, 30}});
        // The tbr 5 (weighted) and tbr 1 (first category) rows of 甲 differ from tbr 0, so each
        // test can tell which kind a grid read.
        event.setCps(1, 5, {{u"I1_1"_s, 20}, {u"f1"_s, 9.5}, {u"ActiveP"_s, 30}});
        // I1_4 is a fourth-grade count, which a three-grade form must leave out.
        event.setCps(1, 1, {{u"I1_1"_s, 4}, {u"I1_4"_s, 3}, {u"f1"_s, 10}, {u"ActiveP"_s, 30}});
    }

    std::vector<CpDetailRow> indicatorRows(int indicatorIndex, int tbr)
    {
        NullProgress progress;
        // Converts the 0-based index to the 1-based indicator ord that buildSingleIndicator takes.
        return buildSingleIndicator(event.db(), event.eventId(), indicatorIndex + 1, tbr, progress);
    }
};

TEST_P(ResultGridsTest, VoteSummaryShowsOneColumnPerGradeUnderEachIndicatorWithZerosEmpty)
{
    const ResultGrid grid = buildVoteSummary(event.db(), event.context(), 0);
    // 13 columns = 4 fixed + 3 indicators × 3 grades.
    EXPECT_EQ(captions(grid), (QStringList{u"序号"_s, u"姓名"_s, u"收回票数"_s, u"有效票数"_s, u"好"_s, u"较好"_s,
                                           u"一般"_s, u"好"_s, u"较好"_s, u"一般"_s, u"好"_s, u"较好"_s, u"一般"_s}));
    EXPECT_EQ(bandCaptions(grid), (QStringList{u"德"_s, u"能"_s, u"勤"_s}));
    // The second band starts at 4 fixed columns + 3 grade columns = 7.
    EXPECT_EQ(grid.grid.bands.at(1).firstColumn, 7);
    // Shading alternates by indicator group: the grade columns of "德" and "勤" are shaded, those of
    // "能" are not.
    EXPECT_EQ(grid.shaded,
              (QList<bool>{false, false, false, false, true, true, true, false, false, false, true, true, true}));
    ASSERT_EQ(grid.rowCount(), 3);
    // 甲's unmarked count I1_0 = 2 has no column, and its zero grades and the empty "能" show as
    // blank.
    EXPECT_EQ(grid.grid.rows.at(0), (QStringList{u"1"_s, u"甲"_s, u"30"_s, u"30"_s, u"20"_s, u"8"_s, u""_s, u""_s,
                                                 u""_s, u""_s, u""_s, u""_s, u"30"_s}));
    // An evaluatee with no ballots shows the received count and nothing else.
    EXPECT_EQ(grid.grid.rows.at(2), (QStringList{u"3"_s, u"丙"_s, u"30"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s,
                                                 u""_s, u""_s, u""_s, u""_s}));
}

TEST_P(ResultGridsTest, VoteSummaryReadsTheRowsOfTheChosenRaterKind)
{
    // tbrOf(0) is tbr 5, where 甲 has I1_1 = 20 but no I1_2, hence the empty cell beside it.
    const ResultGrid weighted = buildVoteSummary(event.db(), event.context(), RaterChoice::tbrOf(0));
    EXPECT_EQ(weighted.cell(0, 4), u"20"_s);
    EXPECT_EQ(weighted.cell(0, 5), u""_s);
    const ResultGrid leaders = buildVoteSummary(event.db(), event.context(), RaterChoice::tbrOf(2));
    // tbrOf(2) is tbr 1, the first category, where I1_1 = 4.
    EXPECT_EQ(leaders.cell(0, 4), u"4"_s);
}

TEST_P(ResultGridsTest, ScoreSummaryShowsScoresAndTheOverallScoreWithZerosEmpty)
{
    const ResultGrid grid = buildScoreSummary(event.db(), event.context(), 0);
    EXPECT_EQ(captions(grid), (QStringList{u"序号"_s, u"姓名"_s, u"德"_s, u"能"_s, u"勤"_s, u"总分"_s}));
    // 甲 has no f2, so "能" is blank, and f0 fills the last column, "总分".
    EXPECT_EQ(grid.grid.rows.at(0), (QStringList{u"1"_s, u"甲"_s, u"9.43"_s, u""_s, u"6"_s, u"5.14"_s}));
    EXPECT_EQ(grid.grid.rows.at(1), (QStringList{u"2"_s, u"乙"_s, u""_s, u"8"_s, u""_s, u""_s}));
    // The weighted rows give their own overall score.
    event.setCps(1, 5, {{u"f0"_s, 9.26}});
    EXPECT_EQ(buildScoreSummary(event.db(), event.context(), 5).cell(0, 5), u"9.26"_s);
}

TEST_P(ResultGridsTest, PersonListHoldsTheEvaluateesInListOrder)
{
    const QList<EvaluateeChoice> persons = evaluateeChoices(event.db(), event.eventId());
    ASSERT_EQ(persons.size(), 3);
    EXPECT_EQ(persons.at(0).name, u"甲"_s);
    EXPECT_EQ(persons.at(2).name, u"丙"_s);
    EXPECT_EQ(persons.at(1).dxid, event.dxidOf(2));
    // An id with no event gives an empty list rather than an error.
    EXPECT_TRUE(evaluateeChoices(event.db(), event.eventId() + 1).isEmpty());
}

TEST_P(ResultGridsTest, OverallScoresOfOnePersonUnderEachRaterKind)
{
    event.setCps(1, 5, {{u"f0"_s, 9.26}});
    event.setCps(1, 1, {{u"f0"_s, 10}});
    // Returns one entry per rater kind in RaterChoice order: weighted, plain total, then each
    // category in use.
    const QList<OverallScore> scores = overallScores(event.db(), event.context(), 1);
    ASSERT_EQ(scores.size(), 4);
    const QStringList kinds{u"全部填表人合计(加权)"_s, u"全部填表人合计"_s, u"领导"_s, u"群众"_s};
    // 甲's group-2 category (tbr 2) was never set, so it reads 0.
    const QList<double> values{9.26, 5.14, 10, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(scores.at(i).kind, kinds.at(i));
        EXPECT_DOUBLE_EQ(scores.at(i).score, values.at(i));
    }
    // An ord with no evaluatee gives an empty list.
    EXPECT_TRUE(overallScores(event.db(), event.context(), 99).isEmpty());
}

TEST_P(ResultGridsTest, SingleIndicatorOfAThreeGradeFormLeavesOutTheFourthGrade)
{
    const ResultContext context = event.context();
    const std::vector<CpDetailRow> rows = indicatorRows(0, 1);
    // One row per evaluatee, three in the fixture.
    ASSERT_EQ(rows.size(), 3u);

    // Takes the rows from buildSingleIndicator and arranges them for the chosen indicator index
    // and tbr.
    const ResultGrid grid = buildIndicatorComparison(context, 0, 1, rows);
    EXPECT_EQ(captions(grid), (QStringList{u"序号"_s, u"姓名"_s, u"总票数"_s, u"有效票数"_s, u"该项录入数"_s, u"得分"_s,
                                           u"票数"_s, u"%"_s, u"票数"_s, u"%"_s, u"票数"_s, u"%"_s}));
    EXPECT_EQ(bandCaptions(grid), (QStringList{u"参评人员"_s, u"得分"_s, u"好"_s, u"较好"_s, u"一般"_s, u"德"_s}));
    // At tbr 1 only I1_1 = 4 counts, because the fourth-grade 3 is dropped: the entry count is 4
    // and 4 / 4 = 100%.
    EXPECT_EQ(grid.grid.rows.at(0), (QStringList{u"1"_s, u"甲"_s, u"35"_s, u"30"_s, u"4"_s, u"10"_s, u"4"_s, u"100"_s,
                                                 u""_s, u""_s, u""_s, u""_s}));
}

TEST_P(ResultGridsTest, SingleIndicatorPercentagesAndTheWeightedCaption)
{
    const ResultContext context = event.context();
    const ResultGrid plain = buildIndicatorComparison(context, 0, 0, indicatorRows(0, 0));
    // Unmarked votes are left out of the entry count: 20 + 8 = 28, then 20 / 28 = 71.43% and 8 /
    // 28 = 28.57%, to two decimals.
    EXPECT_EQ(plain.grid.rows.at(0).mid(4, 6),
              (QStringList{u"28"_s, u"9.43"_s, u"20"_s, u"71.43"_s, u"8"_s, u"28.57"_s})); // 20 and 8 of 28
    EXPECT_EQ(plain.grid.columns.at(5).caption, u"得分"_s);

    const ResultGrid weighted = buildIndicatorComparison(context, 0, 5, indicatorRows(0, 5));
    EXPECT_EQ(weighted.grid.columns.at(5).caption, u"加权得分"_s);
    // tbr 5 changes the score caption to "加权得分" and reads f1 = 9.5 from the weighted row.
    EXPECT_EQ(weighted.cell(0, 5), u"9.5"_s);
}

TEST_P(ResultGridsTest, FourGradeFormShowsTheFourthGradeBand)
{
    // Changes the form's grade count to 4 before loading the context, so the fourth grade appears.
    event.db().execute(u"update tb_cpb set optNum1=4 where id=?"_s, {event.formId()});
    const ResultContext context = event.context();
    const ResultGrid grid = buildIndicatorComparison(context, 0, 1, indicatorRows(0, 1));
    // 6 fixed columns + 4 grades × 2 = 14.
    EXPECT_EQ(grid.columnCount(), 14);
    EXPECT_EQ(grid.cell(0, 12), u"3"_s);
    // The fourth grade now counts: the entries are 4 + 3 = 7, and 3 / 7 = 42.86%.
    EXPECT_EQ(grid.cell(0, 13), u"42.86"_s);
}

TEST_P(ResultGridsTest, SinglePersonShowsCategoriesInUseInCountAndPercentageModes)
{
    // I0_* and f0/f01 feed the total group, I1_* and f1 the first category, and I2_* and f2 the
    // second.
    event.addCps1(1, 1, u"德"_s,
                  {{u"I0_A"_s, 20},
                   {u"I0_B"_s, 8},
                   {u"f0"_s, 9.43},
                   {u"f01"_s, 9.5},
                   {u"I1_A"_s, 4},
                   {u"I1_D"_s, 3},
                   {u"f1"_s, 10},
                   {u"I2_B"_s, 1},
                   {u"f2"_s, 8}});
    // An indicator row with no values must show only its number and name.
    event.addCps1(1, 2, u"能"_s, {});
    const ResultContext context = event.context();

    const ResultGrid counts = buildPersonResults(event.db(), context, event.dxidOf(1), false);
    EXPECT_EQ(bandCaptions(counts), (QStringList{u"得票"_s, u"合计"_s, u"得票"_s, u"领导"_s, u"得票"_s, u"群众"_s}));
    // 2 fixed columns, plus 6 for the total group (two scores and four grades), plus 5 for each
    // category (one score and four grades).
    EXPECT_EQ(counts.columnCount(), 2 + 6 + 5 + 5);
    ASSERT_EQ(counts.rowCount(), 2);
    // The total group leads with f01 (9.5) before f0 (9.43), and grade columns follow as A, B, C,
    // D.
    EXPECT_EQ(counts.grid.rows.at(0),
              (QStringList{u"1"_s, u"德"_s, u"9.5"_s, u"9.43"_s, u"20"_s, u"8"_s, u""_s, u""_s, u"10"_s, u"4"_s, u""_s,
                           u""_s, u"3"_s, u"8"_s, u""_s, u"1"_s, u""_s, u""_s}));
    EXPECT_EQ(counts.grid.rows.at(1).mid(2), QStringList(16, QString()));

    const ResultGrid percent = buildPersonResults(event.db(), context, event.dxidOf(1), true);
    EXPECT_TRUE(bandCaptions(percent).contains(u"得票%"_s));
    // Percentages here round to whole numbers: 20 / 28 → 71 and 8 / 28 → 29.
    EXPECT_EQ(percent.grid.rows.at(0).mid(4, 4), (QStringList{u"71"_s, u"29"_s, u""_s, u""_s}));
    // For the first category, the entries are 4 + 3 = 7: 4 / 7 → 57 and 3 / 7 → 43.
    EXPECT_EQ(percent.grid.rows.at(0).mid(9, 4), (QStringList{u"57"_s, u""_s, u""_s, u"43"_s}));
}

TEST_P(ResultGridsTest, ExportedSpreadsheetReadsBackAsTheGrid)
{
    const ResultGrid grid = buildVoteSummary(event.db(), event.context(), 0);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"得票汇总.xlsx"_s);
    GridExporter exporter;
    ASSERT_TRUE(exporter.write(grid.grid, path)) << exporter.errorString().toStdString();

    SpreadsheetReader reader;
    ASSERT_TRUE(reader.open(path)) << reader.errorString().toStdString();
    // Two header rows: the indicator bands over the grade captions, the fixed columns spanning both.
    EXPECT_EQ(reader.cellText(1, 1), u"序号"_s);
    EXPECT_EQ(reader.cellText(1, 5), u"德"_s);
    EXPECT_EQ(reader.cellText(1, 8), u"能"_s);
    EXPECT_EQ(reader.cellText(2, 5), u"好"_s);
    // Data starts at spreadsheet row 3, below the two header rows.
    for (int row = 0; row < grid.rowCount(); ++row) {
        for (int column = 0; column < grid.columnCount(); ++column)
            EXPECT_EQ(reader.cellText(row + 3, column + 1), grid.cell(row, column)) << row << "," << column;
    }
}

// Runs every TEST_P of this suite once per engine returned by availableEngines, naming each run
// with engineName.
INSTANTIATE_TEST_SUITE_P(Engines, ResultGridsTest, ::testing::ValuesIn(availableEngines()), engineName);

TEST(RaterChoice, ItemsListOnlyTheCategoriesInUseAndMapToRowKinds)
{
    CpEvent event;
    event.tbrlb = {u"领导"_s, u"群众"_s, u"其他"_s, QString()};
    event.tbrlbs = 2;
    // The two totals always come first, then as many category names as tbrlbs says are in use.
    EXPECT_EQ(RaterChoice::items(event),
              (QStringList{u"全部填表人合计(加权)"_s, u"全部填表人合计"_s, u"领导"_s, u"群众"_s}));
    event.tbrlbs = 4; // an unnamed category in use keeps its number as its name
    EXPECT_EQ(RaterChoice::items(event).mid(2), (QStringList{u"领导"_s, u"群众"_s, u"其他"_s, u"类型4"_s}));
    event.tbrlbs = 0;
    // With no categories in use, only the two totals remain.
    EXPECT_EQ(RaterChoice::items(event).size(), 2);
    // The list index and the tbr convert both ways: index 0 ↔ tbr 5, and index k ↔ tbr k − 1 for k
    // from 1 to 5.
    const QList<int> tbrs{5, 0, 1, 2, 3, 4};
    for (int index = 0; index < 6; ++index) {
        EXPECT_EQ(RaterChoice::tbrOf(index), tbrs.at(index));
        EXPECT_EQ(RaterChoice::indexOf(tbrs.at(index)), index);
    }
}
