/*
 * Saves the event window's draft and answers the questions the window asks before and around a
 * save. saveEvent checks the form and kind and copies the form's data into the event. Then, in one
 * transaction, it writes the tb_cp row and either renames evaluatees in place or rewrites the list
 * and rebuilds the sheets (tb_cpby) and result rows (tb_CPS). It checks that the sheets fit,
 * records the change through EventChangeWatch and commits, and it updates the draft only after the
 * commit. ballotsDiscardedBySave and hasPendingEdits compare the draft with the stored rows, and
 * updateToCurrentForm points an event to another form id.
 */
#include "eventsave.h"

#include "changelog/eventchangewatch.h"

#include "database/database.h"
#include "evaluationkind.h"
#include "forms/cpbrecord.h"
#include "sheetassignment.h"
#include "sheetfit.h"

#include <QSet>
#include <QSqlRecord>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

const QString kChooseForm = u"请选择使用的测评表！"_s;

QVariant dateOrNull(QDate date)
{
    // An invalid date is bound as a typed null, so the column is stored as null.
    return date.isValid() ? QVariant(date) : QVariant(QMetaType(QMetaType::QDate));
}

int writeEventRow(Database &db, const CpEvent &e)
{
    // columns and values must stay in the same order; for the update, join builds "cpmc=?,
    // khDate=?, … qz4=?", and the id is bound last.
    const QStringList columns{u"cpmc"_s,   u"khDate"_s,   u"cplb"_s,   u"khz"_s,  u"khzz"_s, u"dw"_s,       u"dwid"_s,
                              u"cpbId"_s,  u"khmethod"_s, u"tbrlbs"_s, u"OutP"_s, u"RevP"_s, u"UnValidP"_s, u"tbrlb1"_s,
                              u"tbrlb2"_s, u"tbrlb3"_s,   u"tbrlb4"_s, u"qz1"_s,  u"qz2"_s,  u"qz3"_s,      u"qz4"_s};
    const QVariantList values{e.cpmc,     dateOrNull(e.khDate), e.cplb,     e.khz,   e.khzz,  e.dw,       e.dwid,
                              e.cpbId,    e.khmethod,           e.tbrlbs,   e.OutP,  e.RevP,  e.UnValidP, e.tbrlb[0],
                              e.tbrlb[1], e.tbrlb[2],           e.tbrlb[3], e.qz[0], e.qz[1], e.qz[2],    e.qz[3]};
    // A new event (id 0) is inserted, and the key the insert returns becomes its id.
    if (e.id == 0)
        return int(db.insert(u"tb_cp"_s, columns, values, u"id"_s));
    db.execute(u"update tb_cp set "_s + columns.join(u"=?, "_s) + u"=? where id=?"_s, values + QVariantList{e.id});
    return e.id;
}

void writeEvaluatees(Database &db, int eventId, std::vector<Evaluatee> &list)
{
    // Ids are checked against this event's stored rows, so a list row whose id is not among them
    // is inserted as a new row.
    QSet<int> stored;
    QSqlQuery q = db.query(u"select id from tb_cpdx where cpid=?"_s, {eventId});
    while (q.next())
        stored.insert(q.value(0).toInt());

    QSet<int> kept;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Evaluatee &e = list[i];
        // ord is the 1-based list position, which is how a reordered list is stored.
        const QVariantList values{e.name, eventId, e.pageNo, e.cid, int(i + 1)};
        if (e.id != 0 && stored.contains(e.id)) {
            db.execute(u"update tb_cpdx set dxname=?, cpid=?, pageNo=?, cid=?, ord=? where id=?"_s,
                       values + QVariantList{e.id});
        } else {
            // The new key goes back into the list, and saveEvent copies it into the draft.
            e.id = int(
                db.insert(u"tb_cpdx"_s, {u"dxname"_s, u"cpid"_s, u"pageNo"_s, u"cid"_s, u"ord"_s}, values, u"id"_s));
        }
        kept.insert(e.id);
    }
    // Stored rows missing from the list are deleted.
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
    // 120 rows of 5 values give 600 parameters per statement. Example: 150 rows are written as 120
    // and then 30.
    constexpr int kRowsPerStatement = 120;
    const QString head = u"insert into tb_CPS (CPID, DXID, t1, tbr, ord) values "_s;
    for (qsizetype first = 0; first < values.size(); first += kFields * kRowsPerStatement) {
        const QVariantList chunk = values.mid(first, kFields * kRowsPerStatement);
        QStringList tuples;
        // One placeholder tuple for every five values of the chunk.
        for (qsizetype i = 0; i < chunk.size(); i += kFields)
            tuples << u"(?, ?, ?, ?, ?)"_s;
        db.execute(head + tuples.join(u", "_s), chunk);
    }
}

std::vector<Evaluatee> storedInKeyOrder(const Database &db, int eventId)
{
    std::vector<Evaluatee> rows;
    // Key order, not list order, decides how sheets are planned; cid is left 0 because it is not
    // needed here.
    QSqlQuery q = db.query(u"select id, dxname, pageNo from tb_cpdx where cpid=? order by id"_s, {eventId});
    while (q.next())
        rows.push_back({q.value(0).toInt(), q.value(1).toString(), 0, q.value(2).toInt()});
    return rows;
}

std::vector<SheetPlan> sheetsOf(const std::vector<Evaluatee> &rows)
{
    std::vector<int> pages;
    for (const Evaluatee &e : rows)
        pages.push_back(e.pageNo);
    // The planned sheets hold indexes into rows, which is how nameList and the builders address
    // each evaluatee.
    return planSheets(pages);
}

// A sheet's name list: every name followed by a carriage return, blank names included, so
// that the list has exactly one entry per place.
QString nameList(const SheetPlan &sheet, const std::vector<Evaluatee> &rows)
{
    QString names;
    for (const int index : sheet.members)
        names += rows[size_t(index)].name + u'\r';
    return names;
}

Outcome checkPlannedSheets(const std::vector<SheetPlan> &sheets, int places)
{
    for (const SheetPlan &sheet : sheets) {
        // The first sheet with more members than places refuses the whole save.
        if (int(sheet.members.size()) > places)
            return Outcome::refused(sheetOverflowMessage(sheet.name(), int(sheet.members.size()), places));
    }
    return Outcome::success();
}

// Builds the sheets and result rows of the stored evaluatees; refused when a sheet would hold
// more evaluatees than the ballot has places.
Outcome buildSheetsAndResultRows(Database &db, int eventId, int places)
{
    const std::vector<Evaluatee> rows = storedInKeyOrder(db, eventId);
    const std::vector<SheetPlan> sheets = sheetsOf(rows);
    if (Outcome fits = checkPlannedSheets(sheets, places); !fits)
        return fits;
    int ord = 0;
    for (const SheetPlan &sheet : sheets) {
        QVariantList resultRows;
        for (const int index : sheet.members) {
            const Evaluatee &e = rows[size_t(index)];
            // ord keeps counting across sheets in plan order, so each evaluatee gets a single
            // number.
            ++ord;
            // Six result rows per evaluatee, tbr 0 to 5, each with the event, evaluatee id, name
            // (t1), tbr and ord.
            for (int tbr = 0; tbr <= 5; ++tbr)
                resultRows << eventId << e.id << e.name << tbr << ord;
        }
        insertResultRows(db, resultRows);
        // The sheet row is written after its result rows and carries its name list and member
        // count.
        db.insert(u"tb_cpby"_s, {u"cpid"_s, u"xms"_s, u"mNum"_s, u"name"_s},
                  {eventId, nameList(sheet, rows), int(sheet.members.size()), sheet.name()}, u"cpbyid"_s);
    }
    return Outcome::success();
}

// True when the list holds the stored rows in their order on their sheets, names aside.
bool onlyNamesDiffer(const Database &db, int eventId, const std::vector<Evaluatee> &list)
{
    if (eventId == 0)
        return false;
    // loadEvaluatees gives the stored list order (ord, id), which is what the grid list follows.
    const std::vector<Evaluatee> stored = loadEvaluatees(db, eventId);
    if (stored.size() != list.size())
        return false;
    for (size_t i = 0; i < list.size(); ++i) {
        // Names are not compared; a different length, id, cadre key or sheet number means a
        // rebuild.
        if (list[i].id != stored[i].id || list[i].cid != stored[i].cid || list[i].pageNo != stored[i].pageNo)
            return false;
    }
    return true;
}

// New names in place: the evaluatee rows, the result rows and the sheets' name lists.
void renameInPlace(Database &db, int eventId, const std::vector<Evaluatee> &list)
{
    for (const Evaluatee &e : list) {
        db.execute(u"update tb_cpdx set dxname=? where id=? and cpid=?"_s, {e.name, e.id, eventId});
        db.execute(u"update tb_CPS set t1=? where DXID=? and CPID=?"_s, {e.name, e.id, eventId});
    }
    const std::vector<Evaluatee> rows = storedInKeyOrder(db, eventId);
    const std::vector<SheetPlan> sheets = sheetsOf(rows);
    QSqlQuery q = db.query(u"select cpbyid from tb_cpby where cpid=? order by cpbyid"_s, {eventId});
    std::vector<int> cpbyids;
    while (q.next())
        cpbyids.push_back(q.value(0).toInt());
    // Planned sheets are matched to the stored sheet rows by position, which relies on the sheets
    // having been inserted in plan order; surplus rows on either side are left alone.
    for (size_t s = 0; s < sheets.size() && s < cpbyids.size(); ++s)
        db.execute(u"update tb_cpby set xms=? where cpbyid=?"_s, {nameList(sheets[s], rows), cpbyids[s]});
}

} // namespace

EventSaveResult saveEvent(Database &db, EventDraft &draft)
{
    // Every refusal before the transaction leaves the database and the draft untouched and returns
    // the draft's old id.
    if (draft.formName.isEmpty())
        return {Outcome::refused(kChooseForm), draft.event.id};
    const int formId = resolveFormId(db, draft.formName, draft.event.cpbId);
    const std::optional<CpbRecord> form = formId != 0 ? readCpb(db, formId) : std::nullopt;
    if (!form)
        return {Outcome::refused(kChooseForm), draft.event.id};
    const int code = EvaluationKind::khmethodOf(draft.event.cplb);
    if (code == 0)
        return {Outcome::refused(u"请选择测评类型！"_s), draft.event.id};
    // The form's code must equal the kind's code; for example, a form with khmethod 11 cannot
    // serve a "干部测评" event (code 1).
    if (form->khmethod != code)
        return {Outcome::refused(u"测评表“%1”不能用于%2。"_s.arg(draft.formName, draft.event.cplb)), draft.event.id};

    CpEvent event = draft.event;
    std::vector<Evaluatee> list = draft.evaluatees;
    const bool formChanged = form->id != event.cpbId;
    // Derived on every save; for example, RevP 50 and validP 47 give UnValidP 3.
    event.UnValidP = event.RevP - event.validP;
    event.tbrlb = form->tbrlb;
    event.qz = form->qz;
    event.cpbId = form->id;
    // Counted on every save: categories named on the form later are counted and weighted too.
    event.tbrlbs =
        int(std::count_if(form->tbrlb.begin(), form->tbrlb.end(), [](const QString &name) { return !name.isEmpty(); }));
    event.khmethod = code;
    const int places = sheetSizeOf(*form);

    Transaction tx(db);
    const EventChangeWatch changes(db, event.id);
    // Decided before any write, while the stored rows still hold the old list; for a new event
    // onlyNamesDiffer is false, so the list is written in full.
    const bool rename = draft.listChanged && onlyNamesDiffer(db, event.id, list);
    event.id = writeEventRow(db, event);
    if (rename) {
        renameInPlace(db, event.id, list);
    } else if (draft.listChanged) {
        writeEvaluatees(db, event.id, list);
        discardSheetsAndResults(db, event.id);
        if (Outcome built = buildSheetsAndResultRows(db, event.id, places); !built)
            return {built, draft.event.id}; // rolled back
    }
    // A rebuilt list was already checked against places; sheets that were kept must be checked
    // against the new form.
    if (formChanged && (rename || !draft.listChanged)) {
        // The sheets kept must fit the ballot of the form now used.
        if (Outcome fits = checkSheetsFitBallot(db, event.id); !fits)
            return {fits, draft.event.id}; // rolled back
    }
    changes.record(db, event.id);
    tx.commit();

    // The draft is updated only after the commit, so a refused or failed save leaves it as it was.
    draft.event = event;
    draft.evaluatees = list;
    draft.listChanged = false;
    return {Outcome::success(), event.id};
}

int ballotsDiscardedBySave(const Database &db, const EventDraft &draft)
{
    // Zero for an unchanged list, a new event or a rename only; otherwise the event's stored
    // ballots in tb_CPInput are counted.
    if (!draft.listChanged || draft.event.id == 0 || onlyNamesDiffer(db, draft.event.id, draft.evaluatees))
        return 0;
    return db.scalar(u"select count(id) from tb_CPInput where CPID=?"_s, {draft.event.id}).toInt();
}

QString discardQuestion(int ballots)
{
    return u"保存将删除已录入的%1张选票和统计结果，是否继续？"_s.arg(ballots);
}

bool hasPendingEdits(const Database &db, const EventDraft &draft)
{
    // A changed list, an event never stored or a stored row that has gone always counts as
    // pending.
    if (draft.listChanged || draft.event.id == 0)
        return true;
    const std::optional<CpEvent> stored = loadEvent(db, draft.event.id);
    if (!stored)
        return true;
    const CpEvent &e = draft.event;
    // Only these fields and the form's name are compared; the values a save derives from the form
    // are not.
    return e.cpmc != stored->cpmc || e.khDate != stored->khDate || e.cplb != stored->cplb || e.khz != stored->khz
           || e.dw != stored->dw || e.dwid != stored->dwid || e.OutP != stored->OutP || e.RevP != stored->RevP
           || draft.formName != formName(db, stored->cpbId);
}

bool updateToCurrentForm(Database &db, int eventId, const QString &formName)
{
    // The newest current version, meaning the highest id among the rows of that name not retired;
    // an invalid result means there is none.
    const QVariant id =
        db.scalar(u"select id from tb_cpb where isold="_s + db.dialect().sqlFalse() + u" and name=? order by id desc"_s,
                  {formName});
    if (!id.isValid())
        return false;
    Transaction tx(db);
    const EventChangeWatch changes(db, eventId);
    // Only cpbId changes here; the categories and weights copied earlier stay in the event row.
    db.execute(u"update tb_cp set cpbId=? where id=?"_s, {id.toInt(), eventId});
    changes.record(db, eventId);
    tx.commit();
    return true;
}

} // namespace quorvel
