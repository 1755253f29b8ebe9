// Votes stay with their post when the posts change: loading and saving go by post and seat,
// seats below the names a ballot holds are refused, and a post leaves only with its votes.
#include "recommendation/ballot.h"
#include "recommendation/ballotsession.h"
#include "recommendation/candidates.h"
#include "recommendation/tally.h"
#include "recommendation/tjevent.h"
#include "recommendationfixture.h"

#include "core/progress.h"

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;

class PostVotesTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    TjDatabase base{GetParam()};
    Database &db = base.db();
    // 局长 with one seat, 副局长 with two.
    TjEvent event =
        addTjEvent(db, {QStringLiteral("领导")}, {{QStringLiteral("局长"), 1}, {QStringLiteral("副局长"), 2}});

    QStringList shown(int page) { return loadBallot(db, event.id, page, ballotLines(loadPosts(db, event.id))).names; }
    // What the window does on any change of ballot: load, then save what it shows.
    void openAndLeave(int page) { typeBallot(db, event.id, page, shown(page), 1); }
    QStringList tally()
    {
        NullProgress progress;
        runTally(db, event.id, progress);
        return storedTally(db, event.id);
    }
    int rows() { return db.scalar(QStringLiteral("select count(*) from tb_tjInput where cpid=?"), {event.id}).toInt(); }
};

TEST_P(PostVotesTest, ASeatAddedToAnEarlierPostLeavesEveryVoteWithItsPost)
{
    typeBallot(db, event.id, 1, {QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五")}, 1);
    typeBallot(db, event.id, 2, {QStringLiteral("张三"), QString(), QStringLiteral("赵六")}, 1);

    ASSERT_TRUE(saveTjEvent(db, event, {{QStringLiteral("局长"), 2}, {QStringLiteral("副局长"), 2}}));
    EXPECT_EQ(shown(1),
              (QStringList{QStringLiteral("张三"), QString(), QStringLiteral("李四"), QStringLiteral("王五")}));
    // The second ballot's 副局长 name stood on the post's second seat; it is the post's only name.
    EXPECT_EQ(shown(2), (QStringList{QStringLiteral("张三"), QString(), QStringLiteral("赵六"), QString()}));
    openAndLeave(1);
    openAndLeave(2);
    // Counted by hand: 局长 张三 2; 副局长 李四 1, 王五 1, 赵六 1.
    EXPECT_EQ(tally(), (QStringList{QStringLiteral("副局长/0/李四=1"), QStringLiteral("副局长/0/王五=1"),
                                    QStringLiteral("副局长/0/赵六=1"), QStringLiteral("副局长/1/李四=1"),
                                    QStringLiteral("副局长/1/王五=1"), QStringLiteral("副局长/1/赵六=1"),
                                    QStringLiteral("局长/0/张三=2"), QStringLiteral("局长/1/张三=2")}));

    // Moving a post up changes no vote either.
    ASSERT_TRUE(saveTjEvent(db, event, {{QStringLiteral("副局长"), 2}, {QStringLiteral("局长"), 2}}));
    EXPECT_EQ(shown(1),
              (QStringList{QStringLiteral("李四"), QStringLiteral("王五"), QStringLiteral("张三"), QString()}));
}

TEST_P(PostVotesTest, StoredRowsOfAnOlderLayoutLoadByTheirOrderWithinThePost)
{
    // Rows written when 局长 had three seats: line numbers 1, 3 for 局长 and 4, 6 for 副局长.
    const std::vector<TjPost> posts = loadPosts(db, event.id);
    ASSERT_TRUE(saveTjEvent(db, event, {{QStringLiteral("局长"), 2}, {QStringLiteral("副局长"), 2}}));
    const QString insert =
        QStringLiteral("insert into tb_tjInput (cpid, pageOrd, LineOrd, gbName, zwid) values (?, 1, ?, ?, ?)");
    db.execute(insert, {event.id, 6, QStringLiteral("丁"), posts[1].id});
    db.execute(insert, {event.id, 3, QStringLiteral("乙"), posts[0].id});
    db.execute(insert, {event.id, 1, QStringLiteral("甲"), posts[0].id});
    db.execute(insert, {event.id, 4, QStringLiteral("丙"), posts[1].id});
    EXPECT_EQ(shown(1),
              (QStringList{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("丁")}));
}

TEST_P(PostVotesTest, SeatsBelowTheNamesOfABallotAreRefused)
{
    // The case tried on paper: 局长 with two seats, a ballot naming both.
    ASSERT_TRUE(saveTjEvent(db, event, {{QStringLiteral("局长"), 2}, {QStringLiteral("副局长"), 2}}));
    typeBallot(db, event.id, 1, {QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五")}, 1);
    typeBallot(db, event.id, 2, {QString(), QStringLiteral("赵六"), QString()}, 1);

    const Outcome refused = saveTjEvent(db, event, {{QStringLiteral("局长"), 1}, {QStringLiteral("副局长"), 2}});
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.message, QStringLiteral("局长：已有选票为该职务填写了2人，职数不能少于2。"));
    EXPECT_EQ(loadPosts(db, event.id)[0].zwCount, 2);
    EXPECT_EQ(shown(1),
              (QStringList{QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五"), QString()}));

    // 副局长 holds at most one name per ballot: one seat is enough, and the name stays.
    ASSERT_TRUE(saveTjEvent(db, event, {{QStringLiteral("局长"), 2}, {QStringLiteral("副局长"), 1}}));
    EXPECT_EQ(shown(1), (QStringList{QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五")}));
    EXPECT_EQ(mostNamesOnABallot(db, event.id, loadPosts(db, event.id)[0].id), 2);
}

TEST_P(PostVotesTest, APostWithVotesGoesOnlyWhenAskedAndTakesItsVotesWithIt)
{
    typeBallot(db, event.id, 1, {QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五")}, 1);
    typeBallot(db, event.id, 2, {QStringLiteral("张三"), QStringLiteral("李四"), QString()}, 1);
    tally();
    // Renaming 副局长 is a new post and a deletion of the old one with its three votes.
    const std::vector<PostRow> renamed{{QStringLiteral("局长"), 1}, {QStringLiteral("副主任"), 2}};
    const PostChanges planned = planPosts(db, event.id, renamed);
    EXPECT_EQ(planned.votesDeleted, 3);
    EXPECT_EQ(planned.removedWithVotes, QStringList{QStringLiteral("副局长（3票）")});
    EXPECT_EQ(planned.kept, 1);
    EXPECT_EQ(planned.added, 1);
    EXPECT_EQ(planned.removed, 1);

    EXPECT_FALSE(saveTjEvent(db, event, renamed));
    EXPECT_EQ(loadPosts(db, event.id)[1].zwmc, QStringLiteral("副局长"));
    // A grid the save refuses asks nothing.
    EXPECT_EQ(planPosts(db, event.id, {{QString(51, QChar(u'长')), 1}}).votesDeleted, 0);
    EXPECT_EQ(rows(), 5);

    PostChanges done;
    ASSERT_TRUE(saveTjEvent(db, event, renamed, true, &done));
    EXPECT_EQ(done.votesDeleted, 3);
    EXPECT_EQ(storedVotes(db, event.id), (QStringList{QStringLiteral("1:1=张三"), QStringLiteral("2:1=张三")}));
    EXPECT_EQ(shown(1), (QStringList{QStringLiteral("张三"), QString(), QString()}));
    // The last tally's rows of the deleted post went with it.
    EXPECT_EQ(storedTally(db, event.id),
              (QStringList{QStringLiteral("局长/0/张三=2"), QStringLiteral("局长/1/张三=2")}));

    // A post without votes goes without asking.
    PostChanges quiet;
    ASSERT_TRUE(saveTjEvent(db, event, {{QStringLiteral("局长"), 1}}, false, &quiet));
    EXPECT_EQ(quiet.removed, 1);
    EXPECT_EQ(quiet.votesDeleted, 0);
}

TEST_P(PostVotesTest, NamesLongerThanTheirColumnsAndTooManySeatsAreRefused)
{
    const QString long51(51, QChar(u'长'));
    const QString long50(50, QChar(u'长'));
    EXPECT_FALSE(saveTjEvent(db, event, {{long51, 1}}));
    EXPECT_TRUE(saveTjEvent(db, event, {{long50, 1}, {QStringLiteral("副局长"), 2}}));
    EXPECT_FALSE(saveTjEvent(db, event, {{QStringLiteral("甲"), 999}, {QStringLiteral("乙"), 2}}));
    EXPECT_TRUE(saveTjEvent(db, event, {{QStringLiteral("甲"), 999}, {QStringLiteral("乙"), 1}}));
    TjEvent longCategory = event;
    longCategory.tbrlb[5] = long51;
    EXPECT_FALSE(saveTjEvent(db, longCategory, {{QStringLiteral("甲"), 1}}));

    const std::vector<BallotLine> lines = ballotLines(loadPosts(db, event.id));
    const Outcome ballot = saveBallot(db, event.id, 1, lines, {QString(), long51}, 0);
    EXPECT_EQ(ballot.message, QStringLiteral("第2行的姓名不能超过50个字符。"));
    EXPECT_TRUE(saveBallot(db, event.id, 1, lines, {long50}, 0));
    EXPECT_FALSE(saveCandidates(db, event.id, {{QStringLiteral("甲"), QString()}, {long51, QString()}}));
    EXPECT_FALSE(appendCandidate(db, event.id, long51));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tb_tjdx where cpid=?"), {event.id}).toInt(), 0);
}

TEST_P(PostVotesTest, DeletingSeveralBallotsStoresTheShownBallotFirst)
{
    for (int page = 1; page <= 4; ++page)
        typeBallot(db, event.id, page, {QStringLiteral("p%1").arg(page)}, 1);
    BallotSession session(db, event.id);
    const StoredBallot first = session.open();
    StoredBallot shown;
    ASSERT_TRUE(session.moveTo(5, first.names, 1, &shown)); // ballot 1 saved unchanged
    // Ballot 5 is typed but not saved yet when ballots 2-3 are deleted: it moves down to 3.
    ASSERT_TRUE(session.deleteRange({QStringLiteral("新"), QString(), QStringLiteral("五")}, 1, 2, 3, &shown));
    EXPECT_EQ(storedVotes(db, event.id), (QStringList{QStringLiteral("1:1=p1"), QStringLiteral("2:1=p4"),
                                                      QStringLiteral("3:1=新"), QStringLiteral("3:3=五")}));
    EXPECT_EQ(session.total(), 3);
    EXPECT_EQ(session.loaded(), 3);
    EXPECT_EQ(shown.names, (QStringList{QStringLiteral("新"), QString(), QStringLiteral("五")}));
}

TEST_P(PostVotesTest, BallotsWithVotesCountOnlyBallotsNamingSomeone)
{
    typeBallot(db, event.id, 1, {QStringLiteral("张三")}, 1);
    typeBallot(db, event.id, 2, {}, 1);
    typeBallot(db, event.id, 3, {QString(), QStringLiteral("李四"), QStringLiteral("王五")}, 0);
    EXPECT_EQ(ballotsWithVotes(db, event.id), 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, PostVotesTest, ::testing::ValuesIn(availableEngines()), engineName);
