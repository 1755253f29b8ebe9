/*
 * These tests run once for each available database engine and cover the event-list queries: year
 * and kind nodes, year conditions, the recent list, and search conditions built from
 * EventSearchFields. Each test inserts tb_cp rows straight through the fixture's database and
 * compares the names it gets back. The expected lists therefore also fix the order of results.
 */
#include "database/database.h"
#include "eventfixture.h"
#include "evaluation/eventlist.h"
#include "inspection/eventcondition.h"

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;

class EventListTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    EventDatabase base{GetParam()};
    Database &db = base.db();

    // Inserts a tb_cp row by hand and returns its key. The kind is 干部测评 with khmethod 1 unless
    // given; khmethod 21 marks a recommendation, which the lists here leave out.
    int addEvent(const QString &name, const QVariant &date, const QString &kind = QStringLiteral("干部测评"),
                 int khmethod = 1)
    {
        return int(db.insert(
            QStringLiteral("tb_cp"),
            {QStringLiteral("cpmc"), QStringLiteral("khDate"), QStringLiteral("cplb"), QStringLiteral("khmethod")},
            {name, date, kind, khmethod}, QStringLiteral("id")));
    }

    QStringList names(const std::vector<EventListRow> &rows)
    {
        QStringList result;
        for (const EventListRow &row : rows)
            result << row.cpmc;
        return result;
    }

    // Runs the whole search path: the fields become a condition, the condition filters
    // evaluationEvents, and only the names are kept.
    QStringList matching(const EventSearchFields &fields)
    {
        return names(evaluationEvents(db, buildEventCondition(fields)));
    }
};

TEST_P(EventListTest, YearNodesListEachYearOnceAndUndatedEventsUnderNoDate)
{
    // A null QDate variant, so the khDate column is stored empty rather than with a date.
    const QVariant noDate(QMetaType(QMetaType::QDate));
    addEvent(QStringLiteral("二〇一〇甲"), QDate(2010, 3, 1));
    addEvent(QStringLiteral("无日期"), noDate);
    // A 1900 date is listed under <无时间> together with the undated event, as the checks below show.
    addEvent(QStringLiteral("一九〇〇"), QDate(1900, 12, 31), QStringLiteral("领导班子测评"), 11);
    addEvent(QStringLiteral("二〇〇九"), QDate(2009, 5, 1), QStringLiteral("领导班子民意调查"), 12);
    addEvent(QStringLiteral("二〇一〇乙"), QDate(2010, 9, 1), QStringLiteral("领导班子测评"), 11);
    addEvent(QStringLiteral("推荐"), QDate(2011, 1, 1), QStringLiteral("干部测评"), 21);

    // 2011 has no node because its only event is a recommendation, and 1900 gives no node of its
    // own.
    EXPECT_EQ(eventYearNodes(db),
              (QStringList{QStringLiteral("<无时间>"), QStringLiteral("2009"), QStringLiteral("2010")}));
    EXPECT_EQ(names(evaluationEvents(db, yearCondition(QStringLiteral("<无时间>")))).size(), 2);
    EXPECT_TRUE(
        names(evaluationEvents(db, yearCondition(QStringLiteral("<无时间>")))).contains(QStringLiteral("一九〇〇")));
    EXPECT_EQ(names(evaluationEvents(db, yearCondition(QStringLiteral("2010")))),
              (QStringList{QStringLiteral("二〇一〇甲"), QStringLiteral("二〇一〇乙")}));

    // Every kind node lists the events of its kind.
    EXPECT_EQ(kindNodeTexts(), (QStringList{QStringLiteral("干部测评"), QStringLiteral("领导班子测评"),
                                            QStringLiteral("领导班子民意调查")}));
    EXPECT_EQ(names(evaluationEvents(db, yearCondition(QStringLiteral("2010"), QStringLiteral("领导班子测评")))),
              QStringList{QStringLiteral("二〇一〇乙")});
    EXPECT_EQ(names(evaluationEvents(db, yearCondition(QStringLiteral("2009"), QStringLiteral("领导班子民意调查")))),
              QStringList{QStringLiteral("二〇〇九")});

    // Latest first, undated last, recommendations never.
    const QStringList recent = names(recentEvents(db, 30));
    // Six events minus the recommendation leaves five; the 2010-09-01 event is the newest.
    EXPECT_EQ(recent.size(), 5);
    EXPECT_EQ(recent.first(), QStringLiteral("二〇一〇乙"));
    EXPECT_EQ(recent.last(), QStringLiteral("无日期"));
    // A limit of 2 keeps the two latest, both from 2010.
    EXPECT_EQ(names(recentEvents(db, 2)), (QStringList{QStringLiteral("二〇一〇乙"), QStringLiteral("二〇一〇甲")}));
}

TEST_P(EventListTest, SearchConditionForEachFieldAndForNone)
{
    const int a = addEvent(QStringLiteral("2010年干部考核"), QDate(2010, 3, 1));
    addEvent(QStringLiteral("班子考核"), QDate(2011, 3, 1), QStringLiteral("领导班子测评"), 11);
    addEvent(QStringLiteral("100%完成's考核"), QDate(2012, 3, 1));
    addEvent(QStringLiteral("100分考核"), QDate(2012, 4, 1));
    addEvent(QStringLiteral("推荐考核"), QDate(2012, 4, 1), QStringLiteral("干部测评"), 21);
    // Gives event a an evaluatee named 张三 so the evaluatee-name field has something to match.
    db.execute(QStringLiteral("insert into tb_cpdx (cpid, dxname, ord, pageNo, cid) values (?, ?, 1, 1, 0)"),
               {a, QStringLiteral("张三")});

    EXPECT_TRUE(buildEventCondition({}).isEmpty());
    // An empty condition still drops the recommendation: five events, four listed.
    EXPECT_EQ(matching({}).size(), 4);
    // The first field is a lower date bound: from 2011-01-01 on, the 2011 event and both 2012
    // events remain.
    EXPECT_EQ(matching({QDate(2011, 1, 1), {}, {}, {}, {}}).size(), 3);
    // The second field is an upper bound that includes its own day, so 2011-03-01 keeps the 2010
    // and 2011 events.
    EXPECT_EQ(matching({{}, QDate(2011, 3, 1), {}, {}, {}}).size(), 2);
    EXPECT_EQ(matching({{}, {}, QStringLiteral("领导班子测评"), {}, {}}), QStringList{QStringLiteral("班子考核")});
    EXPECT_EQ(matching({{}, {}, {}, QStringLiteral("干部"), {}}), QStringList{QStringLiteral("2010年干部考核")});
    EXPECT_EQ(matching({{}, {}, {}, {}, QStringLiteral("张")}), QStringList{QStringLiteral("2010年干部考核")});
    EXPECT_TRUE(matching({{}, {}, {}, {}, QStringLiteral("李")}).isEmpty());
    // Typed quotes and wildcards mean themselves.
    EXPECT_EQ(matching({{}, {}, {}, QStringLiteral("0%完"), {}}), QStringList{QStringLiteral("100%完成's考核")});
    EXPECT_EQ(matching({{}, {}, {}, QStringLiteral("'s"), {}}), QStringList{QStringLiteral("100%完成's考核")});
    // As a wildcard _分 would match 0分 in 100分考核; taken literally it matches nothing.
    EXPECT_TRUE(matching({{}, {}, {}, QStringLiteral("_分"), {}}).isEmpty());
    // A lone % matches only the one name that contains a percent sign.
    EXPECT_EQ(matching({{}, {}, {}, QStringLiteral("%"), {}}).size(), 1);
    // Fields together.
    EXPECT_EQ(matching({QDate(2010, 1, 1), QDate(2012, 12, 31), QStringLiteral("干部测评"), QStringLiteral("考核"),
                        QStringLiteral("张三")}),
              QStringList{QStringLiteral("2010年干部考核")});

    const EventCondition both = buildEventCondition({{}, {}, QStringLiteral("干部测评"), QStringLiteral("x"), {}});
    // Parts are joined in field order, each in parentheses, with ? placeholders and ! as the like
    // escape character.
    EXPECT_EQ(both.text, QStringLiteral("(cplb=?) and (cpmc like ? escape '!')"));
    EXPECT_EQ(both.values.size(), 2);
    EXPECT_EQ((both && recommendationEventsOnly()).whereClause(),
              QStringLiteral(" where (cplb=?) and (cpmc like ? escape '!') and khmethod=21"));
}

INSTANTIATE_TEST_SUITE_P(Engines, EventListTest, ::testing::ValuesIn(availableEngines()), engineName);
