#include "core/progress.h"
#include "database/dberror.h"
#include "recommendation/tally.h"
#include "recommendationfixture.h"

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;

class TallyTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    TjDatabase base{GetParam()};
    Database &db = base.db();
    NullProgress progress;

    static QStringList sorted(QStringList list)
    {
        list.sort();
        return list;
    }
};

// Category names with a gap: the ballot's stored number is the number of its name (3 for
// 群众), and the empty second category counts no ballot.
TEST_P(TallyTest, CountsPerPostAndCategoryWithAGapInTheNames)
{
    const TjEvent event = addTjEvent(db, {QStringLiteral("领导"), QString(), QStringLiteral("群众")},
                                     {{QStringLiteral("局长"), 1}, {QStringLiteral("副局长"), 2}});
    const QString oneil = QStringLiteral("O'Neil");
    typeBallot(db, event.id, 1, {QStringLiteral("张三"), QStringLiteral("李四"), oneil}, 1);
    typeBallot(db, event.id, 2, {QStringLiteral("张三"), oneil, QStringLiteral("李四")}, 3);
    typeBallot(db, event.id, 3, {QStringLiteral("李四"), QStringLiteral("张三'"), QString()}, 0);
    typeBallot(db, event.id, 4, {QString(), QString(), QString()}, 1); // empty ballot
    typeBallot(db, event.id, 5, {QStringLiteral("张三"), QStringLiteral("李四"), QString()}, 3);
    // A vote for a post that no longer exists is not counted.
    db.execute(
        QStringLiteral("insert into tb_tjInput (cpid, pageOrd, LineOrd, gbName, zwid) values (?, 6, 1, '张三', 99999)"),
        {event.id});

    EXPECT_EQ(runTally(db, event.id, progress), 11);
    EXPECT_EQ(storedTally(db, event.id),
              sorted({QStringLiteral("局长/0/张三=3"), QStringLiteral("局长/0/李四=1"), QStringLiteral("局长/1/张三=1"),
                      QStringLiteral("局长/3/张三=2"), QStringLiteral("副局长/0/李四=3"),
                      QStringLiteral("副局长/0/O'Neil=2"), QStringLiteral("副局长/0/张三'=1"),
                      QStringLiteral("副局长/1/李四=1"), QStringLiteral("副局长/1/O'Neil=1"),
                      QStringLiteral("副局长/3/O'Neil=1"), QStringLiteral("副局长/3/李四=2")}));

    // A second run replaces the first.
    typeBallot(db, event.id, 3, {QString(), QString(), QString()}, 0);
    EXPECT_EQ(runTally(db, event.id, progress), 9);
    EXPECT_FALSE(storedTally(db, event.id).contains(QStringLiteral("副局长/0/张三'=1")));
}

TEST_P(TallyTest, WithoutCategoryNamesOnlyTotalsAreStored)
{
    const TjEvent event = addTjEvent(db, {}, {{QStringLiteral("局长"), 1}});
    typeBallot(db, event.id, 1, {QStringLiteral("张三")}, 0);
    typeBallot(db, event.id, 2, {QStringLiteral("张三")}, 2);
    runTally(db, event.id, progress);
    EXPECT_EQ(storedTally(db, event.id), QStringList{QStringLiteral("局长/0/张三=2")});
}

TEST_P(TallyTest, AFailingInsertLeavesThePreviousTally)
{
    const TjEvent event = addTjEvent(db, {QStringLiteral("领导")}, {{QStringLiteral("局长"), 1}});
    typeBallot(db, event.id, 1, {QStringLiteral("张三")}, 1);
    runTally(db, event.id, progress);
    const QStringList before = storedTally(db, event.id);
    ASSERT_EQ(before.size(), 2);

    if (GetParam() == DbEngine::Sqlite) {
        db.execute(QStringLiteral("create trigger refuse before insert on tb_tjdptj when new.gbName='坏'"
                                  " begin select raise(abort, 'refused'); end"));
    } else {
        db.execute(QStringLiteral("create function refuse() returns trigger language plpgsql as $$ begin"
                                  " if new.gbname = '坏' then raise exception 'refused'; end if; return new; end $$"));
        db.execute(
            QStringLiteral("create trigger refuse before insert on tb_tjdptj for each row execute function refuse()"));
    }
    typeBallot(db, event.id, 2, {QStringLiteral("坏")}, 1);
    EXPECT_THROW(runTally(db, event.id, progress), DbError);
    EXPECT_EQ(storedTally(db, event.id), before);
}

// A ballot with two page rows (stored by two computers) counts once for each category they
// name and once in the total; a ballot without any page row counts in the total only.
TEST_P(TallyTest, ABallotCountsForEveryCategoryItsPageRowsName)
{
    const TjEvent event =
        addTjEvent(db, {QStringLiteral("领导"), QStringLiteral("群众")}, {{QStringLiteral("局长"), 1}});
    typeBallot(db, event.id, 1, {QStringLiteral("张三")}, 1);
    db.execute(QStringLiteral("insert into tb_tjPage (cpid, PageOrd, pageTbr) values (?, 1, 2), (?, 1, 1)"),
               {event.id, event.id});
    const int post = loadPosts(db, event.id).front().id;
    db.execute(QStringLiteral("insert into tb_tjInput (cpid, pageOrd, LineOrd, gbName, zwmc, zwid) "
                              "values (?, 2, 1, '张三', '局长', ?)"),
               {event.id, post});
    EXPECT_EQ(runTally(db, event.id, progress), 3);
    EXPECT_EQ(storedTally(db, event.id), sorted({QStringLiteral("局长/0/张三=2"), QStringLiteral("局长/1/张三=1"),
                                                 QStringLiteral("局长/2/张三=1")}));
}

// 120 ballots of 3 posts × 2 seats over 90 names: more counted rows than one write takes at a
// time. Ballot p names person p % 90 and person (p + 1) % 90 on every post; odd ballots are
// category 1, even ones category 2. Person k is named on the ballots p ≡ k and p ≡ k − 1
// (mod 90), p in 1..120: person 5 on ballots 4, 5, 94 and 95 (two odd, two even), person 50 on
// ballots 49 and 50. Every person is named on an odd and on an even ballot.
TEST_P(TallyTest, ManyNamesAreCountedPerPostAndCategory)
{
    const TjEvent event = addTjEvent(db, {QStringLiteral("领导"), QStringLiteral("群众")},
                                     {{QStringLiteral("甲"), 2}, {QStringLiteral("乙"), 2}, {QStringLiteral("丙"), 2}});
    for (int p = 1; p <= 120; ++p) {
        QStringList names;
        for (int post = 0; post < 3; ++post)
            names << QStringLiteral("人%1").arg(p % 90) << QStringLiteral("人%1").arg((p + 1) % 90);
        typeBallot(db, event.id, p, names, p % 2 ? 1 : 2);
    }
    const int written = runTally(db, event.id, progress);
    const QStringList counted = storedTally(db, event.id);
    for (const QString &post : {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")}) {
        EXPECT_TRUE(counted.contains(post + QStringLiteral("/0/人5=4")));
        EXPECT_TRUE(counted.contains(post + QStringLiteral("/1/人5=2")));
        EXPECT_TRUE(counted.contains(post + QStringLiteral("/2/人5=2")));
        EXPECT_TRUE(counted.contains(post + QStringLiteral("/0/人50=2")));
        EXPECT_TRUE(counted.contains(post + QStringLiteral("/1/人50=1")));
        EXPECT_TRUE(counted.contains(post + QStringLiteral("/2/人50=1")));
    }
    // 90 persons × 3 categories (all, 1, 2) × 3 posts.
    EXPECT_EQ(counted.size(), 90 * 3 * 3);
    EXPECT_EQ(written, 90 * 3 * 3);
}

INSTANTIATE_TEST_SUITE_P(Engines, TallyTest, ::testing::ValuesIn(availableEngines()), engineName);
