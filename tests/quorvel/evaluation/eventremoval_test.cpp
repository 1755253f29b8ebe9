/*
 * These tests run once for each engine and cover event removal: deleting one event, clearing all
 * evaluation data, and renumbering persons in tb_khDetail. Events are written through saveEvent so
 * that every dependent table holds rows before removal. The row counts afterwards show what each
 * call touched.
 */
#include "database/database.h"
#include "eventfixture.h"
#include "evaluation/eventremoval.h"
#include "evaluation/eventsave.h"
#include "evaluation/sheetassignment.h"

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;

class EventRemovalTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    EventDatabase base{GetParam()};
    Database &db = base.db();

    // Each call adds another form named 表 with sheet size 5 and saves six names, so the event gets
    // two sheets. It then adds one ballot row to tb_CPInput by hand.
    int storedEvent(const QString &name)
    {
        addForm(db, QStringLiteral("表"), 1, 5);
        EventDraft draft;
        draft.event.cpmc = name;
        draft.event.cplb = QStringLiteral("干部测评");
        draft.formName = QStringLiteral("表");
        appendEvaluatees(draft.evaluatees, typed(numberedNames(6)), 5);
        draft.listChanged = true;
        const EventSaveResult result = saveEvent(db, draft);
        EXPECT_TRUE(result.outcome.ok);
        db.execute(QStringLiteral("insert into tb_CPInput (CPID, ord, abcd) values (?, 1, 'A')"), {result.eventId});
        return result.eventId;
    }
};

TEST_P(EventRemovalTest, DeleteRemovesOneEventWithEverythingOfIt)
{
    const int gone = storedEvent(QStringLiteral("甲"));
    const int kept = storedEvent(QStringLiteral("乙"));
    deleteEvent(db, gone);
    EXPECT_FALSE(loadEvent(db, gone));
    EXPECT_EQ(evaluateeCount(db, gone), 0);
    // Each dependent table must lose the deleted event's rows while keeping the other event's
    // rows.
    for (const char *table : {"tb_cpby", "tb_CPS", "tb_CPInput"}) {
        EXPECT_EQ(rowsOfEvent(db, QString::fromLatin1(table), gone), 0) << table;
        EXPECT_GT(rowsOfEvent(db, QString::fromLatin1(table), kept), 0) << table;
    }
    EXPECT_EQ(evaluateeCount(db, kept), 6);
}

TEST_P(EventRemovalTest, ClearEmptiesEventsUnitsAndCadres)
{
    storedEvent(QStringLiteral("甲"));
    db.execute(QStringLiteral("insert into tb_department (name, parentID, dwIndex) values ('单位', 0, '001')"));
    clearEvaluationData(db);
    for (const char *table : {"tb_cp", "tb_department", "tb_cpby", "tb_CPS", "tb_CPInput"})
        EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from ") + QString::fromLatin1(table)).toInt(), 0) << table;
    // Forms survive a clear: the single 表 row written by storedEvent remains.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tb_cpb")).toInt(), 1);
}

TEST_P(EventRemovalTest, RenumberCountsWithinEachInspectionAndWritesOnlyChanges)
{
    // Two inspections with gaps in ord: khID 1 holds 5 and 9, and khID 2 holds 1, 2 and 7.
    const QList<QVariantList> rows{{1, 5, QStringLiteral("a")},
                                   {1, 9, QStringLiteral("b")},
                                   {2, 1, QStringLiteral("c")},
                                   {2, 2, QStringLiteral("d")},
                                   {2, 7, QStringLiteral("e")}};
    for (const QVariantList &row : rows)
        db.execute(QStringLiteral("insert into tb_khDetail (khID, ord, dxName) values (?, ?, ?)"), row);
    // Three rows change (5→1, 9→2, 7→3); the two rows already in place are not counted.
    EXPECT_EQ(renumberInspectionPersons(db), 3);
    QStringList order;
    QSqlQuery q = db.query(QStringLiteral("select khID, ord, dxName from tb_khDetail order by khID, ord"));
    while (q.next())
        order << QStringLiteral("%1.%2%3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toString());
    EXPECT_EQ(order, (QStringList{QStringLiteral("1.1a"), QStringLiteral("1.2b"), QStringLiteral("2.1c"),
                                  QStringLiteral("2.2d"), QStringLiteral("2.3e")}));
    // A second pass finds nothing to change and returns 0.
    EXPECT_EQ(renumberInspectionPersons(db), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, EventRemovalTest, ::testing::ValuesIn(availableEngines()), engineName);
