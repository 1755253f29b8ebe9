/*
 * Checks the statistics run on events built from FormPlan variants, once per available engine.
 * WorkedExamples walks the runCases table. Each case gets its own form and event, stores its
 * ballots sheet by sheet and runs the statistics. It then compares stored tb_CPS values by
 * evaluatee, result row (tbr) and column. The other tests cover what a run keeps, resets, cuts,
 * refuses and rolls back, and one checks the snapshot transaction against a second connection.
 */
#include "database/dberror.h"
#include "statistics/snapshotread.h"
#include "statistics/statisticsrun.h"
#include "evaluation/weightscorrection.h"
#include "statisticsfixture.h"
#include "core/progress.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

// Null rater category, for ballots that belong to no category.
const QVariant none;

// One stored value the run must have written.
struct Expected
{
    // ord is the evaluatee's running number; tbr is the result row: 0 for all raters, 1 and 2 for
    // the categories, 5 for the weighted row.
    int ord;
    int tbr;
    const char *column;
    double value;
};

// evaluatees is how many names the event lists; sheets[i] goes to the event's i-th sheet.
struct RunCase
{
    const char *name;
    FormPlan form;
    int evaluatees;
    std::vector<std::vector<Ballot>> sheets; // ballots of sheet 1, 2, …
    std::vector<Expected> expected;
};

FormPlan twoIndicators(double qz1 = 1, double qz2 = 1)
{
    FormPlan plan;
    plan.indicators = {IndicatorPlan{qz1}, IndicatorPlan{qz2}};
    return plan;
}

// Sheets of two places, so a third evaluatee starts sheet 2.
FormPlan sheetsOfTwo()
{
    FormPlan plan = twoIndicators();
    plan.sheetSize = 2;
    return plan;
}

// Scores 10, 6, 3, 0 for A … D and two rater categories of the given weights.
FormPlan zeroPointGrades(double weight1, double weight2, int indicators = 1)
{
    FormPlan plan;
    plan.categoryWeights = {weight1, weight2};
    // Every indicator weighs 1 and D is worth 0, so a category that scored 0 can be told apart
    // from one that was left out.
    plan.indicators.assign(size_t(indicators), IndicatorPlan{1, {10, 6, 3, 0}});
    return plan;
}

// One indicator offering `itemnum` grades on a sheet of layout kind `btype`.
FormPlan offering(int itemnum, int btype)
{
    FormPlan plan;
    // itemnum limits which grades count; btype is the sheet's layout kind.
    plan.indicators = {IndicatorPlan{1, {10, 8, 6, 4}, itemnum}};
    plan.btype = btype;
    return plan;
}

// Grade scores 10, 8, 6, 4; rater categories "领导" (weight 3) and "群众" (weight 2).
const std::vector<RunCase> runCases = {
    {"category_weights_0_6_and_0_4_are_proportions",
     zeroPointGrades(0.6, 0.4),
     1,
     {{{1, u"A"_s}, {1, u"A"_s}, {2, u"B"_s}, {2, u"B"_s}}},
     {{1, 1, "f1", 10}, {1, 2, "f1", 6}, {1, 5, "f1", 8.4}, {1, 0, "f1", 8}, {1, 5, "f0", 8.4}}},
    {"category_whose_marks_score_0_takes_part_one_that_marked_nothing_does_not",
     zeroPointGrades(1, 1, 2),
     1,
     {{{1, u"AA"_s}, {2, u"DD"_s}, {2, u"*D"_s}}},
     // indicator 1: (10 + 0) / 2; indicator 2 likewise; category 2's unmarked ballot counts nowhere
     {{1, 2, "f1", 0}, {1, 5, "f1", 5}, {1, 5, "f2", 5}, {1, 2, "I1_0", 1}, {1, 5, "f0", 5}}},
    {"category_that_left_an_indicator_unmarked_drops_out_of_it",
     zeroPointGrades(1, 1, 2),
     1,
     {{{1, u"AA"_s}, {2, u"*D"_s}}},
     {{1, 5, "f1", 10}, {1, 5, "f2", 5}}},
    {"grades_beyond_the_indicators_options_count_as_unmarked",
     offering(2, 4),
     1,
     {{{none, u"A"_s}, {none, u"B"_s}, {none, u"C"_s}, {none, u"D"_s}}},
     {{1, 0, "I1_1", 1}, {1, 0, "I1_2", 1}, {1, 0, "I1_3", 0}, {1, 0, "I1_4", 0}, {1, 0, "I1_0", 2}, {1, 0, "f1", 9}}},
    {"indicator_without_a_recorded_option_count_counts_all_four_grades",
     offering(0, 4),
     1,
     {{{none, u"A"_s}, {none, u"D"_s}}},
     {{1, 0, "I1_4", 1}, {1, 0, "I1_0", 0}, {1, 0, "f1", 7}}},
    {"satisfaction_sheet_counts_all_four_grades",
     offering(2, 3),
     1,
     {{{none, u"A"_s}, {none, u"C"_s}, {none, u"D"_s}}},
     {{1, 0, "I1_3", 1}, {1, 0, "I1_4", 1}, {1, 0, "I1_0", 0}, {1, 0, "f1", 6.67}}},
    {"AAB_and_unmarked_give_9_33",
     twoIndicators(),
     1,
     {{{none, u"AA"_s}, {none, u"AB"_s}, {none, u"BC"_s}, {none, u"*D"_s}}},
     {{1, 0, "I1_1", 2},
      {1, 0, "I1_2", 1},
      {1, 0, "I1_0", 1},
      {1, 0, "f1", 9.33},
      {1, 0, "f2", 7},
      {1, 0, "ActiveP", 4}}},
    {"category_without_ballots_drops_out_of_weighted",
     FormPlan{},
     1,
     {{{1, u"A"_s}, {1, u"B"_s}}},
     {{1, 1, "f1", 9}, {1, 2, "f1", 0}, {1, 5, "f1", 9}, {1, 0, "f1", 9}}},
    {"weights_3_and_2_on_9_and_6_give_7_8",
     FormPlan{},
     1,
     {{{1, u"A"_s}, {1, u"B"_s}, {2, u"C"_s}}},
     {{1, 1, "f1", 9}, {1, 2, "f1", 6}, {1, 5, "f1", 7.8}, {1, 0, "f1", 8}, {1, 5, "I1_1", 1}, {1, 5, "I1_3", 1}}},
    {"indicator_weights_2_and_1_give_8",
     twoIndicators(2, 1),
     1,
     {{{none, u"AC"_s}, {none, u"BC"_s}}},
     {{1, 0, "f1", 9}, {1, 0, "f2", 6}, {1, 0, "f0", 8}}},
    {"indicator_weights_all_0_give_0",
     twoIndicators(0, 0),
     1,
     {{{none, u"AC"_s}, {none, u"BC"_s}}},
     {{1, 0, "f1", 9}, {1, 0, "f0", 0}}},
    {"category_0_or_empty_counts_in_all_rows_only",
     FormPlan{},
     1,
     {{{0, u"A"_s}, {none, u"B"_s}, {1, u"C"_s}}},
     {{1, 0, "I1_1", 1},
      {1, 0, "I1_2", 1},
      {1, 0, "I1_3", 1},
      {1, 1, "I1_1", 0},
      {1, 1, "I1_3", 1},
      {1, 2, "I1_3", 0},
      {1, 5, "I1_1", 1},
      {1, 5, "I1_2", 1},
      {1, 1, "ActiveP", 3}}},
    {"trailing_stars_dropped_extended_grades_unmarked",
     twoIndicators(),
     1,
     {{{none, u"E*"_s}, {none, u"AH"_s}}},
     {{1, 0, "I1_0", 1}, {1, 0, "I1_1", 1}, {1, 0, "I2_0", 1}, {1, 0, "f1", 10}, {1, 0, "f2", 0}}},
    {"positions_follow_evaluatees_and_sheets",
     sheetsOfTwo(),
     3,
     {{{1, u"ABCD"_s}, {1, u"AACC"_s}}, {{2, u"DC"_s}}},
     {{1, 0, "f1", 10},
      {1, 0, "f2", 9},
      {2, 0, "I1_3", 2},
      {2, 0, "I2_4", 1},
      {2, 0, "f2", 5},
      {2, 1, "ActiveP", 2},
      {3, 0, "I1_4", 1},
      {3, 2, "I2_3", 1},
      {3, 1, "f1", 0},
      {3, 0, "ActiveP", 1}}},
};

} // namespace

class StatisticsRunTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    // Each test gets its own event database on the engine of the current parameter.
    EventDatabase base{GetParam()};
    Database &db = base.db();
    NullProgress progress;

    // A counter makes each form name unique, since forms are found by name and one test may build
    // several.
    int eventOn(const FormPlan &plan, int evaluatees)
    {
        const QString name = QStringLiteral("表%1").arg(++m_forms);
        addPlannedForm(db, name, plan);
        return addPlannedEvent(db, name, numberedNames(evaluatees), plan.sheetSize);
    }

    // Reports a failed run without stopping the test, and returns the run's summary.
    StatisticsSummary run(int eventId)
    {
        const StatisticsRunResult result = runStatistics(db, eventId, progress);
        EXPECT_TRUE(result.outcome.ok) << result.outcome.message.toStdString();
        return result.summary;
    }

    double value(int eventId, int ord, int tbr, const char *column)
    {
        return resultValue(db, eventId, ord, tbr, QString::fromLatin1(column)).toDouble();
    }

    // Writes raw values into the event's tb_CPS rows before a run. assignments and where are
    // pasted into the SQL, and where defaults to every row of the event.
    void preset(int eventId, const QString &assignments, const QString &where = QStringLiteral("1=1"))
    {
        db.execute(QStringLiteral("update tb_CPS set ") + assignments + QStringLiteral(" where CPID=? and ") + where,
                   {eventId});
    }

private:
    int m_forms = 0;
};

// Weights 0.6 and 0.4 on 10 and 6 give 8.4. In the AAB case, indicator 1 gets A, A, B and one
// unmarked, so f1 = (10 + 10 + 8) / 3 = 9.33 with I1_0 = 1, while all four ballots count in
// ActiveP. Indicator weights 2 and 1 on scores 9 and 6 give (2 × 9 + 6) / 3 = 8. Weights 0 and 0
// give f0 = 0.
TEST_P(StatisticsRunTest, WorkedExamples)
{
    // Grades past itemnum count as unmarked. With itemnum 2, C and D go to I1_0 and f1 = (10 + 8)
    // / 2 = 9. With itemnum 0, all four grades count: (10 + 4) / 2 = 7. On the satisfaction layout
    // (btype 3) all four count too: (10 + 6 + 4) / 3 = 6.67.
    for (const RunCase &c : runCases) {
        // Names the case in every failure message, since all cases share one test.
        SCOPED_TRACE(c.name);
        // Each case gets a fresh form and event, so no case sees another's ballots.
        const int eventId = eventOn(c.form, c.evaluatees);
        for (size_t sheet = 0; sheet < c.sheets.size(); ++sheet)
            addBallots(db, eventId, int(sheet), c.sheets[sheet]);
        // Trailing stars are dropped, not counted. "E*" adds one unmarked to indicator 1, since E
        // is past D, and nothing to indicator 2. So I2_0 is 1, from the H in "AH" alone.
        run(eventId);
        // A category that marked nothing on an indicator drops out of its weighted score: with
        // category 2 unmarked on indicator 1, row 5's f1 is 10. A category whose marks score 0
        // stays in, at (10 + 0) / 2 = 5. Category 0 and null ballots count in rows 0 and 5 but not
        // in rows 1 and 2.
        for (const Expected &e : c.expected)
            EXPECT_DOUBLE_EQ(value(eventId, e.ord, e.tbr, e.column), e.value)
                << "ord " << e.ord << " tbr " << e.tbr << " " << e.column;
    }
}

TEST_P(StatisticsRunTest, RowsOfCategoriesNotInUseStayAsTheyWere)
{
    const int eventId = eventOn(FormPlan{}, 1); // two categories named: tbrlbs = 2
    preset(eventId, QStringLiteral("I1_1=77, f1=5.5"));
    addBallots(db, eventId, 0, {{1, u"A"_s}, {2, u"B"_s}});
    run(eventId);
    // tbr 3 and 4 belong to categories the form does not name, so the run leaves the preset 77 and
    // 5.5 in them.
    for (int tbr : {3, 4}) {
        EXPECT_EQ(value(eventId, 1, tbr, "I1_1"), 77);
        EXPECT_EQ(value(eventId, 1, tbr, "f1"), 5.5);
    }
    // Rows 1 and 2 are rewritten: one A in category 1, and f1 = 8 from the B in category 2.
    EXPECT_EQ(value(eventId, 1, 1, "I1_1"), 1);
    EXPECT_EQ(value(eventId, 1, 2, "f1"), 8);
    // Their old scores do not leak into the weighted row: (3 × 10 + 2 × 8) / 5.
    EXPECT_DOUBLE_EQ(value(eventId, 1, 5, "f1"), 9.2);
}

TEST_P(StatisticsRunTest, SheetWithoutBallotsIsResetToZero)
{
    FormPlan plan = sheetsOfTwo();
    const int eventId = eventOn(plan, 3);
    // Evaluatee 3 sits alone on sheet 2, which gets no ballots. Each of its rows, tbr 0 to 5, goes
    // back to 0, unlike the unused category rows of the previous test.
    preset(eventId, QStringLiteral("I1_1=5, I0_2=3, f1=7.5, f0=7.5, ActiveP=9"));
    addBallots(db, eventId, 0, {{1, u"AAAA"_s}});
    run(eventId);
    for (int tbr = 0; tbr <= 5; ++tbr) {
        SCOPED_TRACE(tbr);
        EXPECT_EQ(value(eventId, 3, tbr, "I1_1"), 0);
        EXPECT_EQ(value(eventId, 3, tbr, "I0_2"), 0);
        EXPECT_EQ(value(eventId, 3, tbr, "f1"), 0);
        EXPECT_EQ(value(eventId, 3, tbr, "f0"), 0);
        EXPECT_EQ(value(eventId, 3, tbr, "ActiveP"), 0);
    }
    // Evaluatee 1 on sheet 1 gets A on both indicators, so f0 is 10.
    EXPECT_EQ(value(eventId, 1, 0, "f0"), 10);
}

TEST_P(StatisticsRunTest, MarksPastTheCountingTablesAreCutWithANote)
{
    // 6 evaluatees × 100 indicators = 600 positions on one sheet: evaluatee 6 reaches position 512
    // at its indicator 12.
    FormPlan plan;
    plan.sheetSize = 6;
    plan.indicators.assign(100, IndicatorPlan{});
    const int eventId = eventOn(plan, 6);
    // Evaluatee 6's indicator 12 is position 5 × 100 + 12 = 512. Only the 600-mark ballot is cut;
    // the short one is not.
    addBallots(db, eventId, 0, {{1, QString(600, u'B')}, {1, QStringLiteral("A")}});
    const StatisticsSummary summary = run(eventId);
    EXPECT_EQ(summary.cutBallots, 1);
    EXPECT_GT(summary.positionsLeftOut, 0);
    EXPECT_TRUE(summary.note.contains(u"512"_s)) << summary.note.toStdString();
    // Evaluatee 1's indicator 1 sees the A of the short ballot and the B of the long one.
    EXPECT_EQ(value(eventId, 1, 0, "I1_1"), 1);
    EXPECT_EQ(value(eventId, 1, 0, "I1_2"), 1);
    // Indicator 12 of evaluatee 6 is still counted; indicator 13 onward is not and keeps score 0.
    EXPECT_EQ(value(eventId, 6, 0, "I12_2"), 1);
    EXPECT_EQ(value(eventId, 6, 0, "I13_2"), 0);
    EXPECT_EQ(value(eventId, 6, 0, "f13"), 0);
}

TEST_P(StatisticsRunTest, ASheetWithMoreEvaluateesThanBallotPlacesIsRefusedByName)
{
    FormPlan plan;
    plan.sheetSize = 6;
    // Three evaluatees fit the six places of sheet 1 until the layout changes.
    const int eventId = eventOn(plan, 3);
    addBallots(db, eventId, 0, {{1, u"A"_s}});
    // The form became a one-team layout after the list was made.
    db.execute(QStringLiteral("update tb_cpb set btype=2 where id=(select cpbId from tb_cp where id=?)"), {eventId});
    const StatisticsRunResult result = runStatistics(db, eventId, progress);
    EXPECT_FALSE(result.outcome.ok);
    EXPECT_TRUE(result.outcome.message.startsWith(u"第1页的测评对象多于选票位置（3个测评对象，选票只有1个位置）"_s))
        << result.outcome.message.toStdString();
    // The refused run stored nothing, so ActiveP is still 0.
    EXPECT_EQ(value(eventId, 1, 0, "ActiveP"), 0);
}

TEST_P(StatisticsRunTest, ARunClearsTheWeightsCorrectionNotice)
{
    const int eventId = eventOn(FormPlan{}, 1);
    // A tb_conf row in the WeightsCorrection group, with the event id as ItemID, is what makes the
    // notice appear.
    db.execute(QStringLiteral("insert into tb_conf (GID, ItemID, ItemV) values (?, ?, '1')"),
               {WeightsCorrection::group(), QString::number(eventId)});
    EXPECT_EQ(weightsCorrectionNotice(db, eventId), u"权重已按测评表更正，请重新统计。"_s);
    run(eventId);
    // A successful run removes the notice.
    EXPECT_TRUE(weightsCorrectionNotice(db, eventId).isEmpty());
}

TEST_P(StatisticsRunTest, AFailureLeavesThePreviousResults)
{
    const int eventId = eventOn(FormPlan{}, 1);
    addBallots(db, eventId, 0, {{1, u"A"_s}});
    run(eventId);
    // Had the run committed, this ballot would make f1 (10 + 4) / 2 = 7 and ActiveP 2.
    addBallots(db, eventId, 0, {{1, u"D"_s}});
    // The run's last statement clears the single-person rows; without their table it fails.
    db.execute(QStringLiteral("alter table tb_CPS1 rename to tb_CPS1_away"));
    EXPECT_THROW(runStatistics(db, eventId, progress), DbError);
    // The throw leaves no transaction open, and the unchanged values below show the first run's
    // results survived.
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(value(eventId, 1, 0, "f1"), 10);
    EXPECT_EQ(value(eventId, 1, 0, "ActiveP"), 1);
}

TEST_P(StatisticsRunTest, RunDropsTheSinglePersonRowsAndRefusesAnUnknownEvent)
{
    const int eventId = eventOn(FormPlan{}, 1);
    // A single-person row stored before the run, which the run must remove.
    db.insert(QStringLiteral("tb_CPS1"), {QStringLiteral("CPID"), QStringLiteral("ord")}, {eventId, 1},
              QStringLiteral("id"));
    run(eventId);
    EXPECT_EQ(rowsOfEvent(db, QStringLiteral("tb_CPS1"), eventId), 0);

    // An id 100 past the event's has no event behind it.
    const StatisticsRunResult refused = runStatistics(db, eventId + 100, progress);
    EXPECT_FALSE(refused.outcome.ok);
    EXPECT_EQ(refused.outcome.message, u"请先选择设置测评基本信息！"_s);
}

TEST_P(StatisticsRunTest, SnapshotDoesNotSeeBallotsAddedMeanwhile)
{
    // Only PostgreSQL lets a second connection write while the snapshot is open.
    if (GetParam() != DbEngine::Postgres)
        GTEST_SKIP() << "a SQLite transaction keeps other writers out until it ends";
    const int eventId = eventOn(FormPlan{}, 1);
    addBallots(db, eventId, 0, {{1, u"A"_s}});
    // A second connection to the same scratch database, which writes while the snapshot is open.
    auto other = base.scratch().openAnother();
    ASSERT_TRUE(other);
    const auto count = [&] { return rowsOfEvent(db, QStringLiteral("tb_CPInput"), eventId); };
    {
        SnapshotTransaction snapshot(db);
        EXPECT_EQ(count(), 1);
        addBallots(*other, eventId, 0, {{2, u"B"_s}});
        // Still 1: the snapshot keeps seeing the data as it was when it started.
        EXPECT_EQ(count(), 1);
        snapshot.commit();
    }
    // After the commit, the main connection sees the other connection's ballot.
    EXPECT_EQ(count(), 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, StatisticsRunTest, ::testing::ValuesIn(availableEngines()), engineName);
