/*
 * Builds and edits a saved evaluation event for the result tests. The constructor creates a form
 * with three indicators and a three-grade scale, then saves an event over it through saveEvent.
 * setCps then overwrites columns of the tb_CPS rows that the save created, and addCps1 inserts
 * tb_CPS1 rows. Both setCps and addCps1 key rows by the fixture's event id, and addCps1 looks up
 * each evaluatee's DXID through dxidOf.
 */
#include "resultfixture.h"

#include "evaluation/eventsave.h"
#include "evaluation/sheetassignment.h"

#include <gtest/gtest.h>

namespace quorvel::test {

using namespace Qt::StringLiterals;

ResultEvent::ResultEvent(DbEngine engine, const QStringList &names)
    : m_base(engine)
{
    Database &db = m_base.db();
    m_formId = addForm(db, u"干部表"_s, 1, 10, {u"领导"_s, u"群众"_s}, {3, 2});
    // Sets the grade counts to 3 and names the three grades, which the grids use as column
    // captions.
    db.execute(u"update tb_cpb set optNum1=3, optNum2=3, azh='好', bzh='较好', czh='一般' where id=?"_s, {m_formId});
    const QStringList indicators{u"德"_s, u"能"_s, u"勤"_s};
    for (int i = 0; i < indicators.size(); ++i) {
        // Each indicator has ord i + 1, weight 1.0 and three items, and its grades score 10, 8 and
        // 6.
        db.insert(u"tb_cpbi"_s,
                  {u"bid"_s, u"cpi"_s, u"ord"_s, u"qz"_s, u"itemnum"_s, u"idesc1"_s, u"idesc2"_s, u"idesc3"_s,
                   u"ifz1"_s, u"ifz2"_s, u"ifz3"_s},
                  {m_formId, indicators.at(i), i + 1, 1.0, 3, u"好"_s, u"较好"_s, u"一般"_s, 10, 8, 6}, u"id"_s);
    }
    EventDraft draft;
    draft.event.cpmc = u"2010年度干部考核"_s;
    draft.event.cplb = u"干部测评"_s;
    draft.event.khDate = QDate(2010, 12, 20);
    draft.event.dw = u"组织部"_s;
    draft.event.khzz = u"考核组"_s;
    // 35 issued and 30 received are the "total" and "received" counts the grids show.
    draft.event.OutP = 35;
    draft.event.RevP = 30;
    draft.formName = u"干部表"_s;
    appendEvaluatees(draft.evaluatees, typed(names), 10);
    draft.listChanged = true;
    // A failed save is reported through EXPECT_TRUE but does not stop construction, so m_eventId
    // then holds whatever the result carries.
    const EventSaveResult saved = saveEvent(db, draft);
    EXPECT_TRUE(saved.outcome.ok) << saved.outcome.message.toStdString();
    m_eventId = saved.eventId;
}

ResultContext ResultEvent::context()
{
    // Loads the context again on every call, so edits made after construction, such as changing
    // optNum1 in tb_cpb, are seen.
    return *loadResultContext(db(), m_eventId);
}

void ResultEvent::setCps(int ord, int tbr, const QHash<QString, QVariant> &values)
{
    QStringList sets;
    QVariantList params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        sets << it.key() + u"=?"_s;
        params << it.value();
    }
    // The key/value pairs are appended in the same loop pass, so each placeholder lines up with
    // its value, and the three WHERE parameters follow them. For example, {f0: 8.35} with ord 1
    // and tbr 5 gives "update tb_CPS set f0=? where CPID=? and ord=? and tbr=?" with [8.35, id, 1,
    // 5].
    params << m_eventId << ord << tbr;
    // Only an existing row changes: a key that matches no row updates nothing.
    db().execute(u"update tb_CPS set "_s + sets.join(u',') + u" where CPID=? and ord=? and tbr=?"_s, params);
}

void ResultEvent::addCps1(int ord, int indicatorOrd, const QString &text, const QHash<QString, QVariant> &values)
{
    QStringList columns{u"CPID"_s, u"DXID"_s, u"dxOrd"_s, u"ord"_s, u"t1"_s};
    // dxOrd holds the evaluatee's ord, while the ord column holds the indicator's ord.
    QVariantList params{m_eventId, dxidOf(ord), ord, indicatorOrd, text};
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns << it.key();
        params << it.value();
    }
    db().insert(u"tb_CPS1"_s, columns, params, u"id"_s);
}

int ResultEvent::dxidOf(int ord)
{
    // Reads the DXID from the tbr 0 row, which every evaluatee of the saved event has.
    return db().scalar(u"select DXID from tb_CPS where CPID=? and ord=? and tbr=0"_s, {m_eventId, ord}).toInt();
}

} // namespace quorvel::test
