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

INSTANTIATE_TEST_SUITE_P(Engines, TallyTest, ::testing::ValuesIn(availableEngines()), engineName);
