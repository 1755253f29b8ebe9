/*
 * Logs what a save changed by comparing state read before the save writes with state read after
 * it. EventChangeWatch reads an event's cpbId, its four qz weights, its evaluatee names and its
 * ballot count; record() rereads them and logs a creation, a settings change, the evaluatee
 * differences and deleted ballots. FormChangeWatch reduces a form's tb_cpbi rows to one text
 * summary and logs a settings entry for every event using the form when that summary changes. Both
 * constructors take the log's append hold before reading, and record() must run after the save's
 * writes.
 */
#include "eventchangewatch.h"

#include "changelog.h"
#include "database/database.h"

#include <QSqlQuery>

#include <algorithm>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// Puts the form id and the four weights on one line for the before and after values, so equal
// settings give equal text.
QString settingsText(int cpbId, const std::array<double, 4> &qz)
{
    return u"测评表%1 权重%2/%3/%4/%5"_s.arg(cpbId).arg(qz[0]).arg(qz[1]).arg(qz[2]).arg(qz[3]);
}

// Sorts a copy so the logged name lists do not depend on QHash iteration order.
QStringList sortedNames(QStringList names)
{
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

EventChangeWatch::EventChangeWatch(Database &db, int cpid)
{
    // The hold is taken even for a new event, so every watch holds it before any of the save's
    // writes.
    ChangeLog::holdForAppend(db);
    // A cpid of 0 or less leaves m_before with exists false, which record() treats as a creation.
    if (cpid > 0)
        m_before = read(db, cpid);
}

EventChangeWatch::State EventChangeWatch::read(const Database &db, int cpid)
{
    State state;
    {
        QSqlQuery q = db.query(u"select cpbId,qz1,qz2,qz3,qz4 from tb_cp where id=?"_s, {cpid});
        // No such event: the returned state has exists false, no evaluatees and zero ballots.
        if (!q.next())
            return state;
        state.exists = true;
        state.cpbId = q.value(0).toInt();
        // Columns 1 to 4 are qz1..qz4, stored in qz[0..3].
        for (int i = 0; i < 4; ++i)
            state.qz[size_t(i)] = q.value(1 + i).toDouble();
    }
    {
        QSqlQuery q = db.query(u"select id,dxname from tb_cpdx where cpid=?"_s, {cpid});
        while (q.next())
            state.evaluatees.insert(q.value(0).toInt(), q.value(1).toString());
    }
    // Only the count is kept, so record() can tell how many ballots went but not which ones.
    state.ballots = db.scalar(u"select count(*) from tb_CPInput where CPID=?"_s, {cpid}).toInt();
    return state;
}

void EventChangeWatch::record(Database &db, int cpid) const
{
    const State after = read(db, cpid);
    // A created event logs only its evaluatee count; no settings entry or evaluatee diff is
    // written for it.
    if (!m_before.exists) {
        ChangeLog::record(db, {QString::fromUtf16(changekind::EventCreated),
                               cpid,
                               {},
                               u"%1名测评对象"_s.arg(after.evaluatees.size()),
                               {},
                               {},
                               {}});
        return;
    }
    // std::array compares element by element, so a change to any single weight triggers the entry.
    if (after.cpbId != m_before.cpbId || after.qz != m_before.qz) {
        ChangeLog::record(db, {QString::fromUtf16(changekind::EventSettingsChanged),
                               cpid,
                               {},
                               u"测评表或权重"_s,
                               settingsText(m_before.cpbId, m_before.qz),
                               settingsText(after.cpbId, after.qz),
                               {}});
    }
    QStringList added, removed, renamed;
    // Matched by id: an id that is new is an addition, and a known id with a different name is a
    // rename written as old→new.
    for (auto it = after.evaluatees.cbegin(); it != after.evaluatees.cend(); ++it) {
        const auto old = m_before.evaluatees.constFind(it.key());
        if (old == m_before.evaluatees.cend())
            added << it.value();
        else if (*old != it.value())
            renamed << *old + u"→"_s + it.value();
    }
    for (auto it = m_before.evaluatees.cbegin(); it != m_before.evaluatees.cend(); ++it) {
        if (!after.evaluatees.contains(it.key()))
            removed << it.value();
    }
    // Called even when all three lists are empty.
    ChangeLog::evaluateesChanged(db, cpid, sortedNames(added), sortedNames(removed), sortedNames(renamed));
    // Only a drop in the count is logged, as the number of ballots that went; a rise logs nothing
    // here.
    if (after.ballots < m_before.ballots) {
        ChangeLog::record(db, {QString::fromUtf16(changekind::BallotsDeleted),
                               cpid,
                               {},
                               u"测评对象改动后清除选票%1张"_s.arg(m_before.ballots - after.ballots),
                               {},
                               {},
                               {}});
    }
}

FormChangeWatch::FormChangeWatch(Database &db, int formId)
{
    ChangeLog::holdForAppend(db);
    // A formId of 0 or less leaves m_before empty.
    if (formId > 0)
        m_before = scoring(db, formId);
}

// One token per indicator, "ord:qz:ifz1/ifz2/ifz3/ifz4", for example "3:0.2:10/8/6/0", joined by
// spaces in ord,id order. A change to any weight, grade score, order or indicator count therefore
// changes the text.
QString FormChangeWatch::scoring(const Database &db, int formId)
{
    QStringList items;
    QSqlQuery q = db.query(u"select ord,qz,ifz1,ifz2,ifz3,ifz4 from tb_cpbi where bid=? order by ord,id"_s, {formId});
    while (q.next()) {
        items << u"%1:%2:%3/%4/%5/%6"_s.arg(q.value(0).toInt())
                     .arg(q.value(1).toDouble())
                     .arg(q.value(2).toInt())
                     .arg(q.value(3).toInt())
                     .arg(q.value(4).toInt())
                     .arg(q.value(5).toInt());
    }
    return items.join(u' ');
}

void FormChangeWatch::record(Database &db, int formId) const
{
    const QString after = scoring(db, formId);
    // Equal summaries mean nothing the scoring depends on changed, so no entry is written.
    if (after == m_before)
        return;
    std::vector<int> events;
    {
        QSqlQuery q = db.query(u"select id from tb_cp where cpbId=?"_s, {formId});
        while (q.next())
            events.push_back(q.value(0).toInt());
    }
    const QString form = db.scalar(u"select name from tb_cpb where id=?"_s, {formId}).toString();
    // One entry per event on the form, each with the same before and after summaries; a form that
    // no event uses logs nothing.
    for (const int cpid : events) {
        ChangeLog::record(db, {QString::fromUtf16(changekind::EventSettingsChanged),
                               cpid,
                               {},
                               u"测评表“%1”的指标权重或分值"_s.arg(form),
                               m_before,
                               after,
                               {}});
    }
}

void logEventDeleted(Database &db, int cpid)
{
    QString name;
    {
        QSqlQuery q = db.query(u"select cpmc from tb_cp where id=?"_s, {cpid});
        // Returns before logging, so an id with no row leaves no entry.
        if (!q.next())
            return; // no such event: nothing is deleted
        name = q.value(0).toString();
    }
    ChangeLog::record(db, {QString::fromUtf16(changekind::EventDeleted),
                           cpid,
                           {},
                           u"删除“%1”"_s.arg(name),
                           {},
                           {},
                           name.isEmpty() ? u"测评%1"_s.arg(cpid) : name});
}

void logDataCleared(Database &db, const QString &what)
{
    // No cpid is given, so the entry is tied to no event.
    ChangeLog::record(db, {QString::fromUtf16(changekind::DataCleared), {}, {}, what, {}, {}, {}});
}

} // namespace quorvel
