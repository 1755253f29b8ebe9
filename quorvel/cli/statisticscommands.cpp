// stats, person-result and indicator-result: the statistics run of an evaluation event and the
// two tables the result pages build from it.
#include "clicommand.h"

#ifdef HAVE_QUORVEL_STATISTICS

#include "core/progress.h"
#include "database/database.h"
#include "database/dberror.h"
#include "evaluation/cpevent.h"
#include "forms/khmethod.h"
#include "statistics/singleindicatorbuild.h"
#include "statistics/singlepersonbuild.h"
#include "statistics/statisticsrun.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace quorvel::cli {

namespace {

using namespace Qt::StringLiterals;

// Every option of `required` given once with a whole number of at least 0; nothing else.
bool parseNumbers(const QStringList &arguments, const QStringList &required, QHash<QString, int> *values)
{
    // The word count must be exactly twice the number of required options, so each option appears
    // once. Their order is free. A repeat that keeps the count right, such as "--event 4 --event
    // 5" where --event and --person are required, is caught by the duplicate test below.
    if (arguments.size() != required.size() * 2)
        return false;
    for (qsizetype i = 0; i < arguments.size(); i += 2) {
        const QString &name = arguments.at(i);
        bool ok = false;
        const int value = arguments.at(i + 1).toInt(&ok);
        // Unknown names, duplicates, non-numbers and negative values all fail. So a returned map
        // always holds every required option with a value of 0 or more.
        if (!required.contains(name) || values->contains(name) || !ok || value < 0)
            return false;
        values->insert(name, value);
    }
    return true;
}

// The database with the evaluation event checked; prints why not and leaves `status` at 1.
struct EventSession
{
    std::unique_ptr<Database> db;
    // Only openEvent sets 0, and only after the event is found. db can be open while status is
    // still 1.
    int status = 1;
};

EventSession openEvent(const CliContext &context, int eventId)
{
    EventSession session;
    session.db = context.openDatabase();
    // Returns status 1 without printing here when the database cannot be opened.
    if (!session.db)
        return session;
    const std::optional<CpEvent> event = loadEvent(*session.db, eventId);
    // An event whose method is Recommendation is reported exactly as if the id did not exist, so
    // the statistics commands only ever work on evaluation events.
    if (!event || event->khmethod == Khmethod::Recommendation) {
        printError(u"No evaluation event has the id %1."_s.arg(eventId));
        return session;
    }
    session.status = 0;
    return session;
}

int runStats(const CliContext &context)
{
    QHash<QString, int> o;
    // A missing database source and bad options both give the usage. printUsage's return value is
    // the exit status.
    if (!context.hasDatabase() || !parseNumbers(context.arguments, {u"--event"_s}, &o))
        return printUsage(u"stats --event ID"_s);
    const int eventId = o.value(u"--event"_s);
    EventSession session = openEvent(context, eventId);
    if (session.status != 0)
        return session.status;
    try {
        NullProgress progress;
        const StatisticsRunResult result = runStatistics(*session.db, eventId, progress);
        if (!result.outcome) {
            printError(result.outcome.message);
            return 1;
        }
        const StatisticsSummary &s = result.summary;
        printOut(
            u"Counted %1 ballots on %2 sheets of event %3 for %4 evaluatees; %5 result rows written."_s.arg(s.ballots)
                .arg(s.sheets)
                .arg(eventId)
                .arg(s.evaluatees)
                .arg(s.rowsWritten));
        // The note goes to the error stream after the summary, and the command still exits with 0.
        if (!s.note.isEmpty())
            printError(s.note);
    } catch (const DbError &e) {
        printError(e.message());
        return 1;
    }
    return 0;
}

int runPersonResult(const CliContext &context)
{
    QHash<QString, int> o;
    if (!context.hasDatabase() || !parseNumbers(context.arguments, {u"--event"_s, u"--person"_s}, &o))
        return printUsage(u"person-result --event ID --person DXID"_s);
    const int eventId = o.value(u"--event"_s);
    const int dxid = o.value(u"--person"_s);
    EventSession session = openEvent(context, eventId);
    if (session.status != 0)
        return session.status;
    Database &db = *session.db;
    try {
        // The evaluatee must belong to this event. An id from another event counts as absent.
        if (db.scalar(u"select count(*) from tb_cpdx where id=? and cpid=?"_s, {dxid, eventId}).toInt() == 0) {
            printError(u"Event %1 has no evaluatee with the id %2."_s.arg(eventId).arg(dxid));
            return 1;
        }
        // The delete and the rebuild are committed together. commit is reached only when the build
        // succeeds, so returning on a failed build or an exception leaves the delete uncommitted.
        Transaction transaction(db);
        // Built afresh, so that nothing of an earlier build stays behind.
        db.execute(u"delete from tb_CPS1 where CPID=? and DXID=?"_s, {eventId, dxid});
        NullProgress progress;
        const Outcome outcome = buildSinglePerson(db, eventId, dxid, progress);
        if (!outcome) {
            printError(outcome.message);
            return 1;
        }
        transaction.commit();
        // The count is taken after the commit, so it reports the rows just stored for this
        // evaluatee.
        const int rows = db.scalar(u"select count(*) from tb_CPS1 where CPID=? and DXID=?"_s, {eventId, dxid}).toInt();
        printOut(u"Wrote %1 single-person rows for evaluatee %2 of event %3."_s.arg(rows).arg(dxid).arg(eventId));
    } catch (const DbError &e) {
        printError(e.message());
        return 1;
    }
    return 0;
}

// The JSON keys repeat the CpDetailRow field names one for one, including the underscore in _as.
QJsonObject toJson(const CpDetailRow &row)
{
    return QJsonObject{{u"CPID"_s, row.CPID},       {u"ord"_s, row.ord},       {u"text1"_s, row.text1},
                       {u"allNum"_s, row.allNum},   {u"score"_s, row.score},   {u"_as"_s, row._as},
                       {u"bs"_s, row.bs},           {u"cs"_s, row.cs},         {u"ds"_s, row.ds},
                       {u"tValidP"_s, row.tValidP}, {u"validP"_s, row.validP}, {u"ap"_s, row.ap},
                       {u"bp"_s, row.bp},           {u"cp"_s, row.cp},         {u"dp"_s, row.dp}};
}

int runIndicatorResult(const CliContext &context)
{
    const QString usage = u"indicator-result --event ID --indicator ORD --category TBR"_s;
    QHash<QString, int> o;
    if (!context.hasDatabase()
        || !parseNumbers(context.arguments, {u"--event"_s, u"--indicator"_s, u"--category"_s}, &o))
        return printUsage(usage);
    const int tbr = o.value(u"--category"_s);
    // parseNumbers already guarantees tbr is 0 or more, so only the upper bound needs checking
    // here. The explanation is printed before the usage.
    if (tbr > 5) {
        printError(u"--category takes 0 (all ballots), 1 to 4 (a rater category) or 5 (weighted)."_s);
        return printUsage(usage);
    }
    const int eventId = o.value(u"--event"_s);
    const int indicator = o.value(u"--indicator"_s);
    EventSession session = openEvent(context, eventId);
    if (session.status != 0)
        return session.status;
    try {
        // Counts the tb_cpbi indicator rows of the form that the event's tb_cp row points to.
        // Indicator 0 means the overall score, so a form with 12 indicators accepts 0 to 12 and
        // rejects 13.
        const int indicators =
            session.db
                ->scalar(u"select count(*) from tb_cpbi where bid=(select cpbId from tb_cp where id=?)"_s, {eventId})
                .toInt();
        if (indicator > indicators) {
            printError(
                u"The form of event %1 has %2 indicators; give 0 for the overall score or 1 to %2."_s.arg(eventId).arg(
                    indicators));
            return 1;
        }
        NullProgress progress;
        QJsonArray rows;
        for (const CpDetailRow &row : buildSingleIndicator(*session.db, eventId, indicator, tbr, progress))
            rows.append(toJson(row));
        // The whole table is printed as one compact JSON array on a single line.
        printOut(QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact)));
    } catch (const DbError &e) {
        printError(e.message());
        return 1;
    }
    return 0;
}

const bool statsRegistered =
    registerCommand({u"stats"_s,
                     u"stats --event ID\n"
                     u"                               count the event's ballots into its vote counts and scores"_s,
                     runStats});
const bool personResultRegistered =
    registerCommand({u"person-result"_s,
                     u"person-result --event ID --person DXID\n"
                     u"                               build the single-person table of an evaluatee (tb_CPS1)"_s,
                     runPersonResult});
const bool indicatorResultRegistered =
    registerCommand({u"indicator-result"_s,
                     u"indicator-result --event ID --indicator ORD --category TBR\n"
                     u"                               print the single-indicator table (ORD 0 = overall, TBR 0-5) "
                     u"as JSON"_s,
                     runIndicatorResult});

} // namespace

} // namespace quorvel::cli

#endif
