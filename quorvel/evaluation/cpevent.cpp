/*
 * Reads evaluation events, their evaluatees and form data from the database, and works out how
 * many evaluatees one sheet of a form holds. loadEvent copies one tb_cp row field by field into a
 * CpEvent, and loadEvaluatees reads the event's tb_cpdx rows in list order. Form lookups go by
 * name: resolveFormId picks one id among the rows sharing a name, and sheetSizeOfForm passes that
 * id on through sheetSizeOfFormId to sheetSizeOf. Each function runs its own queries and keeps no
 * state between calls.
 */
#include "cpevent.h"

#include "database/database.h"
#include "evaluationkind.h"
#include "forms/cpbrecord.h"
#include "forms/sheetfactory.h"

#include <QSqlRecord>

#include <algorithm>

namespace quorvel {

using namespace Qt::StringLiterals;

std::optional<CpEvent> loadEvent(const Database &db, int id)
{
    // Only the first matching row is read; no row means no event.
    QSqlQuery q = db.query(u"select * from tb_cp where id=?"_s, {id});
    if (!q.next())
        return std::nullopt;
    const QSqlRecord r = q.record();
    CpEvent e;
    e.id = id;
    e.cpmc = r.value(u"cpmc"_s).toString();
    e.khDate = r.value(u"khDate"_s).toDate();
    e.cplb = r.value(u"cplb"_s).toString();
    e.khz = r.value(u"khz"_s).toString();
    e.khzz = r.value(u"khzz"_s).toString();
    e.dw = r.value(u"dw"_s).toString();
    e.dwid = r.value(u"dwid"_s).toInt();
    e.cpbId = r.value(u"cpbId"_s).toInt();
    e.khmethod = r.value(u"khmethod"_s).toInt();
    e.khID = r.value(u"khID"_s).toInt();
    e.tbrlbs = r.value(u"tbrlbs"_s).toInt();
    e.OutP = r.value(u"OutP"_s).toInt();
    e.RevP = r.value(u"RevP"_s).toInt();
    e.validP = r.value(u"validP"_s).toInt();
    e.UnValidP = r.value(u"UnValidP"_s).toInt();
    // The four rater categories and weights sit in numbered columns, so index i reads tbrlb(i+1)
    // and qz(i+1).
    for (int i = 0; i < 4; ++i) {
        e.tbrlb[i] = r.value(u"tbrlb"_s + QString::number(i + 1)).toString();
        e.qz[i] = r.value(u"qz"_s + QString::number(i + 1)).toDouble();
    }
    return e;
}

std::vector<Evaluatee> loadEvaluatees(const Database &db, int eventId)
{
    std::vector<Evaluatee> list;
    // Sorting by ord and then id keeps the order fixed even for rows with equal or null ord.
    QSqlQuery q = db.query(u"select id, dxname, cid, pageNo from tb_cpdx where cpid=? order by ord, id"_s, {eventId});
    while (q.next())
        list.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toInt()});
    return list;
}

QString formName(const Database &db, int formId)
{
    return db.scalar(u"select name from tb_cpb where id=?"_s, {formId}).toString();
}

QStringList formNamesForKind(const Database &db, const QString &kind)
{
    QStringList names;
    const int code = EvaluationKind::khmethodOf(kind);
    // An unknown kind gives code 0, and the empty list comes back without a query.
    if (code == 0)
        return names;
    QSqlQuery q = db.query(u"select name from tb_cpb where khmethod=? order by id"_s, {code});
    while (q.next()) {
        const QString name = q.value(0).toString();
        // Several versions of a form may share a name, so each name is listed once, at its first
        // row in key order.
        if (!names.contains(name))
            names << name;
    }
    return names;
}

int resolveFormId(const Database &db, const QString &formName, int currentFormId)
{
    // Current versions come first, newest id first. The first row becomes the fallback, and the
    // loop stops as soon as currentFormId turns up. Example: rows 9 and 7 current and 5 retired
    // give 5 for currentFormId 5, and 9 for currentFormId 0.
    QSqlQuery q = db.query(u"select id from tb_cpb where name=? order by isold, id desc"_s, {formName});
    int found = 0;
    while (q.next()) {
        const int id = q.value(0).toInt();
        if (found == 0 || id == currentFormId)
            found = id;
        if (id == currentFormId)
            break;
    }
    return found;
}

int sheetSizeOfForm(const Database &db, const QString &formName, int currentFormId)
{
    const int formId = resolveFormId(db, formName, currentFormId);
    return formId != 0 ? sheetSizeOfFormId(db, formId) : 1;
}

int sheetSizeOfFormId(const Database &db, int formId)
{
    const std::optional<CpbRecord> form = readCpb(db, formId);
    return form ? sheetSizeOf(*form) : 1;
}

int sheetSizeOf(const CpbRecord &form)
{
    const int places = sheetPlaces(form);
    // A layout with no places falls back on mNum, never below 1; for example, mNum 0 gives 1.
    return places > 0 ? places : std::max(1, form.mNum);
}

int evaluateeCount(const Database &db, int eventId)
{
    return db.scalar(u"select count(id) from tb_cpdx where cpid=?"_s, {eventId}).toInt();
}

} // namespace quorvel
