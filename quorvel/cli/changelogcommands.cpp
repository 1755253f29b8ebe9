// verify, log: checking stored results against their ballots and the change log's chain, and
// printing the change log.
#include "clicommand.h"

#ifdef HAVE_QUORVEL_CHANGELOG_VERIFY

#include "changelog/changekind.h"
#include "changelog/changelogquery.h"
#include "changelog/verify/resultverify.h"
#include "database/database.h"
#include "database/dberror.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace quorvel::cli {

namespace {

using namespace Qt::StringLiterals;

// Exit status when the event could not be checked at all (database not opened, event refused,
// database error), kept apart from 1, which means the check ran and found differences or broken
// links.
constexpr int kCouldNotCheck = 3;

// The words of a command: "--name value" options of `known`, the flags of `flags`; false for
// anything else, an option given twice or without its value.
bool parseOptions(const QStringList &arguments, const QStringList &known, const QStringList &flags,
                  QHash<QString, QString> *options)
{
    // Each option or flag may appear once; a repeat fails through the contains check. A flag is
    // stored with the value "1", so callers test it with contains. Example: "--event 4 --json"
    // gives {--event: 4, --json: 1}, while a lone "--event" or any positional word fails.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &word = arguments.at(i);
        if (options->contains(word))
            return false;
        if (flags.contains(word))
            options->insert(word, u"1"_s);
        else if (known.contains(word) && i + 1 < arguments.size())
            options->insert(word, arguments.at(++i));
        else
            return false;
    }
    return true;
}

// --event is required: when absent it reads as empty text, which positiveNumber rejects. The exit
// status is 0 only when the report passed, meaning no differences and an intact chain.
int runVerify(const CliContext &context)
{
    const QString usage = u"verify --event ID [--json]"_s;
    QHash<QString, QString> options;
    int eventId = 0;
    if (!context.hasDatabase() || !parseOptions(context.arguments, {u"--event"_s}, {u"--json"_s}, &options)
        || !positiveNumber(options.value(u"--event"_s), &eventId))
        return printUsage(usage);
    std::unique_ptr<Database> db = context.openDatabase();
    if (!db)
        return kCouldNotCheck;
    try {
        const VerifyResult result = verifyEvent(*db, eventId);
        if (!result.outcome) {
            printError(result.outcome.message);
            return kCouldNotCheck;
        }
        // The JSON form prints the whole report as a single compact line.
        if (options.contains(u"--json"_s)) {
            printOut(QString::fromUtf8(QJsonDocument(verifyReportJson(result.report)).toJson(QJsonDocument::Compact)));
        } else {
            for (const QString &line : verifyReportLines(result.report))
                printOut(line);
        }
        return result.report.passed() ? 0 : 1;
    } catch (const DbError &e) {
        printError(u"Cannot check event %1: %2"_s.arg(eventId).arg(e.message()));
        return kCouldNotCheck;
    }
}

// An absent value becomes JSON null rather than 0.
QJsonValue optionalNumber(const std::optional<int> &value)
{
    return value ? QJsonValue(*value) : QJsonValue();
}

// Only a null QString becomes JSON null; an empty but non-null string stays "".
QJsonValue optionalText(const QString &text)
{
    return text.isNull() ? QJsonValue() : QJsonValue(text);
}

// The event id wins when both ids are set; the questionnaire id is shown only without an event id,
// and with neither the subject stands alone.
QString eventText(const ChangeLogRecord &r)
{
    if (r.cpid)
        return u"%1 (event %2)"_s.arg(r.subject).arg(*r.cpid);
    if (r.wjid)
        return u"%1 (questionnaire %2)"_s.arg(r.subject).arg(*r.wjid);
    return r.subject;
}

// The --event filter must be a positive number and --since must parse exactly as yyyy-MM-dd, else
// usage status 2; without them the filter keeps its defaults.
int runLog(const CliContext &context)
{
    const QString usage = u"log [--event ID] [--since YYYY-MM-DD] [--json]"_s;
    QHash<QString, QString> options;
    ChangeLogFilter filter;
    if (!context.hasDatabase()
        || !parseOptions(context.arguments, {u"--event"_s, u"--since"_s}, {u"--json"_s}, &options))
        return printUsage(usage);
    if (options.contains(u"--event"_s)) {
        int eventId = 0;
        if (!positiveNumber(options.value(u"--event"_s), &eventId))
            return printUsage(usage);
        filter.cpid = eventId;
    }
    if (options.contains(u"--since"_s)) {
        const QString since = options.value(u"--since"_s);
        filter.since = QDate::fromString(since, u"yyyy-MM-dd"_s);
        if (!filter.since.isValid())
            return printUsage(usage);
    }
    std::unique_ptr<Database> db = context.openDatabase();
    // Returns 1 here, not verify's 3, matching the log help text where 1 means the database is
    // unreadable.
    if (!db)
        return 1;
    try {
        const std::vector<ChangeLogRecord> records = readChangeLog(*db, filter);
        if (options.contains(u"--json"_s)) {
            QJsonArray entries;
            for (const ChangeLogRecord &r : records) {
                entries.append(QJsonObject{{u"id"_s, r.seq},
                                           {u"time"_s, r.time},
                                           {u"user"_s, r.user},
                                           {u"computer"_s, r.computer},
                                           {u"event"_s, optionalNumber(r.cpid)},
                                           {u"kind"_s, r.kind},
                                           {u"description"_s, r.description},
                                           {u"before"_s, optionalText(r.before)},
                                           {u"after"_s, optionalText(r.after)},
                                           {u"hash"_s, r.hash}});
            }
            // The JSON form returns here, so the tab-separated lines below are not printed as
            // well.
            printOut(QString::fromUtf8(QJsonDocument(entries).toJson(QJsonDocument::Compact)));
            return 0;
        }
        for (const ChangeLogRecord &r : records) {
            // One tab-separated line per record: id, local time, user, computer, event, kind
            // label, description; the before and after texts and the hash appear only in the JSON
            // form.
            printOut(QStringList{QString::number(r.seq), localTimeText(r.time), r.user, r.computer, eventText(r),
                                 changekind::label(r.kind), r.description}
                         .join(u'\t'));
        }
    } catch (const DbError &e) {
        printError(e.message());
        return 1;
    }
    return 0;
}

const bool verifyRegistered = registerCommand(
    {u"verify"_s,
     u"verify --event ID [--json]\n"
     u"                               recount the event's results (or tally) from its ballots and check\n"
     u"                               the change log; exit 0 verified, 1 differences or broken links,\n"
     u"                               2 usage, 3 could not check"_s,
     runVerify});
const bool logRegistered =
    registerCommand({u"log"_s,
                     u"log [--event ID] [--since YYYY-MM-DD] [--json]\n"
                     u"                               print the change log, oldest first; exit 0 printed,\n"
                     u"                               1 database unreadable, 2 usage"_s,
                     runLog});

} // namespace

} // namespace quorvel::cli

#endif
