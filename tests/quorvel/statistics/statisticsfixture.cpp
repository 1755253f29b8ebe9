/*
 * Sets up a statistics scenario in the database: a form with its indicators, an event saved on
 * that form, ballots on one of its sheets, and a reader for one result column. The calls depend on
 * each other in that order. An event finds its form by name, and ballots need the sheets the event
 * save created.
 */
#include "statisticsfixture.h"

#include "evaluation/eventsave.h"
#include "evaluation/sheetassignment.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace quorvel::test {

int addPlannedForm(Database &db, const QString &name, const FormPlan &plan)
{
    // The form's options and indicator count are written after addForm, so iNum equals the number
    // of planned indicators.
    const int formId = addForm(db, name, 1, plan.sheetSize, plan.categories, plan.categoryWeights);
    db.execute(QStringLiteral("update tb_cpb set optNum1=?, optNum2=?, iNum=?, btype=? where id=?"),
               {plan.optNum1, plan.optNum2, int(plan.indicators.size()), plan.btype, formId});
    int ord = 0;
    // Indicators are numbered from 1 in plan order and named after that number.
    for (const IndicatorPlan &indicator : plan.indicators) {
        ++ord;
        db.insert(QStringLiteral("tb_cpbi"),
                  {QStringLiteral("bid"), QStringLiteral("ord"), QStringLiteral("cpi"), QStringLiteral("qz"),
                   QStringLiteral("ifz1"), QStringLiteral("ifz2"), QStringLiteral("ifz3"), QStringLiteral("ifz4"),
                   QStringLiteral("itemnum")},
                  {formId, ord, QStringLiteral("指标%1").arg(ord), indicator.qz, indicator.ifz[0], indicator.ifz[1],
                   indicator.ifz[2], indicator.ifz[3], indicator.itemnum},
                  QStringLiteral("id"));
    }
    return formId;
}

int addPlannedEvent(Database &db, const QString &formName, const QStringList &names, int sheetSize, int issued)
{
    EventDraft draft;
    draft.event.cpmc = QStringLiteral("年度考核");
    draft.event.cplb = QStringLiteral("干部测评");
    draft.event.OutP = issued;
    draft.formName = formName;
    appendEvaluatees(draft.evaluatees, typed(names), sheetSize);
    draft.listChanged = true;
    const EventSaveResult result = saveEvent(db, draft);
    // EXPECT rather than ASSERT, because gtest's fatal assertions only work in void functions; a
    // failed save still returns result.eventId.
    EXPECT_TRUE(result.outcome.ok) << result.outcome.message.toStdString();
    return result.eventId;
}

std::vector<int> sheetsOf(Database &db, int eventId)
{
    std::vector<int> sheets;
    QSqlQuery q = db.query(QStringLiteral("select cpbyid from tb_cpby where cpid=? order by cpbyid"), {eventId});
    while (q.next())
        sheets.push_back(q.value(0).toInt());
    return sheets;
}

void addBallots(Database &db, int eventId, int sheet, const std::vector<Ballot> &ballots)
{
    // sheet is a 0-based index, and at() throws when the event has fewer sheets.
    const int cpbyid = sheetsOf(db, eventId).at(size_t(sheet));
    // On a sheet without ballots max(ord) is null and toInt gives 0, so numbering starts at 1.
    // Later calls continue after the last stored ballot.
    int ord = db.scalar(QStringLiteral("select max(ord) from tb_CPInput where CPBYID=?"), {cpbyid}).toInt();
    for (const Ballot &ballot : ballots) {
        db.insert(QStringLiteral("tb_CPInput"),
                  {QStringLiteral("CPID"), QStringLiteral("CPBYID"), QStringLiteral("ord"), QStringLiteral("tbrlb"),
                   QStringLiteral("abcd")},
                  {eventId, cpbyid, ++ord, ballot.first, ballot.second}, QStringLiteral("id"));
    }
}

// tbr picks the result row: 0 for all raters, 1 and 2 for the categories, 5 for the weighted row,
// as these tests use it. The column name is pasted into the SQL.
QVariant resultValue(Database &db, int eventId, int ord, int tbr, const QString &column)
{
    // The column name comes from the test's own text.
    return db.scalar(QStringLiteral("select ") + column
                         + QStringLiteral(" from tb_CPS where CPID=? and ord=? and tbr=?"),
                     {eventId, ord, tbr});
}

} // namespace quorvel::test
