/*
 * Tests the ballot functions on every engine that availableEngines() reports: saving, loading,
 * deleting, copying and filling ballot lines, and counting votes per person. The fixture builds
 * one event with two posts, 局长 with one seat and 副局长 with two, so each ballot has three lines.
 * Ballots are addressed by page number within the event id, and storedVotes reads the stored rows
 * back as "page:line=name" strings. The helpers typeTen and firstLines seed ten one-name ballots
 * and read back every stored row as page plus name. The last test saves the same ballot from a
 * second connection in a thread and runs on Postgres only.
 */
#include "recommendation/ballot.h"
#include "recommendationfixture.h"

#include <QThread>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;

class BallotTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    // Members initialise in declaration order, so base must come before the db reference, and
    // event before lines, because each initializer uses the member above it.
    TjDatabase base{GetParam()};
    Database &db = base.db();
    // Two posts: 局长 with one seat, 副局长 with two.
    TjEvent event = addTjEvent(db, {QStringLiteral("领导"), QStringLiteral("群众")},
                               {{QStringLiteral("局长"), 1}, {QStringLiteral("副局长"), 2}});
    // One ballot line per seat, so the two posts give 1 + 2 = 3 lines in post order.
    std::vector<BallotLine> lines = ballotLines(loadPosts(db, event.id));

    QStringList ballot(int page) { return loadBallot(db, event.id, page, lines).names; }
    void typeTen()
    {
        for (int page = 1; page <= 10; ++page)
            typeBallot(db, event.id, page, {QStringLiteral("p%1").arg(page)}, 1);
    }
    QStringList firstLines()
    {
        QStringList names;
        QSqlQuery q = db.query(QStringLiteral("select pageOrd, gbName from tb_tjInput where cpid=? order by pageOrd"),
                               {event.id});
        while (q.next())
            names << QStringLiteral("%1%2").arg(q.value(0).toInt()).arg(q.value(1).toString());
        return names;
    }
};

TEST_P(BallotTest, LinesFollowPostsAndSeats)
{
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].zwmc, QStringLiteral("局长"));
    EXPECT_EQ(lines[1].zwmc, QStringLiteral("副局长"));
    // Both seats of 副局长 carry the same post id.
    EXPECT_EQ(lines[2].zwid, lines[1].zwid);
    // A post with 1500 seats still yields no more than kMaxBallotLines lines.
    EXPECT_EQ(ballotLines({{1, QStringLiteral("多"), 1500, 1}}).size(), size_t(kMaxBallotLines));
}

TEST_P(BallotTest, SavingAgainUpdatesByLineAndEmptiedLinesLoseTheirRow)
{
    typeBallot(db, event.id, 4, {QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五")}, 2);
    typeBallot(db, event.id, 4, {QStringLiteral("赵六"), QString(), QStringLiteral("王五")}, 1);
    EXPECT_EQ(storedVotes(db, event.id), (QStringList{QStringLiteral("4:1=赵六"), QStringLiteral("4:3=王五")}));
    const StoredBallot stored = loadBallot(db, event.id, 4, lines);
    EXPECT_EQ(stored.names, (QStringList{QStringLiteral("赵六"), QString(), QStringLiteral("王五")}));
    EXPECT_EQ(stored.category, 1);
    // Two saves of ballot 4 still leave a single page row.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tb_tjPage where cpid=?"), {event.id}).toInt(), 1);

    // All lines emptied: no votes, the page row stays; an unsaved ballot has no category.
    typeBallot(db, event.id, 4, {QString(), QString(), QString()}, 0);
    EXPECT_TRUE(storedVotes(db, event.id).isEmpty());
    // The emptied ballot keeps its page row and category 0, while ballot 5 was never saved and has
    // no category at all.
    EXPECT_EQ(loadBallot(db, event.id, 4, lines).category, 0);
    EXPECT_FALSE(loadBallot(db, event.id, 5, lines).category.has_value());
    // Both counts go by page rows, not votes, so the empty ballot 4 still counts and is the
    // highest in use.
    EXPECT_EQ(ballotCount(db, event.id), 1);
    EXPECT_EQ(highestBallotInUse(db, event.id), 4);
}

TEST_P(BallotTest, AddRefusesAPersonAlreadyOnTheBallotAndFillsTheFirstEmptyLine)
{
    QStringList names{QStringLiteral("张三"), QString(), QString()};
    // A refusal is an Outcome that tests false and carries the message checked next.
    EXPECT_FALSE(addToBallot(names, QStringLiteral("张三")));
    EXPECT_EQ(addToBallot(names, QStringLiteral("张三")).message,
              QStringLiteral("该干部已设置推荐职务，不能重复添加!"));
    EXPECT_TRUE(addToBallot(names, QStringLiteral("李四")));
    EXPECT_TRUE(addToBallot(names, QStringLiteral("王五")));
    // With every line filled the add still reports success but changes nothing.
    EXPECT_TRUE(addToBallot(names, QStringLiteral("赵六"))); // full: nothing changes
    EXPECT_EQ(names, (QStringList{QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五")}));
}

TEST_P(BallotTest, FillByVotesTakesTheMostVotedPerPostAndSkipsThoseAbove)
{
    // 局长: 张三 3, 李四 1. 副局长: 张三 2, 王五 2, 赵六 1.
    typeBallot(db, event.id, 1, {QStringLiteral("张三"), QStringLiteral("张三"), QStringLiteral("王五")}, 1);
    typeBallot(db, event.id, 2, {QStringLiteral("张三"), QStringLiteral("王五"), QStringLiteral("赵六")}, 1);
    typeBallot(db, event.id, 3, {QStringLiteral("张三"), QStringLiteral("张三"), QString()}, 1);
    typeBallot(db, event.id, 4, {QStringLiteral("李四"), QString(), QString()}, 1);

    QStringList names{QString(), QString(), QString()};
    // With every line empty, 局长 takes 张三, who has 3 votes against 李四's 1.
    fillByVotes(db, event.id, lines, names);
    // 副局长's list is 张三 2, 王五 2, 赵六 1 (equal counts in code point order). 张三 already
    // stands above the first seat and is skipped; the walk covers the first two rows only, so
    // the second seat stays as it was.
    EXPECT_EQ(names, (QStringList{QStringLiteral("张三"), QStringLiteral("王五"), QString()}));

    QStringList kept{QString(), QStringLiteral("甲"), QStringLiteral("乙")};
    fillByVotes(db, event.id, lines, kept, 3); // only 张三 has 3 votes for a post
    EXPECT_EQ(kept, (QStringList{QStringLiteral("张三"), QStringLiteral("甲"), QStringLiteral("乙")}));
}

TEST_P(BallotTest, VotedListCountsOverAllPostsMostFirstAndFiltersFewVotes)
{
    typeBallot(db, event.id, 1, {QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五")}, 1);
    typeBallot(db, event.id, 2, {QStringLiteral("李四"), QStringLiteral("张三"), QString()}, 2);
    typeBallot(db, event.id, 3, {QStringLiteral("李四"), QString(), QString()}, 2);
    // Counts over all posts: 李四 is named on ballots 1, 2 and 3 (3), 张三 on 1 and 2 (2), and 王五 on 1
    // (1), listed most first.
    const std::vector<VotedPerson> all = votedList(db, event.id);
    QStringList texts;
    for (const VotedPerson &p : all)
        texts << QStringLiteral("%1%2").arg(p.name).arg(p.votes);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("李四3"), QStringLiteral("张三2"), QStringLiteral("王五1")}));
    // A minimum of 2 drops 王五 and leaves two people.
    EXPECT_EQ(votedList(db, event.id, 2).size(), 2u);
}

TEST_P(BallotTest, DeleteCurrentBallotKeepsTheNumbers)
{
    typeTen();
    // Deleting a single ballot leaves a gap: ballot 4 keeps its number and ballot 3 no longer has
    // a page row.
    deleteBallot(db, event.id, 3);
    EXPECT_EQ(firstLines().size(), 9);
    EXPECT_FALSE(firstLines().contains(QStringLiteral("3p3")));
    EXPECT_TRUE(firstLines().contains(QStringLiteral("4p4")));
    EXPECT_FALSE(loadBallot(db, event.id, 3, lines).category.has_value());
}

TEST_P(BallotTest, DeleteSeveralBallotsMovesTheLaterOnesDown)
{
    // Each case gives a range, the value deleteBallots must return, and the ballots expected to
    // remain after renumbering. Pages 3 to 5 go and 6 to 10 become 3 to 7. A reversed range or one
    // past ballot 10 deletes nothing, and 9 to 20 is clipped to 9 and 10. The returned value
    // equals the remaining count in the first four cases and is 1 when every ballot goes.
    const struct
    {
        int first;
        int last;
        int count;
        QString firstLines;
    } cases[] = {
        {3, 5, 7, QStringLiteral("1p1 2p2 3p6 4p7 5p8 6p9 7p10")},
        {5, 3, 10, QStringLiteral("1p1 2p2 3p3 4p4 5p5 6p6 7p7 8p8 9p9 10p10")},
        {11, 20, 10, QStringLiteral("1p1 2p2 3p3 4p4 5p5 6p6 7p7 8p8 9p9 10p10")},
        {9, 20, 8, QStringLiteral("1p1 2p2 3p3 4p4 5p5 6p6 7p7 8p8")},
        {1, 10, 1, QString()},
    };
    for (const auto &c : cases) {
        // Each case starts from ten fresh ballots, with vote rows and page rows both cleared.
        db.execute(QStringLiteral("delete from tb_tjInput"));
        db.execute(QStringLiteral("delete from tb_tjPage"));
        typeTen();
        EXPECT_EQ(deleteBallots(db, event.id, c.first, c.last), c.count) << c.first << "-" << c.last;
        EXPECT_EQ(firstLines().join(u' '), c.firstLines) << c.first << "-" << c.last;
        const int pages = db.scalar(QStringLiteral("select count(*) from tb_tjPage where cpid=?"), {event.id}).toInt();
        // The page rows must match the remaining ballots one to one, so renumbering moves page
        // rows along with the votes.
        EXPECT_EQ(pages, c.firstLines.isEmpty() ? 0 : int(c.firstLines.count(u' ') + 1)) << c.first << "-" << c.last;
    }
}

TEST_P(BallotTest, CopySavesTheLinesAsEveryBallotOfTheRange)
{
    copyBallot(db, event.id, lines, {QStringLiteral("张三"), QString(), QStringLiteral("李四")}, 2, 3, 5);
    EXPECT_EQ(storedVotes(db, event.id),
              (QStringList{QStringLiteral("3:1=张三"), QStringLiteral("3:3=李四"), QStringLiteral("4:1=张三"),
                           QStringLiteral("4:3=李四"), QStringLiteral("5:1=张三"), QStringLiteral("5:3=李四")}));
    EXPECT_EQ(loadBallot(db, event.id, 5, lines).category, 2);
}

// Two computers save the same ballot number at once: the second save waits for the first and
// then replaces its lines, so every line has one row (the later save's).
TEST_P(BallotTest, TwoConnectionsSavingOneBallotLeaveOneRowPerLine)
{
    // On SQLite a second writer cannot run while the first transaction is open, so the blocking
    // this test needs is only seen on Postgres.
    if (GetParam() != DbEngine::Postgres)
        GTEST_SKIP() << "one writer at a time on SQLite";
    const ConnectionSettings settings = base.scratch().settings();
    {
        // The first save runs inside an open transaction, so the lock it takes is held until the
        // commit below.
        Transaction first(db);
        saveBallot(db, event.id, 7, lines, {QStringLiteral("张三"), QStringLiteral("李四"), QString()}, 1);

        bool saved = false;
        QString error;
        // The thread opens its own connection from the scratch settings. A failed open keeps the
        // error and leaves saved false, and the final check reports that error.
        QThread *other = QThread::create([&] {
            QString openError;
            auto second = Database::open(settings, &openError);
            if (!second) {
                error = openError;
                return;
            }
            saveBallot(*second, event.id, 7, lines, {QStringLiteral("王五"), QString(), QStringLiteral("赵六")}, 2);
            saved = true;
        });
        other->start();
        // Wait until the second save is blocked on the lock the first one holds.
        auto monitor = base.scratch().openAnother();
        int waiting = 0;
        // Polls a third connection up to 200 times at 20 ms, about four seconds, for an advisory
        // lock that is still waiting.
        for (int i = 0; i < 200 && waiting == 0; ++i) {
            QThread::msleep(20);
            waiting =
                monitor
                    ->scalar(QStringLiteral("select count(*) from pg_locks where locktype='advisory' and not granted"))
                    .toInt();
        }
        EXPECT_EQ(waiting, 1);
        // The second save must still be blocked while the first transaction is open.
        EXPECT_FALSE(saved);
        first.commit();
        // The thread is joined before it is deleted, because the object from QThread::create
        // belongs to the caller.
        other->wait();
        delete other;
        EXPECT_TRUE(saved) << error.toStdString();
    }
    EXPECT_EQ(storedVotes(db, event.id), (QStringList{QStringLiteral("7:1=王五"), QStringLiteral("7:3=赵六")}));
    EXPECT_EQ(
        db.scalar(QStringLiteral("select count(*) from tb_tjPage where cpid=? and PageOrd=7"), {event.id}).toInt(), 1);
    EXPECT_EQ(loadBallot(db, event.id, 7, lines).category, 2);
}

// Runs every BallotTest once for each engine, named by engineName.
INSTANTIATE_TEST_SUITE_P(Engines, BallotTest, ::testing::ValuesIn(availableEngines()), engineName);
