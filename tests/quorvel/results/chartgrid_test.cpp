/*
 * Tests the chart layer of results: grids built from stored scores, the member-average row, chart
 * titles, the value axis range and grid step, which point labels are drawn, chart data and export
 * made from a grid, and stored chart settings. Pure functions get hand-built ChartGrid and
 * ChartData values. ChartGridTest builds, per engine, a ResultEvent of nine evaluatees, fills
 * scores with setCps and reads grids back.
 */
#include "resultfixture.h"
#include "results/chartdata.h"
#include "results/chartgrid.h"
#include "results/chartsettings.h"

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

// Rows start ticked, so tests untick only where ticking matters.
ChartRow row(const QString &label, const QList<std::optional<double>> &values)
{
    return ChartRow{label, values, true};
}

} // namespace

// Each column sums all member rows and divides by their count, with an empty cell adding 0. Column
// 1: (80 + 90 + 0) / 3 = 56.666…, expected as 56.67, so the value is rounded to two places. Column
// 2: (90 + 0 + 60) / 3 = 50. The all-empty third column gives 0.
TEST(MemberAverage, EmptyCellsCountInTheDivisor)
{
    ChartGrid grid;
    grid.columns = {u"德"_s, u"能"_s, u"勤"_s};
    grid.rows << row(u"甲"_s, {80, 90, std::nullopt}) << row(u"乙"_s, {90, std::nullopt, std::nullopt})
              << row(u"丙"_s, {0, 60, std::nullopt});
    updateMemberAverage(grid);
    ASSERT_EQ(grid.rows.size(), 4);
    EXPECT_EQ(grid.rows.last().label, u"成员平均分"_s);
    EXPECT_TRUE(grid.rows.last().ticked);
    EXPECT_DOUBLE_EQ(*grid.rows.last().values.at(0), 56.67);
    EXPECT_DOUBLE_EQ(*grid.rows.last().values.at(1), 50);
    EXPECT_DOUBLE_EQ(*grid.rows.last().values.at(2), 0);

    // Renewing replaces the old average row instead of averaging it in.
    updateMemberAverage(grid);
    EXPECT_EQ(grid.rows.size(), 4);
    EXPECT_DOUBLE_EQ(*grid.rows.last().values.at(0), 56.67);
}

TEST(ChartTitles, ComparisonTitlesFollowTheSeriesCountAndTheMethod)
{
    struct Case
    {
        QStringList series;
        int khmethod;
        QString title;
    };
    // Methods 1 and 11 read 民主测评, and 2 and 12 read 民意调查. Two series join with 、. Three or more
    // give the first name, 等 and a count that leaves out the average row, so three series give 2名.
    // For 11 and 12, a first name ending in 领导班子 becomes 一局等领导班子.
    const QList<Case> cases{
        {{u"张三"_s}, 1, u"张三同志民主测评线性分析图"_s},
        {{u"张三"_s, u"成员平均分"_s}, 1, u"张三、成员平均分同志民主测评线性分析比较图"_s},
        {{u"张三"_s, u"李四"_s, u"成员平均分"_s}, 1, u"张三等2名同志民主测评线性分析比较图"_s},
        {{u"张三"_s, u"李四"_s, u"成员平均分"_s}, 2, u"张三等2名同志民意调查线性分析比较图"_s},
        {{u"一局领导班子"_s}, 11, u"一局领导班子民主测评线性分析图"_s},
        {{u"一局领导班子"_s, u"二局领导班子"_s, u"成员平均分"_s}, 11, u"一局等领导班子民主测评线性分析比较图"_s},
        {{u"一局领导班子"_s, u"二局领导班子"_s, u"成员平均分"_s}, 12, u"一局等领导班子民意调查线性分析比较图"_s},
        {{u"一局"_s, u"二局"_s}, 12, u"一局、二局民意调查线性分析比较图"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(comparisonChartTitle(c.series, c.khmethod), c.title) << c.title.toStdString();

    // In these cases 同志 follows the name only for method 1.
    EXPECT_EQ(singlePersonChartTitle(u"张三"_s, 1), u"张三同志民主测评线性分析图"_s);
    EXPECT_EQ(singlePersonChartTitle(u"一局班子"_s, 11), u"一局班子民主测评线性分析图"_s);
    EXPECT_EQ(singlePersonChartTitle(u"一局班子"_s, 12), u"一局班子民意调查线性分析图"_s);
    EXPECT_EQ(singlePersonChartTitle(u"张三"_s, 2), u"张三民意调查线性分析图"_s);
}

// Equal bounds, 0 and 0 or 5 and 5, fall back to the data. A top value of 92.6 gives 94 and 150
// gives 151. Lowest values of 0, 58.67 and 120 give lows of −1, 58 and 100.
TEST(ValueAxis, StoredRangeOrTheDataRange)
{
    ChartData data;
    data.labels = {u"a"_s, u"b"_s};
    data.series << ChartSeries{u"甲"_s, {85.4, 92.6}} << ChartSeries{u"乙"_s, {0, 70.2}};
    const ValueAxisRange stored = valueAxisRange(60, 100, data);
    EXPECT_DOUBLE_EQ(stored.low, 60);
    EXPECT_DOUBLE_EQ(stored.high, 100);
    const ValueAxisRange automatic = valueAxisRange(0, 0, data);
    EXPECT_DOUBLE_EQ(automatic.low, -1);
    EXPECT_DOUBLE_EQ(automatic.high, 94);

    ChartData high;
    high.series << ChartSeries{u"甲"_s, {150, 120}};
    const ValueAxisRange above = valueAxisRange(5, 5, high);
    EXPECT_DOUBLE_EQ(above.high, 151);
    EXPECT_DOUBLE_EQ(above.low, 100);

    // Bars measure from zero: a bar of 58.67 next to one of 92.6 must not look empty.
    ChartData totals;
    totals.series << ChartSeries{u"平均分得票"_s, {58.67, 92.6}};
    EXPECT_DOUBLE_EQ(valueAxisRange(0, 0, totals).low, 58);
    const ValueAxisRange bars = valueAxisRange(0, 0, totals, true);
    EXPECT_DOUBLE_EQ(bars.low, 0);
    // Only the low changes for bars; the top of 94 is the same as without.
    EXPECT_DOUBLE_EQ(bars.high, 94);
    EXPECT_DOUBLE_EQ(valueAxisRange(0, 0, data, true).low, -1);      // a value of 0 keeps the step below it
    EXPECT_DOUBLE_EQ(valueAxisRange(60, 100, totals, true).low, 60); // a stored range is the user's

    // No data at all: high stays 0 below low 100, so low becomes −1.
    const ValueAxisRange empty = valueAxisRange(0, 0, ChartData{});
    EXPECT_DOUBLE_EQ(empty.high, 0);
    EXPECT_DOUBLE_EQ(empty.low, -1);
}

// The stored spacing is kept while the range divided by it fits in the allowed lines; otherwise a
// wider step is taken.
TEST(ValueAxis, GridSpacingWidensUntilEveryLabelHasRoom)
{
    struct Case
    {
        double low, high, stored;
        int lines;
        double step;
    };
    const Case cases[] = {
        {0, 101, 2, 60, 2},   // fits at the stored spacing
        {0, 101, 2, 41, 2.5}, // 101 / 2 = 50.5 lines are too many, 101 / 2.5 = 40.4 fit
        {0, 101, 2, 25, 5},    {0, 101, 2, 10, 20}, {57, 94, 2, 20, 2}, {0, 101, 0, 100, 2}, // no stored spacing: 2
        {0, 1000, 3, 10, 100}, {0, 0, 2, 5, 2},
    };
    // For 10 lines, a step of 10 would still give 10.1 lines, so the result is 20 (5.05 lines). 37
    // / 2 = 18.5 fits 20 lines at once. 1000 / 100 = 10 lines exactly fits 10, so reaching the
    // limit counts as room. An empty range keeps the stored 2.
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(valueAxisStep({c.low, c.high}, c.stored, c.lines), c.step) << c.high << " " << c.lines;
}

TEST(ChartData, ValueLabelsOnlyWhereTheyDoNotMeetAnother)
{
    ChartData data;
    data.labels = {u"甲"_s, u"乙"_s, u"丙"_s};
    data.series << ChartSeries{u"领导"_s, {80, 70, 60}} << ChartSeries{u"群众"_s, {95, 71, 40}}
                << ChartSeries{u"其他"_s, {50, 20, 90}} << ChartSeries{u"平均分"_s, {81, 90, 90.5}};
    // Two value units apart at least, "平均分" (the last) first at every point: at 甲 领导's 80
    // meets its 81; at 乙 群众's 71 meets 领导's 70; at 丙 其他's 90 meets 90.5.
    const QList<QList<bool>> labelled = labelledPoints(data, 2);
    EXPECT_EQ(labelled.at(0), (QList<bool>{false, true, true}));
    // At 乙, 领导 is checked before 群众 once the average is placed, so 领導's 70 keeps its label and
    // 群众's 71 loses it. After the last series, the others follow their own order.
    EXPECT_EQ(labelled.at(1), (QList<bool>{true, false, true}));
    EXPECT_EQ(labelled.at(2), (QList<bool>{true, true, false}));
    EXPECT_EQ(labelled.at(3), (QList<bool>{true, true, true}));
    // With no gap asked for, every point is labelled.
    for (const QList<bool> &series : labelledPoints(data, 0))
        EXPECT_EQ(series, (QList<bool>{true, true, true}));
    EXPECT_TRUE(labelledPoints(ChartData{}, 2).isEmpty());
}

TEST(ChartData, TicketRowsBecomeSeriesAndLongCaptionsAreCut)
{
    ChartGrid grid;
    grid.columns = {u"政治思想素质和道德品质"_s, u"能"_s, u"综合评价"_s};
    grid.hasOverallColumn = true;
    grid.rows << row(u"领导"_s, {9, std::nullopt, 8}) << row(u"群众"_s, {7, 6, 5});
    grid.rows[1].ticked = false;
    // Unticked 群众 is left out. With the overall column not shown, 综合评价 goes, and the 11-character
    // caption is cut to its first 8 characters.
    const ChartData data = chartDataOf(grid, false);
    EXPECT_EQ(data.labels, (QStringList{u"政治思想素质和道"_s, u"能"_s}));
    ASSERT_EQ(data.series.size(), 1);
    // The empty 能 cell becomes 0 in chart data.
    EXPECT_EQ(data.series.at(0).values, (QList<double>{9, 0}));
    EXPECT_EQ(chartDataOf(grid, true).labels.size(), 3);
}

TEST(ChartData, ExportWritesTheGridAsShownWithoutTicks)
{
    ChartGrid grid;
    grid.labelCaption = u"填表人类别"_s;
    grid.columns = {u"德"_s, u"能"_s, u"综合评价"_s};
    grid.hasOverallColumn = true;
    grid.rows << row(u"领导"_s, {9.5, std::nullopt, 8.25}) << row(u"群众"_s, {0, 7, 6});
    grid.rows[1].ticked = false; // unticked rows are still part of the grid
    // The first column takes labelCaption and holds the row labels. A hidden overall column
    // removes 综合评价 from both captions and rows.
    const GridDescription hidden = chartGridExport(grid, false);
    ASSERT_EQ(hidden.columns.size(), 3);
    EXPECT_EQ(hidden.columns.at(0).caption, u"填表人类别"_s);
    // Values drop trailing zeros (9.5, 7). Both the empty cell and 群众's stored 0 are written as
    // empty text.
    EXPECT_EQ(hidden.rows, (QList<QStringList>{{u"领导"_s, u"9.5"_s, u""_s}, {u"群众"_s, u""_s, u"7"_s}}));
    const GridDescription shown = chartGridExport(grid, true);
    ASSERT_EQ(shown.columns.size(), 4);
    EXPECT_EQ(shown.rows.at(0).at(3), u"8.25"_s);
}

class ChartGridTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    ResultEvent event{GetParam(), numberedNames(9, u"干部"_s)};
};

TEST_P(ChartGridTest, SinglePersonRowsPerCategoryThenTheTotal)
{
    // As the rows read back show, category 1 is 领导, 2 is 群众, 0 is the plain total and 5 the
    // weighted one. f1 lands in the 德 column and f0 in 综合评价.
    event.setCps(1, 1, {{u"f1"_s, 9}, {u"f2"_s, 8}, {u"f0"_s, 8.5}});
    event.setCps(1, 0, {{u"f1"_s, 8}, {u"f3"_s, 7}, {u"f0"_s, 7.5}});
    event.setCps(1, 5, {{u"f1"_s, 8.6}, {u"f0"_s, 8.1}});
    const ResultContext context = event.context();

    // The last argument picks which total closes the grid: category 0 as 得票平均分 when false,
    // category 5 as 加权平均分 when true.
    const ChartGrid plain = singlePersonChartGrid(event.db(), context, 1, false);
    ASSERT_EQ(plain.rows.size(), 3);
    EXPECT_EQ(plain.columns, (QStringList{u"德"_s, u"能"_s, u"勤"_s, u"综合评价"_s}));
    EXPECT_EQ(plain.rows.at(0).label, u"领导"_s);
    EXPECT_TRUE(plain.rows.at(0).ticked);
    EXPECT_EQ(plain.rows.at(1).label, u"群众"_s);
    EXPECT_FALSE(plain.rows.at(1).ticked); // no scores
    EXPECT_EQ(plain.rows.at(2).label, u"得票平均分"_s);
    EXPECT_EQ(plain.rows.at(2).values.at(3), 7.5);

    const ChartGrid weighted = singlePersonChartGrid(event.db(), context, 1, true);
    EXPECT_EQ(weighted.rows.at(2).label, u"加权平均分"_s);
    EXPECT_EQ(weighted.rows.at(2).values.at(0), 8.6);
}

TEST_P(ChartGridTest, ComparisonTakesEightEvaluateesAtMostAndKeepsTheAverageLast)
{
    const ResultContext context = event.context();
    // Person ord scores 80 + ord on f1 in category 5, so eight persons average (81 + … + 88) / 8 =
    // 84.5.
    for (int ord = 1; ord <= 9; ++ord)
        event.setCps(ord, 5, {{u"f1"_s, 80 + ord}});
    ChartGrid grid = comparisonChartGrid(context);
    for (int ord = 1; ord <= 8; ++ord)
        ASSERT_TRUE(addComparedPerson(grid, event.db(), context, 5, ord).ok);
    ASSERT_EQ(grid.rows.size(), 9);
    EXPECT_DOUBLE_EQ(*grid.rows.last().values.at(0), 84.5);

    // A ninth person is refused, and the grid, average row included, stays as it was.
    const Outcome ninth = addComparedPerson(grid, event.db(), context, 5, 9);
    EXPECT_FALSE(ninth.ok);
    EXPECT_EQ(ninth.message, u"最多同时显示8个分析数据"_s);
    EXPECT_EQ(grid.rows.size(), 9);
    EXPECT_EQ(grid.rows.last().label, u"成员平均分"_s);

    // Removing 干部1 recomputes the average over 82 to 88: 595 / 7 = 85. The freed place lets 干部9
    // in, and it goes before the average row.
    removeComparedPerson(grid, u"干部1"_s);
    ASSERT_EQ(grid.rows.size(), 8);
    EXPECT_EQ(grid.rows.first().label, u"干部2"_s);
    EXPECT_DOUBLE_EQ(*grid.rows.last().values.at(0), 85);
    EXPECT_TRUE(addComparedPerson(grid, event.db(), context, 5, 9).ok);
    EXPECT_EQ(grid.rows.at(7).label, u"干部9"_s);
}

TEST_P(ChartGridTest, AllPersonsChartHoldsEachOverallScore)
{
    event.setCps(2, 5, {{u"f0"_s, 91.5}});
    event.setCps(3, 0, {{u"f0"_s, 88}});
    event.setCps(1, 2, {{u"f0"_s, 70}});
    // Columns are the nine evaluatees; rows are the categories, then both totals. Each cell is
    // that person's f0 in that row's category: 干部1 群众 70, 干部2 weighted 91.5, 干部3 plain total 88.
    const ChartGrid grid = allPersonsChartGrid(event.db(), event.context());
    EXPECT_EQ(grid.columns.size(), 9);
    EXPECT_EQ(grid.columns.at(0), u"干部1"_s);
    QStringList labels;
    for (const ChartRow &r : grid.rows)
        labels << r.label;
    EXPECT_EQ(labels, (QStringList{u"领导"_s, u"群众"_s, u"加权平均分"_s, u"平均分得票"_s}));
    EXPECT_EQ(grid.rows.at(1).values.at(0), 70);
    EXPECT_EQ(grid.rows.at(2).values.at(1), 91.5);
    EXPECT_EQ(grid.rows.at(3).values.at(2), 88);
}

TEST_P(ChartGridTest, SettingsRoundTripThroughTheConfigurationTable)
{
    // Before any save the range is automatic and the colours are the defaults.
    const ChartSettings fresh = ChartSettings::load(event.db());
    EXPECT_TRUE(fresh.automaticRange());
    EXPECT_EQ(fresh.colours, ChartSettings::defaultColours());

    ChartSettings settings;
    settings.min = 60;
    settings.max = 100;
    settings.xAngle = 45;
    settings.yInc = 5;
    settings.colours[3] = QColor(10, 20, 30);
    settings.save(event.db());
    // Colour 3 is stored as red + green × 256 + blue × 65536: 10 + 5120 + 1966080 = 1971210, in
    // the row with ItemID 3.
    EXPECT_EQ(event.db().scalar(u"select ItemV from tb_conf where GID='CP-LCOLOR' and ItemID='3'"_s).toString(),
              QString::number(10 + 20 * 256 + 30 * 65536));
    const ChartSettings loaded = ChartSettings::load(event.db());
    EXPECT_DOUBLE_EQ(loaded.min, 60);
    EXPECT_DOUBLE_EQ(loaded.max, 100);
    EXPECT_EQ(loaded.xAngle, 45);
    EXPECT_EQ(loaded.yInc, 5);
    EXPECT_EQ(loaded.colours, settings.colours);

    // Storing one switch leaves the other at false.
    ChartSwitches::storeTiltLabels(event.db(), true);
    EXPECT_TRUE(ChartSwitches::load(event.db()).tiltLabels);
    EXPECT_FALSE(ChartSwitches::load(event.db()).overallShown);
}

INSTANTIATE_TEST_SUITE_P(Engines, ChartGridTest, ::testing::ValuesIn(availableEngines()), engineName);
