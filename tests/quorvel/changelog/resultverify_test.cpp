/*
 * Checks verifyEvent, which recounts an event's results from its ballots and compares them with
 * the stored rows. A fresh count passes. Counts or scores edited by hand are reported with
 * evaluatee, category, column, stored and recounted values, including the weighted and overall
 * scores. An unknown event cannot be checked, and a recommendation tally is recounted too,
 * including names that no stored row holds.
 */
#include "changelog/verify/resultverify.h"
#include "core/progress.h"
#include "recommendation/ballot.h"
#include "recommendation/tally.h"
#include "recommendation/tjevent.h"
#include "statistics/statisticsrun.h"
#include "statisticsfixture.h"

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

class ResultVerifyTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    EventDatabase base{GetParam()};
    Database &db = base.db();
    NullProgress progress;

    // One evaluatee, one indicator scoring 10, 8, 6, 4; ballots A, A, B and one unmarked, all of
    // category 1 ("领导", weight 3; "群众" has none).
    int countedEvent()
    {
        // Uses EXPECT, not ASSERT, because gtest's ASSERT macros can only return from functions
        // that return void.
        addPlannedForm(db, u"干部表"_s, FormPlan{});
        const int event = addPlannedEvent(db, u"干部表"_s, {u"张三"_s}, 10);
        addBallots(db, event, 0, {{1, u"A"_s}, {1, u"A"_s}, {1, u"B"_s}, {1, u"#"_s}});
        EXPECT_TRUE(runStatistics(db, event, progress).outcome.ok);
        return event;
    }
};

TEST_P(ResultVerifyTest, StoredResultsThatFollowFromTheBallotsPass)
{
    const int event = countedEvent();
    const VerifyResult result = verifyEvent(db, event);
    ASSERT_TRUE(result.outcome.ok);
    const VerifyReport &report = result.report;
    EXPECT_TRUE(report.passed());
    // The unmarked ballot is among the four checked, though the score divides by three.
    EXPECT_EQ(report.ballots, 4);
    EXPECT_EQ(report.rows, 6);
    EXPECT_FALSE(report.stale);
    EXPECT_TRUE(report.differences.empty());
    EXPECT_EQ(verifyReportLines(report).value(0),
              u"verified: 4 ballots, 6 result rows, log intact (head %1)"_s.arg(report.chain.head));
}

TEST_P(ResultVerifyTest, AResultChangedByHandIsReportedWithItsPlace)
{
    const int event = countedEvent();
    const int dxid = db.scalar(u"select id from tb_cpdx where cpid=?"_s, {event}).toInt();
    // By hand: 28 / 3 rounds to 9.33 and two ballots gave A.
    db.execute(u"update tb_CPS set f1=9.5, I1_1=3 where CPID=? and tbr=0"_s, {event});
    const VerifyReport report = verifyEvent(db, event).report;
    EXPECT_FALSE(report.passed());
    // The count column I1_1 is reported before the score f1. Counts are shown as whole numbers and
    // scores with two decimals.
    ASSERT_EQ(report.differences.size(), 2u);
    const VerifyDifference &count = report.differences[0];
    EXPECT_EQ(count.dxid, dxid);
    EXPECT_EQ(count.name, u"张三"_s);
    EXPECT_EQ(count.tbr, 0);
    EXPECT_EQ(count.column, u"I1_1"_s);
    EXPECT_EQ(count.stored, u"3"_s);
    EXPECT_EQ(count.recounted, u"2"_s);
    const VerifyDifference &score = report.differences[1];
    EXPECT_EQ(score.column, u"f1"_s);
    EXPECT_EQ(score.stored, u"9.50"_s);
    EXPECT_EQ(score.recounted, u"9.33"_s);
    EXPECT_TRUE(
        verifyReportLines(report).contains(u"张三 (dxid %1), tbr 0, f1: stored 9.50, recounted 9.33"_s.arg(dxid)));
}

TEST_P(ResultVerifyTest, TheWeightedAndOverallScoresAreRecountedToo)
{
    const int event = countedEvent();
    // Only category 1 has ballots: the weighted score is its score 9.33, and so is every f0.
    db.execute(u"update tb_CPS set f1=7.8, f0=7.8 where CPID=? and tbr=5"_s, {event});
    const VerifyReport report = verifyEvent(db, event).report;
    ASSERT_EQ(report.differences.size(), 2u);
    EXPECT_EQ(report.differences[0].tbr, 5);
    EXPECT_EQ(report.differences[0].recounted, u"9.33"_s);
    EXPECT_EQ(report.differences[1].column, u"f0"_s);
    EXPECT_EQ(report.differences[1].recounted, u"9.33"_s);
}

TEST_P(ResultVerifyTest, NoSuchEventCannotBeChecked)
{
    // 4711 names no event, so there is nothing to recount.
    EXPECT_FALSE(verifyEvent(db, 4711).outcome.ok);
}

// Ballot 1 (category 1): 张三, 李四; ballot 2 (category 2): 张三. One post "副局长" of two seats.
TEST_P(ResultVerifyTest, ARecommendationTallyIsRecounted)
{
    TjEvent event = TjEvent::fresh();
    event.cpmc = u"推荐"_s;
    saveTjEvent(db, event, {{u"副局长"_s, 2}});
    const std::vector<BallotLine> lines = ballotLines(loadPosts(db, event.id));
    saveBallot(db, event.id, 1, lines, {u"张三"_s, u"李四"_s}, 1);
    saveBallot(db, event.id, 2, lines, {u"张三"_s, QString()}, 2);
    EXPECT_EQ(runTally(db, event.id, progress), 5); // 张三 2, 1, 1; 李四 1, 1
    VerifyReport report = verifyEvent(db, event.id).report;
    // A recommendation event is recognised and recounted from its tally rather than from
    // evaluation results.
    EXPECT_TRUE(report.recommendation);
    EXPECT_TRUE(report.passed());
    EXPECT_EQ(report.rows, 5);
    EXPECT_EQ(report.ballots, 2);
    EXPECT_FALSE(report.stale);

    // A hand-edited count, followed by a ballot saved after the tally that adds 王五, gives a report
    // that is both stale and different.
    db.execute(u"update tb_tjdptj set dps=3 where cpid=? and gbName=? and tbrlb=0"_s, {event.id, u"张三"_s});
    saveBallot(db, event.id, 2, lines, {u"张三"_s, u"王五"_s}, 2);
    report = verifyEvent(db, event.id).report;
    EXPECT_TRUE(report.stale);
    ASSERT_EQ(report.differences.size(), 3u);
    // Searches in any order, since the order of these three differences is not asserted.
    const auto has = [&report](const QString &name, int tbrlb, const QString &stored, const QString &recounted) {
        for (const VerifyDifference &d : report.differences) {
            if (d.name == name && d.tbr == tbrlb && d.column == u"副局长"_s && d.stored == stored
                && d.recounted == recounted)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(has(u"张三"_s, 0, u"3"_s, u"2"_s));
    // 王五 has no stored row in categories 0 or 2, which shows as (空) against a recounted 1.
    EXPECT_TRUE(has(u"王五"_s, 0, u"(空)"_s, u"1"_s));
    EXPECT_TRUE(has(u"王五"_s, 2, u"(空)"_s, u"1"_s));
}

// Runs each parameterised test once per available engine, with test names taken from engineName.
INSTANTIATE_TEST_SUITE_P(Engines, ResultVerifyTest, ::testing::ValuesIn(availableEngines()), engineName);
