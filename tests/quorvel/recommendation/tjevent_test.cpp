/*
 * Exercises how recommendation events are kept: saving an event with its post grid and loading it
 * back, the derived category count, deleting an event with its dependent rows, listing events by
 * year and recency, and storing its candidate list. In tb_cp a recommendation event is told apart
 * from an evaluation event by khmethod 21. Several tests insert a khmethod 1 row to show that
 * loading, deleting and listing pass it by. Each engine gets its own database.
 */
#include "recommendation/candidates.h"
#include "recommendation/tjevent.h"
#include "recommendation/tjeventlist.h"
#include "recommendationfixture.h"

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;

class TjEventTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    TjDatabase base{GetParam()};
    Database &db = base.db();

    // Renders each post as ord:name x seats, so a whole post grid compares as one list.
    QStringList posts(int eventId)
    {
        QStringList texts;
        for (const TjPost &p : loadPosts(db, eventId))
            texts << QStringLiteral("%1:%2x%3").arg(p.ord).arg(p.zwmc).arg(p.zwCount);
        return texts;
    }
};

// The first save gives the fresh event its id. The second save, with the same object, updates that
// row, so tb_cp still holds one event.
TEST_P(TjEventTest, NewEventSavedTwiceIsOneEventOfTheRecommendationKind)
{
    TjEvent event = TjEvent::fresh();
    event.cpmc = QStringLiteral("换届推荐");
    saveTjEvent(db, event, {{QStringLiteral("局长"), 1}});
    const int id = event.id;
    ASSERT_GT(id, 0);
    event.cpmc = QStringLiteral("换届推荐（改）");
    event.outP = 40;
    saveTjEvent(db, event, {{QStringLiteral("局长"), 1}});
    EXPECT_EQ(event.id, id);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tb_cp")).toInt(), 1);
    const std::optional<TjEvent> loaded = loadTjEvent(db, id);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->cpmc, QStringLiteral("换届推荐（改）"));
    EXPECT_EQ(loaded->outP, 40);
    // tbrlb was never set in this test, yet the loaded event carries these two category names.
    EXPECT_EQ(loaded->tbrlb[0], QStringLiteral("区（市县）领导干部"));
    EXPECT_EQ(loaded->tbrlb[1], QStringLiteral("中层及其他"));
    // khmethod 21 marks a tb_cp row as a recommendation event, and the khmethod 1 row below is
    // refused by loadTjEvent.
    EXPECT_EQ(db.scalar(QStringLiteral("select khmethod from tb_cp where id=?"), {id}).toInt(), 21);

    // An evaluation event is not a recommendation event.
    db.execute(QStringLiteral("insert into tb_cp (cpmc, khmethod) values ('测评', 1)"));
    const int other = db.scalar(QStringLiteral("select id from tb_cp where khmethod=1")).toInt();
    EXPECT_FALSE(loadTjEvent(db, other));
}

TEST_P(TjEventTest, PostsKeepTheirIdsByNameAndTheirGridRowAsPosition)
{
    // Position is the grid row counted from 1. The unnamed second row is not stored but still
    // takes position 2, so 副局长 sits at 3.
    TjEvent event = addTjEvent(db, {QStringLiteral("甲")},
                               {{QStringLiteral("局长"), 1}, {QString(), 1}, {QStringLiteral("副局长"), 2}});
    EXPECT_EQ(posts(event.id), (QStringList{QStringLiteral("1:局长x1"), QStringLiteral("3:副局长x2")}));
    const std::vector<TjPost> before = loadPosts(db, event.id);

    // Seats changed, one renamed, one name twice (the later row wins).
    saveTjEvent(db, event, {{QStringLiteral("副局长"), 3}, {QStringLiteral("主任"), 1}, {QStringLiteral("副局长"), 4}});
    const std::vector<TjPost> after = loadPosts(db, event.id);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(posts(event.id), (QStringList{QStringLiteral("2:主任x1"), QStringLiteral("3:副局长x4")}));
    EXPECT_EQ(after[1].id, before[1].id); // 副局长 kept its id
    EXPECT_NE(after[0].id, before[0].id); // 局长 went, 主任 is new
}

// The count is the position of the last named category, so unnamed slots before it still count. In
// the six-slot case only the sixth is named, and the count is 6.
TEST_P(TjEventTest, CategoryCountIsTheHighestNamedCategory)
{
    const struct
    {
        QStringList names;
        int count;
    } cases[] = {
        {{}, 0},
        {{QStringLiteral("甲")}, 1},
        {{QStringLiteral("甲"), QString(), QStringLiteral("丙")}, 3},
        {{QString(), QString(), QString(), QString(), QString(), QStringLiteral("己")}, 6},
    };
    for (const auto &c : cases) {
        TjEvent event;
        for (int k = 0; k < c.names.size(); ++k)
            event.tbrlb[k] = c.names[k];
        EXPECT_EQ(event.categoryCount(), c.count) << c.names.join(u',').toStdString();
    }
}

TEST_P(TjEventTest, DeleteRemovesTheEventWithEverythingOfItAndOnlyRecommendations)
{
    const TjEvent gone = addTjEvent(db, {QStringLiteral("甲")}, {{QStringLiteral("局长"), 1}});
    const TjEvent kept = addTjEvent(db, {QStringLiteral("甲")}, {{QStringLiteral("局长"), 1}});
    // Each event gets one row in every dependent table, with the tb_tjdptj row written by hand.
    // The counts below are therefore 0 for the deleted event and 1 for the kept one.
    for (const TjEvent &e : {gone, kept}) {
        saveCandidates(db, e.id, {{QStringLiteral("张三"), QStringLiteral("科长")}});
        typeBallot(db, e.id, 1, {QStringLiteral("张三")}, 1);
        db.execute(QStringLiteral("insert into tb_tjdptj (cpid, gbName, zwid, tbrlb, dps) values (?, '张三', 1, 0, 1)"),
                   {e.id});
    }
    deleteTjEvent(db, gone.id);
    for (const char *table : {"tb_cp", "tb_tjdx", "tb_tjzw", "tb_tjInput", "tb_tjPage", "tb_tjdptj"}) {
        // tb_cp is keyed by id, and every other table by the event's cpid.
        const QString column = QString::fromLatin1(table) == u"tb_cp" ? QStringLiteral("id") : QStringLiteral("cpid");
        const QString sql =
            QStringLiteral("select count(*) from %1 where %2=?").arg(QString::fromLatin1(table), column);
        EXPECT_EQ(db.scalar(sql, {gone.id}).toInt(), 0) << table;
        EXPECT_EQ(db.scalar(sql, {kept.id}).toInt(), 1) << table;
    }
    db.execute(QStringLiteral("insert into tb_cp (cpmc, khmethod) values ('测评', 1)"));
    const int evaluation = db.scalar(QStringLiteral("select id from tb_cp where khmethod=1")).toInt();
    // Deleting by the id of an evaluation (khmethod 1) leaves that row in place.
    deleteTjEvent(db, evaluation);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tb_cp where id=?"), {evaluation}).toInt(), 1);
}

TEST_P(TjEventTest, ListsHoldRecommendationsOnlyAndYearsAfter2000)
{
    TjEvent a = addTjEvent(db, {}, {}, QStringLiteral("甲"));
    TjEvent b = addTjEvent(db, {}, {}, QStringLiteral("乙"));
    b.khDate = QDate(1999, 3, 1);
    saveTjEvent(db, b, {});
    TjEvent c = addTjEvent(db, {}, {}, QStringLiteral("丙"));
    c.khDate = QDate(2021, 1, 1);
    saveTjEvent(db, c, {});
    db.execute(QStringLiteral("insert into tb_cp (cpmc, khmethod, khDate) values ('测评', 1, ?)"), {QDate(2030, 1, 1)});
    // The year nodes skip 1999 and the khmethod 1 row dated 2030. The 2024 node can only come from
    // 甲, which kept the date addTjEvent gave it.
    EXPECT_EQ(tjYearNodes(db), (QStringList{QStringLiteral("2021"), QStringLiteral("2024")}));
    QStringList recent;
    for (const TjListRow &row : recentTjEvents(db))
        recent << row.cpmc;
    // This order matches khDate newest first: 甲 in 2024, 丙 in 2021, 乙 in 1999. The list without a
    // condition below still holds 乙.
    EXPECT_EQ(recent, (QStringList{QStringLiteral("甲"), QStringLiteral("丙"), QStringLiteral("乙")}));
    const std::vector<TjListRow> year = tjEvents(db, tjYearCondition(QStringLiteral("2021")));
    ASSERT_EQ(year.size(), 1u);
    EXPECT_EQ(year[0].id, c.id);
    EXPECT_EQ(tjEvents(db, {}).size(), 3u);
    EXPECT_EQ(a.id > 0, true);
}

TEST_P(TjEventTest, CandidateListIsReplacedWholeAndQuotesAreKept)
{
    const TjEvent event = addTjEvent(db, {}, {});
    // The blank middle row is not stored, but its position is, so O'Neil 李 gets Ord 3. Its
    // apostrophe comes back unchanged.
    saveCandidates(db, event.id,
                   {{QStringLiteral("张三"), QStringLiteral("科长")},
                    {QString(), QString()},
                    {QStringLiteral("O'Neil 李"), QString()}});
    EXPECT_EQ(loadCandidates(db, event.id), (std::vector<Candidate>{{QStringLiteral("张三"), QStringLiteral("科长")},
                                                                    {QStringLiteral("O'Neil 李"), {}}}));
    EXPECT_EQ(
        db.scalar(QStringLiteral("select Ord from tb_tjdx where dxName=?"), {QStringLiteral("O'Neil 李")}).toInt(), 3);
    // Saving replaces the whole list, and appendCandidate adds after what is already there.
    saveCandidates(db, event.id, {{QStringLiteral("王五"), QString()}});
    appendCandidate(db, event.id, QStringLiteral("赵六"));
    EXPECT_EQ(loadCandidates(db, event.id),
              (std::vector<Candidate>{{QStringLiteral("王五"), {}}, {QStringLiteral("赵六"), {}}}));
}

TEST(PastedCandidates, TabSplitsNameAndPostOtherwiseCommasAndEnumerationCommaSplitNames)
{
    // Only the first tab splits, so 周九 keeps 副主任\t兼 as his post. Lines without a tab split on ，, 、
    // and , and each name is trimmed. Blank lines give nothing, and \t无名 still yields the name 无名
    // with no post.
    const QString text = QStringLiteral("张三\t科长\n\n  李四  \r\n王五，赵六、钱七,孙八\n\t无名\n周九\t副主任\t兼\n");
    EXPECT_EQ(parsePastedCandidates(text),
              (std::vector<Candidate>{{QStringLiteral("张三"), QStringLiteral("科长")},
                                      {QStringLiteral("李四"), {}},
                                      {QStringLiteral("王五"), {}},
                                      {QStringLiteral("赵六"), {}},
                                      {QStringLiteral("钱七"), {}},
                                      {QStringLiteral("孙八"), {}},
                                      {QStringLiteral("无名"), {}},
                                      {QStringLiteral("周九"), QStringLiteral("副主任\t兼")}}));
}

INSTANTIATE_TEST_SUITE_P(Engines, TjEventTest, ::testing::ValuesIn(availableEngines()), engineName);
