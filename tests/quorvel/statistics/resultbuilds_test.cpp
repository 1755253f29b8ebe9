/*
 * Checks the two builds that read a finished statistics run. The single-person build writes one
 * tb_CPS1 row per indicator for one evaluatee, with the rater categories side by side in columns
 * such as I0_A and f1. The single-indicator build returns one CpDetailRow per evaluatee. SetUp
 * stores the ballots and runs the statistics before any test body calls a build. Every test then
 * works on that same event. The suite is instantiated once per engine from availableEngines.
 */
#include "core/progress.h"
#include "statistics/singleindicatorbuild.h"
#include "statistics/singlepersonbuild.h"
#include "statistics/statisticsrun.h"
#include "statisticsfixture.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

class ResultBuildsTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    EventDatabase base{GetParam()};
    Database &db = base.db();
    NullProgress progress;
    int eventId = 0;

    // Two evaluatees on one sheet, two indicators, categories "领导" (3) and "群众" (2), 40 issued.
    // Evaluatee 1: indicator 1 A, B from category 1 (9) and C from category 2 (6); indicator 2
    // D, D, D. Evaluatee 2 has no marks.
    void SetUp() override
    {
        FormPlan plan;
        // Indicator 1 weighs 2 and indicator 2 weighs 1; both keep the grade scores 10, 8, 6, 4
        // for A to D.
        plan.indicators = {IndicatorPlan{2}, IndicatorPlan{1}};
        addPlannedForm(db, u"干部表"_s, plan);
        // Sheets of 10 places, with 40 forms issued; the 40 comes back as allNum in the indicator
        // rows.
        eventId = addPlannedEvent(db, u"干部表"_s, {u"张三"_s, u"李四"_s}, 10, 40);
        // Each mark string has one letter per indicator of evaluatee 1, so evaluatee 2 gets no
        // marks at all.
        addBallots(db, eventId, 0, {{1, u"AD"_s}, {1, u"BD"_s}, {2, u"CD"_s}});
        // A fatal failure in SetUp skips the test body, so no build runs after a failed statistics
        // run.
        ASSERT_TRUE(runStatistics(db, eventId, progress).outcome.ok);
    }

    // Turns an evaluatee's running number on the event into its tb_cpdx id, which the
    // single-person build takes.
    int dxid(int ord) { return db.scalar(u"select id from tb_cpdx where cpid=? and ord=?"_s, {eventId, ord}).toInt(); }

    QVariant person(int ord, const QString &column)
    {
        // The column name is pasted into the SQL text. Here ord picks the indicator row, and DXID
        // is always evaluatee 1's.
        return db.scalar(u"select "_s + column + u" from tb_CPS1 where CPID=? and DXID=? and ord=?"_s,
                         {eventId, dxid(1), ord});
    }
};

TEST_P(ResultBuildsTest, SinglePersonPutsTheCategoriesSideBySide)
{
    // Right after the statistics run there are no single-person rows; the build is what creates
    // them.
    EXPECT_FALSE(hasSinglePersonRows(db, eventId, dxid(1)));
    ASSERT_TRUE(buildSinglePerson(db, eventId, dxid(1), progress).ok);
    EXPECT_TRUE(hasSinglePersonRows(db, eventId, dxid(1)));
    EXPECT_EQ(person(1, u"t1"_s).toString(), u"指标1"_s);
    EXPECT_EQ(person(1, u"dxOrd"_s).toInt(), 1);
    // Suffix 0 is all raters, 1 and 2 are the categories, and 01 is the weighted score. Row 1: f0
    // = (10 + 8 + 6) / 3 = 8, f1 = (10 + 8) / 2 = 9, f2 = 6, and f01 = (3 × 9 + 2 × 6) / 5 = 7.8.
    // Row 2 holds three D, so each listed score there is 4.
    const struct
    {
        int ord;
        const char *column;
        double value;
    } cases[] = {
        {1, "I0_A", 1},  {1, "I0_B", 1}, {1, "I0_C", 1}, {1, "I0_D", 0}, {1, "f0", 8},
        {1, "I1_A", 1},  {1, "I1_C", 0}, {1, "f1", 9},   {1, "I2_C", 1}, {1, "f2", 6},
        {1, "f01", 7.8}, {2, "I0_D", 3}, {2, "f0", 4},   {2, "f2", 4},   {2, "f01", 4},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(person(c.ord, QString::fromLatin1(c.column)).toDouble(), c.value) << c.ord << " " << c.column;
    // Rows of categories not in use keep no score rather than a 0 that looks like one.
    EXPECT_TRUE(person(1, u"f3"_s).isNull());

    // A second build updates the rows in place.
    ASSERT_TRUE(buildSinglePerson(db, eventId, dxid(1), progress).ok);
    // Two indicators give two rows; rows added rather than updated would make this 4.
    EXPECT_EQ(db.scalar(u"select count(*) from tb_CPS1 where CPID=?"_s, {eventId}).toInt(), 2);
}

TEST_P(ResultBuildsTest, SinglePersonOfAnEvaluateeWithoutMarksHasNoScores)
{
    ASSERT_TRUE(buildSinglePerson(db, eventId, dxid(2), progress).ok);
    const QVariant f0 = db.scalar(u"select f0 from tb_CPS1 where CPID=? and DXID=? and ord=1"_s, {eventId, dxid(2)});
    EXPECT_TRUE(f0.isNull());
    // An id with no evaluatee behind it makes the build report failure.
    EXPECT_FALSE(buildSinglePerson(db, eventId, dxid(2) + 1000, progress).ok);
}

TEST_P(ResultBuildsTest, SingleIndicatorCountsAndShares)
{
    // Indicator 1, category 0 (all raters); the rows come in evaluatee order.
    const std::vector<CpDetailRow> rows = buildSingleIndicator(db, eventId, 1, 0, progress);
    ASSERT_EQ(rows.size(), 2u);
    const CpDetailRow &first = rows[0];
    EXPECT_EQ(first.CPID, eventId);
    EXPECT_EQ(first.ord, 1);
    EXPECT_EQ(first.text1, u"张三"_s);
    EXPECT_EQ(first.allNum, 40);
    EXPECT_DOUBLE_EQ(first.score, 8);
    EXPECT_EQ(first._as + first.bs + first.cs + first.ds, 3);
    EXPECT_EQ(first.tValidP, 3);
    EXPECT_EQ(first.validP, 3);
    // One A out of three valid marks: 1 / 3 is stored as 33.33, a percentage with two decimals.
    EXPECT_DOUBLE_EQ(first.ap, 33.33);
    EXPECT_DOUBLE_EQ(first.cp, 33.33);
    EXPECT_DOUBLE_EQ(first.dp, 0);
    // No marks: every share is 0, not a division by zero.
    EXPECT_EQ(rows[1].tValidP, 0);
    EXPECT_DOUBLE_EQ(rows[1].ap, 0);

    // Category 5 selects the weighted score: (3 × 9 + 2 × 6) / 5 = 7.8.
    const std::vector<CpDetailRow> weighted = buildSingleIndicator(db, eventId, 1, 5, progress);
    EXPECT_DOUBLE_EQ(weighted.at(0).score, 7.8);
    // Indicator 0 stands for the whole form: its score uses the indicator weights 2 and 1, and it
    // carries no valid-mark count.
    const std::vector<CpDetailRow> overall = buildSingleIndicator(db, eventId, 0, 0, progress);
    EXPECT_DOUBLE_EQ(overall.at(0).score, 6.67); // (2 × 8 + 1 × 4) / 3
    EXPECT_EQ(overall.at(0).tValidP, 0);
    // The form has only two indicators, so indicator 3 yields no rows.
    EXPECT_TRUE(buildSingleIndicator(db, eventId, 3, 0, progress).empty());
}

TEST_P(ResultBuildsTest, ThreeGradeFormShowsNoDColumn)
{
    // Indicator 2 holds D, D, D for evaluatee 1. With four grades offered, ds and tValidP are 3
    // and dp is 100; with three grades the D marks count nowhere.
    const struct
    {
        int optNum1;
        int indicator;
        int ds;
    } cases[] = {{4, 2, 3}, {3, 2, 0}};
    for (const auto &c : cases) {
        // The update has no where clause, so it changes every form, which here is only the one
        // from SetUp.
        db.execute(u"update tb_cpb set optNum1=?"_s, {c.optNum1});
        const std::vector<CpDetailRow> rows = buildSingleIndicator(db, eventId, c.indicator, 0, progress);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0].ds, c.ds) << "optNum1 " << c.optNum1;
        EXPECT_EQ(rows[0].tValidP, c.ds);
        EXPECT_DOUBLE_EQ(rows[0].dp, c.ds ? 100 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ResultBuildsTest, ::testing::ValuesIn(availableEngines()), engineName);
