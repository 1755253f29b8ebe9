// Setting an event up from text: post lists, candidate lists and typed ballots.
#include "recommendation/ballot.h"
#include "recommendation/candidates.h"
#include "recommendation/voteimport.h"
#include "recommendationfixture.h"

#include <QThread>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;

TEST(PostList, ReadsNameTabSeatsAndNamesTheBadLine)
{
    std::vector<PostRow> posts;
    ASSERT_TRUE(parsePostList({QStringLiteral("局长\t1"), QString(), QStringLiteral(" 副局长 \t 3 ")}, &posts));
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[1].zwmc, QStringLiteral("副局长"));
    EXPECT_EQ(posts[1].zwCount, 3);

    const struct
    {
        QStringList lines;
        QString message;
    } refused[] = {
        {{QStringLiteral("局长\t1"), QStringLiteral("副局长")}, QStringLiteral("第2行的职数应为1至999的整数")},
        {{QStringLiteral("局长\t0")}, QStringLiteral("第1行的职数应为1至999的整数")},
        {{QStringLiteral("局长\t1000")}, QStringLiteral("第1行的职数应为1至999的整数")},
        {{QStringLiteral("局长\t2.5")}, QStringLiteral("第1行的职数应为1至999的整数")},
        {{QStringLiteral("\t2")}, QStringLiteral("第1行没有职务名称。")},
        {{QStringLiteral("局长\t1"), QString(), QStringLiteral("局长\t2")},
         QStringLiteral("第3行的职务“局长”已在第1行列出。")},
        {{QString(51, QChar(u'长')) + QStringLiteral("\t1")}, QStringLiteral("第1行的职务名称不能超过50个字符。")},
        // A name holding a place marker stays as it is in the message.
        {{QStringLiteral("局%3长\t1"), QStringLiteral("局%3长\t2")},
         QStringLiteral("第2行的职务“局%3长”已在第1行列出。")},
    };
    // Only the start of each message is compared. The place-marker case shows the post name is put
    // into the message as it is, so %3 survives in the text.
    for (const auto &c : refused) {
        const Outcome outcome = parsePostList(c.lines, &posts);
        EXPECT_FALSE(outcome) << c.lines.join(u'|').toStdString();
        EXPECT_TRUE(outcome.message.startsWith(c.message)) << outcome.message.toStdString();
    }
}

// For each engine the fixture builds one event with categories 领导 and 群众 and three ballot lines.
// candidates() shows each candidate as name/post and pages() each page as PageOrd:pageTbr, for
// comparing with what imports store.
class VoteImportTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    TjDatabase base{GetParam()};
    Database &db = base.db();
    // Lines: 1 局长, 2-3 副局长.
    TjEvent event = addTjEvent(db, {QStringLiteral("领导"), QStringLiteral("群众")},
                               {{QStringLiteral("局长"), 1}, {QStringLiteral("副局长"), 2}});
    QStringList candidates()
    {
        QStringList names;
        for (const Candidate &c : loadCandidates(db, event.id))
            names << c.dxName + (c.dxXrz.isEmpty() ? QString() : u'/' + c.dxXrz);
        return names;
    }
    QStringList pages()
    {
        QStringList list;
        QSqlQuery q = db.query(QStringLiteral("select PageOrd, pageTbr from tb_tjPage where cpid=? order by PageOrd"),
                               {event.id});
        while (q.next())
            list << QStringLiteral("%1:%2").arg(q.value(0).toInt()).arg(q.value(1).toInt());
        return list;
    }
};

TEST_P(VoteImportTest, BallotsFillTheLinesInOrderAfterTheHighestNumber)
{
    ASSERT_TRUE(saveCandidates(db, event.id, {{QStringLiteral("张三"), QStringLiteral("科长")}}));
    typeBallot(db, event.id, 1, {QStringLiteral("张三")}, 1);
    typeBallot(db, event.id, 2, {}, 1); // a blank ballot keeps its number in use

    const VoteImport result = importVotes(
        db, event.id,
        {QStringLiteral("张三,李四、王五"), QString(), QStringLiteral("李四\t\t赵六"), QStringLiteral("张三，李四，")},
        2);
    ASSERT_TRUE(result.outcome) << result.outcome.message.toStdString();
    EXPECT_EQ(result.stored, 3);
    EXPECT_EQ(result.first, 3);
    EXPECT_EQ(result.last, 5);
    EXPECT_EQ(storedVotes(db, event.id),
              (QStringList{QStringLiteral("1:1=张三"), QStringLiteral("3:1=张三"), QStringLiteral("3:2=李四"),
                           QStringLiteral("3:3=王五"), QStringLiteral("4:1=李四"), QStringLiteral("4:3=赵六"),
                           QStringLiteral("5:1=张三"), QStringLiteral("5:2=李四")}));
    EXPECT_EQ(pages(), (QStringList{QStringLiteral("1:1"), QStringLiteral("2:1"), QStringLiteral("3:2"),
                                    QStringLiteral("4:2"), QStringLiteral("5:2")}));
    // Votes per person counted by hand: 张三 3, 李四 3, 王五 1, 赵六 1.
    QStringList voted;
    // 张三 is on ballots 1, 3 and 5 and 李四 on 3, 4 and 5, so votedList counts typed and imported
    // ballots alike.
    for (const VotedPerson &p : votedList(db, event.id))
        voted << QStringLiteral("%1%2").arg(p.name).arg(p.votes);
    EXPECT_EQ(voted, (QStringList{QStringLiteral("张三3"), QStringLiteral("李四3"), QStringLiteral("王五1"),
                                  QStringLiteral("赵六1")}));
    // 张三 was already a candidate with post 科长 and is kept. The other three names are appended in
    // the order first seen, which gives candidatesAdded 3.
    EXPECT_EQ(candidates(), (QStringList{QStringLiteral("张三/科长"), QStringLiteral("李四"), QStringLiteral("王五"),
                                         QStringLiteral("赵六")}));
    EXPECT_EQ(result.candidatesAdded, 3);
}

// Each of these refuses the whole file: four names for a three-line ballot, a name twice on one
// ballot, and a 51-character name. Nothing is stored, not even from a good line before the bad
// one.
TEST_P(VoteImportTest, ABadLineRefusesTheWholeFileNamingTheLine)
{
    const struct
    {
        QStringList lines;
        QString message;
    } cases[] = {
        {{QStringLiteral("甲"), QStringLiteral("甲,乙,丙,丁")}, QStringLiteral("第2行有4项，而每张选票只有3行。")},
        {{QStringLiteral("甲,乙,甲")}, QStringLiteral("第1行的“甲”在一张选票上出现了两次。")},
        {{QString(), QStringLiteral("甲,") + QString(51, QChar(u'长'))}, QStringLiteral("第2行的姓名")},
    };
    for (const auto &c : cases) {
        const VoteImport result = importVotes(db, event.id, c.lines, 0);
        EXPECT_FALSE(result.outcome);
        EXPECT_TRUE(result.outcome.message.startsWith(c.message)) << result.outcome.message.toStdString();
    }
    EXPECT_TRUE(storedVotes(db, event.id).isEmpty());
    EXPECT_TRUE(pages().isEmpty());
    EXPECT_TRUE(candidates().isEmpty());

    // Numbers beyond 999 are refused before anything is stored.
    typeBallot(db, event.id, 998, {QStringLiteral("甲")}, 0);
    // With ballot 998 present, two more ballots would need 999 and 1000. 1000 is past 999, so the
    // import is refused and only 998 remains.
    EXPECT_FALSE(importVotes(db, event.id, {QStringLiteral("乙"), QStringLiteral("丙")}, 0).outcome);
    EXPECT_EQ(storedVotes(db, event.id), QStringList{QStringLiteral("998:1=甲")});
}

TEST_P(VoteImportTest, CandidatesAlreadyListedAreSkipped)
{
    // Of the five lines, 李四 with 科长 and the trimmed 王五 are added. 张三, already listed, and the
    // second 李四, added earlier in this same call, are skipped, and the blank line counts as
    // neither. The new rows continue Ord after 张三 and end at 3.
    ASSERT_TRUE(saveCandidates(db, event.id, {{QStringLiteral("张三"), QString()}}));
    int added = 0;
    int skipped = 0;
    ASSERT_TRUE(addCandidates(db, event.id,
                              parseCandidateList({QStringLiteral("李四\t科长"), QString(), QStringLiteral("张三\t处长"),
                                                  QStringLiteral(" 王五 "), QStringLiteral("李四")}),
                              &added, &skipped));
    EXPECT_EQ(added, 2);
    EXPECT_EQ(skipped, 2);
    EXPECT_EQ(candidates(), (QStringList{QStringLiteral("张三"), QStringLiteral("李四/科长"), QStringLiteral("王五")}));
    const int lastOrd = db.scalar(QStringLiteral("select max(Ord) from tb_tjdx where cpid=?"), {event.id}).toInt();
    EXPECT_EQ(lastOrd, 3);
}

// Another computer saving a ballot holds the event's lock: the import waits for it and numbers
// its ballots after the one just saved, so no two ballots share a number.
TEST_P(VoteImportTest, AnImportWaitsForABallotBeingSavedAndNumbersAfterIt)
{
    // The test needs concurrent writers. One connection holds an open transaction saving ballot 1,
    // a thread imports on a third connection, and a monitor connection polls pg_locks for an
    // advisory lock not yet granted.
    if (GetParam() != DbEngine::Postgres)
        GTEST_SKIP() << "one writer at a time on SQLite";
    auto other = base.scratch().openAnother();
    VoteImport result;
    {
        Transaction saving(*other);
        ASSERT_TRUE(
            saveBallot(*other, event.id, 1, ballotLines(loadPosts(*other, event.id)), {QStringLiteral("甲")}, 1));
        // The thread writes result by reference. result is read only after import->wait(), which
        // orders the write before the read.
        QThread *import = QThread::create([&] {
            QString error;
            auto third = Database::open(base.scratch().settings(), &error);
            if (third)
                result = importVotes(*third, event.id, {QStringLiteral("乙"), QStringLiteral("丙")}, 2);
        });
        import->start();
        auto monitor = base.scratch().openAnother();
        int waiting = 0;
        // Polls up to 200 times at 20 ms, about 4 s in all, and stops as soon as a waiter shows
        // up.
        for (int i = 0; i < 200 && waiting == 0; ++i) {
            QThread::msleep(20);
            waiting =
                monitor
                    ->scalar(QStringLiteral("select count(*) from pg_locks where locktype='advisory' and not granted"))
                    .toInt();
        }
        // Exactly one waiter is expected: the import, blocked behind the saving transaction.
        EXPECT_EQ(waiting, 1);
        // Committing releases the lock. The import then sees ballot 1 and numbers its ballots from
        // 2.
        saving.commit();
        import->wait();
        delete import;
    }
    ASSERT_TRUE(result.outcome) << result.outcome.message.toStdString();
    EXPECT_EQ(result.first, 2);
    EXPECT_EQ(storedVotes(db, event.id),
              (QStringList{QStringLiteral("1:1=甲"), QStringLiteral("2:1=乙"), QStringLiteral("3:1=丙")}));
}

INSTANTIATE_TEST_SUITE_P(Engines, VoteImportTest, ::testing::ValuesIn(availableEngines()), engineName);
