// add-event, add-evaluatees: evaluation events and their evaluatees, saved as the event
// window's "保存" saves them.
#include "clicommand.h"

#ifdef HAVE_QUORVEL_EVALUATION

#include "database/database.h"
#include "database/dberror.h"
#include "evaluation/cpevent.h"
#include "evaluation/evaluateenames.h"
#include "evaluation/evaluationkind.h"
#include "evaluation/eventsave.h"
#include "evaluation/sheetassignment.h"

#include <QHash>

#include <memory>

namespace quorvel::cli {

namespace {

using namespace Qt::StringLiterals;

// "--name value" pairs; false when an option is unknown or lacks its value.
bool parseOptions(const QStringList &arguments, const QStringList &known, QHash<QString, QString> *options)
{
    // Steps two words at a time, so every word must be a known option followed by its value and a
    // positional word fails; a repeated option keeps its last value.
    for (qsizetype i = 0; i < arguments.size(); i += 2) {
        const QString &name = arguments.at(i);
        if (!known.contains(name) || i + 1 >= arguments.size())
            return false;
        options->insert(name, arguments.at(i + 1));
    }
    return true;
}

// Accepts 0, unlike positiveNumber, so the "0" defaults of optional options pass; a unit of 0
// means no unit is set.
bool toNumber(const QString &text, int *value)
{
    bool ok = false;
    *value = text.toInt(&ok);
    return ok && *value >= 0;
}

// Saves the draft with its changed list; prints the refusal or the error and returns 1 then.
int save(Database &db, EventDraft &draft)
{
    try {
        const EventSaveResult result = saveEvent(db, draft);
        if (!result.outcome) {
            printError(result.outcome.message);
            return 1;
        }
    } catch (const DbError &e) {
        printError(e.message());
        return 1;
    }
    return 0;
}

// Each typed name becomes an Evaluatee whose other fields are all 0.
std::vector<Evaluatee> typedEvaluatees(const QStringList &names)
{
    std::vector<Evaluatee> list;
    for (const QString &name : names)
        list.push_back({0, name, 0, 0});
    return list;
}

int runAddEvent(const CliContext &context)
{
    // The text already begins with "usage: ", which is why it goes through printError rather than
    // printUsage, which would add the prefix again.
    const QString usage = u"usage: add-event --form FORM_ID --kind KIND --name NAME [--date YYYY-MM-DD] [--unit DWID] "
                          u"[--issued N] [--received N] [--inspection KHID] --evaluatees NAMES.txt"_s;
    QHash<QString, QString> o;
    if (!context.hasDatabase()
        || !parseOptions(context.arguments,
                         {u"--form"_s, u"--kind"_s, u"--name"_s, u"--date"_s, u"--unit"_s, u"--issued"_s,
                          u"--received"_s, u"--evaluatees"_s, u"--inspection"_s},
                         &o)
        || !o.contains(u"--form"_s) || !o.contains(u"--kind"_s) || !o.contains(u"--name"_s)
        || !o.contains(u"--evaluatees"_s)) {
        printError(usage);
        return 2;
    }
    EventDraft draft;
    CpEvent &event = draft.event;
    int formId = 0;
    int unitId = 0;
    // Chained with &&, so after the first failure the remaining options are not parsed; absent
    // optional numbers default to "0".
    bool ok = toNumber(o.value(u"--form"_s), &formId);
    ok = ok && toNumber(o.value(u"--issued"_s, u"0"_s), &event.OutP);
    ok = ok && toNumber(o.value(u"--received"_s, u"0"_s), &event.RevP);
    ok = ok && toNumber(o.value(u"--unit"_s, u"0"_s), &unitId);
    int inspectionId = 0;
    ok = ok && toNumber(o.value(u"--inspection"_s, u"0"_s), &inspectionId);
    if (o.contains(u"--date"_s)) {
        event.khDate = QDate::fromString(o.value(u"--date"_s), u"yyyy-MM-dd"_s);
        ok = ok && event.khDate.isValid();
    }
    if (!ok) {
        printError(usage);
        return 2;
    }
    event.cplb = o.value(u"--kind"_s);
    // khmethodOf gives 0 for a kind it does not know; the error lists every accepted kind.
    if (EvaluationKind::khmethodOf(event.cplb) == 0) {
        printError(u"Unknown kind %1: give one of %2"_s.arg(event.cplb, EvaluationKind::all().join(u", "_s)));
        return 2;
    }
    event.cpmc = o.value(u"--name"_s);

    QStringList names;
    QString error;
    // The name list is read before the database is opened, so an unreadable list fails without
    // touching the database.
    if (!readEvaluateeNames(o.value(u"--evaluatees"_s), &names, &error)) {
        printError(error);
        return 1;
    }
    auto db = context.openDatabase();
    if (!db)
        return 1;
    draft.formName = formName(*db, formId);
    if (draft.formName.isEmpty()) {
        printError(u"No evaluation form has the id %1."_s.arg(formId));
        return 1;
    }
    // The form of that id, even when an older version carries the same name.
    event.cpbId = formId;
    if (unitId != 0) {
        // An invalid QVariant means no row has that id.
        const QVariant unit = db->scalar(u"select name from tb_department where ID=?"_s, {unitId});
        if (!unit.isValid()) {
            printError(u"No unit has the id %1."_s.arg(unitId));
            return 1;
        }
        event.dw = unit.toString();
        event.dwid = unitId;
    }
    // --inspection: the event belongs to that inspection (tb_cp.khID), set in the same
    // transaction as the event is saved.
    if (o.contains(u"--inspection"_s)
        && db->scalar(u"select count(*) from tb_khManage where id=?"_s, {inspectionId}).toInt() == 0) {
        printError(u"No inspection has the id %1."_s.arg(inspectionId));
        return 1;
    }
    appendEvaluatees(draft.evaluatees, typedEvaluatees(names), sheetSizeOfFormId(*db, formId));
    draft.listChanged = true;
    // The save and the khID update share one transaction; a refused save returns before the update
    // and before commit is called.
    try {
        Transaction tx(*db);
        if (const int status = save(*db, draft))
            return status;
        if (o.contains(u"--inspection"_s))
            db->execute(u"update tb_cp set khID=? where id=?"_s, {inspectionId, draft.event.id});
        tx.commit();
    } catch (const DbError &e) {
        printError(e.message());
        return 1;
    }
    // Prints only the new event id, which the save filled into the draft.
    printOut(QString::number(draft.event.id));
    return 0;
}

int runAddEvaluatees(const CliContext &context)
{
    const QString usage = u"usage: add-evaluatees --event ID --evaluatees NAMES.txt"_s;
    QHash<QString, QString> o;
    int eventId = 0;
    // toNumber accepts 0 for --event, so only a missing, negative or non-numeric id gives usage
    // status 2 here.
    if (!context.hasDatabase() || !parseOptions(context.arguments, {u"--event"_s, u"--evaluatees"_s}, &o)
        || !o.contains(u"--evaluatees"_s) || !toNumber(o.value(u"--event"_s), &eventId)) {
        printError(usage);
        return 2;
    }
    QStringList names;
    QString error;
    if (!readEvaluateeNames(o.value(u"--evaluatees"_s), &names, &error)) {
        printError(error);
        return 1;
    }
    auto db = context.openDatabase();
    if (!db)
        return 1;
    const std::optional<CpEvent> event = loadEvent(*db, eventId);
    // An event whose khmethod is 21 is reported with the same message as an event that does not
    // exist.
    if (!event || event->khmethod == 21) {
        printError(u"No evaluation event has the id %1."_s.arg(eventId));
        return 1;
    }
    EventDraft draft;
    draft.event = *event;
    draft.formName = formName(*db, event->cpbId);
    if (draft.formName.isEmpty()) {
        printError(u"The event %1 has no evaluation form."_s.arg(eventId));
        return 1;
    }
    draft.evaluatees = loadEvaluatees(*db, eventId);
    const std::size_t before = draft.evaluatees.size();
    appendEvaluatees(draft.evaluatees, typedEvaluatees(names), sheetSizeOfFormId(*db, event->cpbId));
    draft.listChanged = true;
    int discarded = 0;
    try {
        // The discarded ballots are counted before saving, from the draft with its appended names,
        // so the number reflects what the save is about to remove.
        discarded = ballotsDiscardedBySave(*db, draft);
    } catch (const DbError &e) {
        printError(e.message());
        return 1;
    }
    if (const int status = save(*db, draft))
        return status;
    // The total is the earlier count plus the names given. Example: 10 existing evaluatees and 3
    // names print "Added 3 … (13 in all)".
    printOut(u"Added %1 evaluatees to event %2 (%3 in all); %4 ballots discarded."_s.arg(names.size())
                 .arg(eventId)
                 .arg(before + names.size())
                 .arg(discarded));
    return 0;
}

const bool addEventRegistered = registerCommand(
    {u"add-event"_s,
     u"add-event --form FORM_ID --kind 干部测评|领导班子测评|领导班子民意调查 --name NAME [--date YYYY-MM-DD]\n"
     u"            [--unit DWID] [--issued N] [--received N] [--inspection KHID] --evaluatees NAMES.txt\n"
     u"                               create an evaluation event with one evaluatee per line; prints its id"_s,
     runAddEvent});
const bool addEvaluateesRegistered =
    registerCommand({u"add-evaluatees"_s,
                     u"add-evaluatees --event ID --evaluatees NAMES.txt\n"
                     u"                               append evaluatees to an event (its ballots and results are "
                     u"discarded; says how many ballots)"_s,
                     runAddEvaluatees});

} // namespace

} // namespace quorvel::cli

#endif
