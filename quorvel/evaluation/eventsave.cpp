#include "eventsave.h"

#include "changelog/eventchangewatch.h"

#include "database/database.h"
#include "evaluationkind.h"
#include "sheetassignment.h"

#include <QSet>
#include <QSqlRecord>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

const QString kChooseForm = u"请选择使用的测评表！"_s;

struct FormRow
{
    int id = 0;
    int khmethod = 0;
    std::array<QString, 4> tbrlb;
    std::array<int, 4> qz{};
};

// The form of that name: the event's own form when it still has that name, else the newest
// current version, else the newest retired one.
std::optional<FormRow> findForm(const Database &db, const QString &name, int currentFormId)
{
    QSqlQuery q = db.query(u"select * from tb_cpb where name=? order by isold, id desc"_s, {name});
    std::optional<FormRow> found;
    while (q.next()) {
        const QSqlRecord r = q.record();
        FormRow form;
        form.id = r.value(u"id"_s).toInt();
        form.khmethod = r.value(u"khmethod"_s).toInt();
        for (int i = 0; i < 4; ++i) {
            form.tbrlb[i] = r.value(u"tbrlb"_s + QString::number(i + 1)).toString();
            form.qz[i] = qRound(r.value(u"qz"_s + QString::number(i + 1)).toDouble());
        }
        if (!found || form.id == currentFormId)
            found = form;
        if (form.id == currentFormId)
            break;
    }
    return found;
}

QVariant dateOrNull(QDate date)
{
    return date.isValid() ? QVariant(date) : QVariant(QMetaType(QMetaType::QDate));
}

int writeEventRow(Database &db, const CpEvent &e)
{
    const QStringList columns{u"cpmc"_s,   u"khDate"_s,   u"cplb"_s,   u"khz"_s,  u"khzz"_s, u"dw"_s,       u"dwid"_s,
                              u"cpbId"_s,  u"khmethod"_s, u"tbrlbs"_s, u"OutP"_s, u"RevP"_s, u"UnValidP"_s, u"tbrlb1"_s,
                              u"tbrlb2"_s, u"tbrlb3"_s,   u"tbrlb4"_s, u"qz1"_s,  u"qz2"_s,  u"qz3"_s,      u"qz4"_s};
    const QVariantList values{e.cpmc,          dateOrNull(e.khDate),
                              e.cplb,          e.khz,
                              e.khzz,          e.dw,
                              e.dwid,          e.cpbId,
                              e.khmethod,      e.tbrlbs,
                              e.OutP,          e.RevP,
                              e.UnValidP,      e.tbrlb[0],
                              e.tbrlb[1],      e.tbrlb[2],
                              e.tbrlb[3],      double(e.qz[0]),
                              double(e.qz[1]), double(e.qz[2]),
                              double(e.qz[3])};
    if (e.id == 0)
        return int(db.insert(u"tb_cp"_s, columns, values, u"id"_s));
    db.execute(u"update tb_cp set "_s + columns.join(u"=?, "_s) + u"=? where id=?"_s, values + QVariantList{e.id});
    return e.id;
}

void writeEvaluatees(Database &db, int eventId, std::vector<Evaluatee> &list)
{
    QSet<int> stored;
    QSqlQuery q = db.query(u"select id from tb_cpdx where cpid=?"_s, {eventId});
    while (q.next())
        stored.insert(q.value(0).toInt());

    QSet<int> kept;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Evaluatee &e = list[i];
        const QVariantList values{e.name, eventId, e.pageNo, e.cid, int(i + 1)};
        if (e.id != 0 && stored.contains(e.id)) {
            db.execute(u"update tb_cpdx set dxname=?, cpid=?, pageNo=?, cid=?, ord=? where id=?"_s,
                       values + QVariantList{e.id});
        } else {
            e.id = int(
                db.insert(u"tb_cpdx"_s, {u"dxname"_s, u"cpid"_s, u"pageNo"_s, u"cid"_s, u"ord"_s}, values, u"id"_s));
        }
        kept.insert(e.id);
    }
    for (const int id : std::as_const(stored)) {
        if (!kept.contains(id))
            db.execute(db.dialect().sqlDelete() + u"from tb_cpdx where id=?"_s, {id});
    }
}

void discardSheetsAndResults(Database &db, int eventId)
{
    for (const QString &table : {u"tb_cpby"_s, u"tb_CPS"_s, u"tb_CPS1"_s, u"tb_CPSX"_s, u"tb_CPInput"_s})
        db.execute(db.dialect().sqlDelete() + u"from "_s + table + u" where CPID=?"_s, {eventId});
}

// The result rows of one sheet, five values a row, written in a few statements rather than one
// per row.
void insertResultRows(Database &db, const QVariantList &values)
{
    constexpr int kFields = 5;
    constexpr int kRowsPerStatement = 120;
    const QString head = u"insert into tb_CPS (CPID, DXID, t1, tbr, ord) values "_s;
    for (qsizetype first = 0; first < values.size(); first += kFields * kRowsPerStatement) {
        const QVariantList chunk = values.mid(first, kFields * kRowsPerStatement);
        QStringList tuples;
        for (qsizetype i = 0; i < chunk.size(); i += kFields)
            tuples << u"(?, ?, ?, ?, ?)"_s;
        db.execute(head + tuples.join(u", "_s), chunk);
    }
}

void buildSheetsAndResultRows(Database &db, int eventId)
{
    std::vector<Evaluatee> rows;
    QSqlQuery q = db.query(u"select id, dxname, pageNo from tb_cpdx where cpid=? order by id"_s, {eventId});
    while (q.next())
        rows.push_back({q.value(0).toInt(), q.value(1).toString(), 0, q.value(2).toInt()});

    std::vector<int> pages;
    for (const Evaluatee &e : rows)
        pages.push_back(e.pageNo);
    int ord = 0;
    for (const SheetPlan &sheet : planSheets(pages)) {
        QString names;
        QVariantList resultRows;
        for (const int index : sheet.members) {
            const Evaluatee &e = rows[index];
            ++ord;
            names += e.name + u'\r';
            for (int tbr = 0; tbr <= 5; ++tbr)
                resultRows << eventId << e.id << e.name << tbr << ord;
        }
        insertResultRows(db, resultRows);
        db.insert(u"tb_cpby"_s, {u"cpid"_s, u"xms"_s, u"mNum"_s, u"name"_s},
                  {eventId, names.trimmed(), int(sheet.members.size()), sheet.name()}, u"cpbyid"_s);
    }
}

} // namespace

EventSaveResult saveEvent(Database &db, EventDraft &draft)
{
    if (draft.formName.isEmpty())
        return {Outcome::refused(kChooseForm), draft.event.id};
    const std::optional<FormRow> form = findForm(db, draft.formName, draft.event.cpbId);
    if (!form)
        return {Outcome::refused(kChooseForm), draft.event.id};
    const int code = EvaluationKind::khmethodOf(draft.event.cplb);
    if (code == 0)
        return {Outcome::refused(u"请选择测评类型！"_s), draft.event.id};
    if (form->khmethod != code)
        return {Outcome::refused(u"测评表“%1”不能用于%2。"_s.arg(draft.formName, draft.event.cplb)), draft.event.id};

    CpEvent event = draft.event;
    std::vector<Evaluatee> list = draft.evaluatees;
    event.UnValidP = event.RevP - event.validP;
    event.tbrlb = form->tbrlb;
    event.qz = form->qz;
    if (form->id != event.cpbId || event.id == 0) {
        event.cpbId = form->id;
        event.tbrlbs = int(
            std::count_if(form->tbrlb.begin(), form->tbrlb.end(), [](const QString &name) { return !name.isEmpty(); }));
    }
    event.khmethod = code;

    Transaction tx(db);
    const EventChangeWatch changes(db, event.id);
    event.id = writeEventRow(db, event);
    if (draft.listChanged) {
        writeEvaluatees(db, event.id, list);
        discardSheetsAndResults(db, event.id);
        buildSheetsAndResultRows(db, event.id);
    }
    changes.record(db, event.id);
    tx.commit();

    draft.event = event;
    draft.evaluatees = list;
    draft.listChanged = false;
    return {Outcome::success(), event.id};
}

bool updateToCurrentForm(Database &db, int eventId, const QString &formName)
{
    const QVariant id =
        db.scalar(u"select id from tb_cpb where isold="_s + db.dialect().sqlFalse() + u" and name=? order by id desc"_s,
                  {formName});
    if (!id.isValid())
        return false;
    Transaction tx(db);
    const EventChangeWatch changes(db, eventId);
    db.execute(u"update tb_cp set cpbId=? where id=?"_s, {id.toInt(), eventId});
    changes.record(db, eventId);
    tx.commit();
    return true;
}

} // namespace quorvel
