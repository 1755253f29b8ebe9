/*
 * Builds a scratch database for the ballot tests: a form with the requested number of indicators,
 * an event saved through saveEvent with numbered evaluatees spread over sheets of `sheetSize`,
 * then the sheet keys and a BallotStore on the first sheet. storeBallots writes rows straight into
 * tb_CPInput without going through the store, and ballots reads them back as "ord:abcd:tbrlb"
 * strings so tests can compare a whole sheet in one line.
 */
#include "ballotfixture.h"

#include "database/database.h"
#include "evaluation/eventsave.h"
#include "evaluation/sheetassignment.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace quorvel::test {

using namespace Qt::StringLiterals;

BallotDatabase::BallotDatabase(DbEngine engine, int evaluatees, int sheetSize, int indicators)
    : m_base(engine)
{
    Database &d = db();
    m_formId = addForm(d, u"干部表"_s, 1, sheetSize);
    // Indicators get ord 1 … n and itemnum 4, the grade count that the store tests lower to 2 to
    // hide grade D.
    for (int i = 1; i <= indicators; ++i)
        d.insert(u"tb_cpbi"_s, {u"bid"_s, u"cpi"_s, u"ord"_s, u"itemnum"_s, u"fv"_s, u"qz"_s},
                 {m_formId, u"指标%1"_s.arg(i), i, 4, 10.0, 1.0}, u"id"_s);
    EventDraft draft;
    draft.event.cpmc = u"2010年度考核"_s;
    draft.event.cplb = u"干部测评"_s;
    draft.event.khDate = QDate(2010, 6, 15);
    draft.formName = u"干部表"_s;
    appendEvaluatees(draft.evaluatees, typed(numberedNames(evaluatees)), sheetSize);
    draft.listChanged = true;
    const EventSaveResult saved = saveEvent(d, draft);
    // A gtest ASSERT cannot stop a constructor, so a failed save is only reported; m_eventId then
    // keeps whatever saveEvent returned.
    EXPECT_TRUE(saved.outcome.ok) << saved.outcome.message.toStdString();
    m_eventId = saved.eventId;
    // Ordering by key makes sheets() stable, so value(0) is always the lowest sheet; with the
    // default 2 evaluatees and sheets of 2 there is one sheet.
    QSqlQuery q = d.query(u"select cpbyid from tb_cpby where cpid=? order by cpbyid"_s, {m_eventId});
    while (q.next())
        m_sheets << q.value(0).toInt();
    // If no sheet was created, value(0) yields 0 and the store is opened on sheet 0.
    m_store = std::make_unique<BallotStore>(d, m_eventId, m_sheets.value(0));
}

void BallotDatabase::storeBallots(const QStringList &marks)
{
    // Numbers restart at 1 on every call and existing rows are not checked, so a second call adds
    // rows with repeated numbers.
    int ord = 0;
    for (const QString &m : marks)
        db().execute(u"insert into tb_CPInput (CPID,CPBYID,ord,tbrlb,abcd) values (?,?,?,1,?)"_s,
                     {m_eventId, m_sheets.value(0), ++ord, m});
}

QStringList BallotDatabase::ballots()
{
    return ballots(m_sheets.value(0));
}

QStringList BallotDatabase::ballots(int cpbyid)
{
    QStringList rows;
    // Sorting by id after ord keeps rows with a repeated number in insertion order.
    QSqlQuery q = db().query(u"select ord,abcd,tbrlb from tb_CPInput where CPBYID=? order by ord,id"_s, {cpbyid});
    while (q.next())
        rows << u"%1:%2:%3"_s.arg(q.value(0).toString(), q.value(1).toString(),
                                  q.value(2).isNull() ? QString() : q.value(2).toString());
    return rows;
}

} // namespace quorvel::test
