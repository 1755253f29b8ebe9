// tally, tidy, delete-ballots and recommend-result: the recommendation commands, doing what the
// event window's "生成统计", "整理录入", "删除多页" and "推荐结果" do.
#include "clicommand.h"

#ifdef HAVE_QUORVEL_RECOMMENDATION

#include "changelog/staleresults.h"
#include "core/apppaths.h"
#include "core/office/gridexporter.h"
#include "core/progress.h"
#include "database/database.h"
#include "database/dberror.h"
#include "recommendation/ballot.h"
#include "recommendation/resulttable.h"
#include "recommendation/tally.h"
#include "recommendation/tidy.h"
#include "recommendation/tjevent.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QJsonDocument>

#include <memory>

namespace quorvel::cli {

namespace {

using namespace Qt::StringLiterals;

struct Arguments
{
    QHash<QString, QString> options; // without the leading "--"
    QStringList positional;
    QStringList flags;
    bool ok = true;
};

// "--name value" options, "--flag" switches and positional words.
Arguments parse(const QStringList &words, const QStringList &valued, const QStringList &switches = {})
{
    Arguments parsed;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &word = words.at(i);
        if (!word.startsWith(u"--"_s)) {
            parsed.positional << word;
            continue;
        }
        const QString name = word.mid(2);
        if (switches.contains(name)) {
            parsed.flags << name;
        } else if (valued.contains(name) && i + 1 < words.size() && !parsed.options.contains(name)) {
            parsed.options.insert(name, words.at(++i));
        } else {
            parsed.ok = false;
        }
    }
    return parsed;
}

bool positiveNumber(const QString &text, int *value)
{
    bool ok = false;
    *value = text.toInt(&ok);
    return ok && *value > 0;
}

int usage(const QString &text)
{
    printError(u"usage: "_s + text);
    return 2;
}

// The database and the recommendation event; prints why not and leaves db null otherwise.
struct Session
{
    std::unique_ptr<Database> db;
    TjEvent event;
};

Session open(const CliContext &context, int eventId)
{
    Session session;
    QString error;
    session.db = Database::open(context.connectionSettings(), &error);
    if (!session.db) {
        printError(u"Cannot open the database %1: %2"_s.arg(context.connectionSettings().describe(), error));
        return session;
    }
    const std::optional<TjEvent> event = loadTjEvent(*session.db, eventId);
    if (!event) {
        printError(u"No recommendation event has the id %1."_s.arg(eventId));
        session.db.reset();
        return session;
    }
    session.event = *event;
    return session;
}

// Runs the work; a database error is printed and gives status 1.
template<typename Work>
int guarded(Work work)
{
    try {
        return work();
    } catch (const DbError &e) {
        printError(e.message());
        return 1;
    }
}

int runTallyCommand(const CliContext &context)
{
    const QString text = u"tally --event ID"_s;
    const Arguments a = parse(context.arguments, {u"event"_s});
    int eventId = 0;
    if (!a.ok || !a.positional.isEmpty() || !context.hasDatabase()
        || !positiveNumber(a.options.value(u"event"_s), &eventId))
        return usage(text);
    Session s = open(context, eventId);
    if (!s.db)
        return 1;
    return guarded([&] {
        NullProgress progress;
        const int rows = runTally(*s.db, eventId, progress);
        printOut(u"Tallied event %1: %2 rows."_s.arg(eventId).arg(rows));
        return 0;
    });
}

int runTidyCommand(const CliContext &context)
{
    const QString text = u"tidy --event ID [--log FILE]"_s;
    const Arguments a = parse(context.arguments, {u"event"_s, u"log"_s});
    int eventId = 0;
    if (!a.ok || !a.positional.isEmpty() || !context.hasDatabase()
        || !positiveNumber(a.options.value(u"event"_s), &eventId))
        return usage(text);
    Session s = open(context, eventId);
    if (!s.db)
        return 1;
    QString path = a.options.value(u"log"_s);
    if (path.isEmpty()) {
        const QString folder = AppPaths::resolve(context.dataDir, QCoreApplication::applicationDirPath());
        path = QDir(folder).filePath(tidyLogFileName());
    }
    return guarded([&] {
        const std::vector<int> pages = tidyBallots(*s.db, eventId);
        QString error;
        if (!writeTidyLog(path, tidyLogText(s.event, pages), &error)) {
            printError(u"The ballots were tidied, but %1 cannot be written: %2"_s.arg(path, error));
            return 1;
        }
        printOut(QDir::toNativeSeparators(path));
        return 0;
    });
}

int runDeleteBallotsCommand(const CliContext &context)
{
    const QString text = u"delete-ballots --event ID --from FIRST --to LAST"_s;
    const Arguments a = parse(context.arguments, {u"event"_s, u"from"_s, u"to"_s});
    int eventId = 0;
    int first = 0;
    int last = 0;
    if (!a.ok || !a.positional.isEmpty() || !context.hasDatabase()
        || !positiveNumber(a.options.value(u"event"_s), &eventId) || !positiveNumber(a.options.value(u"from"_s), &first)
        || !positiveNumber(a.options.value(u"to"_s), &last))
        return usage(text);
    Session s = open(context, eventId);
    if (!s.db)
        return 1;
    return guarded([&] {
        const int count = deleteBallots(*s.db, eventId, first, last);
        if (first > last)
            printOut(u"No ballots deleted (%1 > %2); event %3 has %4 ballots."_s.arg(first).arg(last).arg(eventId).arg(
                count));
        else
            printOut(u"Deleted ballots %1-%2 of event %3; it has %4 ballots."_s.arg(first).arg(last).arg(eventId).arg(
                count));
        return 0;
    });
}

int runRecommendResultCommand(const CliContext &context)
{
    const QString text = u"recommend-result --event ID --style 1|2 (--json | OUT.xlsx)"_s;
    const Arguments a = parse(context.arguments, {u"event"_s, u"style"_s}, {u"json"_s});
    int eventId = 0;
    const QString style = a.options.value(u"style"_s);
    const bool json = a.flags.contains(u"json"_s);
    if (!a.ok || !context.hasDatabase() || !positiveNumber(a.options.value(u"event"_s), &eventId)
        || (style != u"1"_s && style != u"2"_s) || json == (a.positional.size() == 1) || a.positional.size() > 1)
        return usage(text);
    Session s = open(context, eventId);
    if (!s.db)
        return 1;
    return guarded([&] {
        if (StaleResults::recommendation(*s.db, eventId))
            printError(StaleResults::warning());
        const ResultTable table = buildResultTable(*s.db, eventId, style.toInt());
        if (json) {
            printOut(QString::fromUtf8(QJsonDocument(resultTableJson(table.grid)).toJson(QJsonDocument::Compact)));
            return 0;
        }
        if (table.grid.rows.isEmpty()) {
            printError(u"表格中无数据，无法导出!"_s);
            return 1;
        }
        const QString path = GridExporter::withXlsxSuffix(a.positional.first());
        GridExporter exporter;
        if (!exporter.write(table.grid, path)) {
            printError(exporter.errorString());
            return 1;
        }
        printOut(u"Wrote %1 (%2 rows)."_s.arg(QDir::toNativeSeparators(path)).arg(table.grid.rows.size()));
        return 0;
    });
}

const bool tallyRegistered = registerCommand(
    {u"tally"_s,
     u"tally --event ID\n"
     u"                               count a recommendation event's votes per person, post and rater category"_s,
     runTallyCommand});
const bool tidyRegistered = registerCommand(
    {u"tidy"_s,
     u"tidy --event ID [--log FILE]\n"
     u"                               drop blank ballots, number the others 1.., write 得票统计.log and print its path"_s,
     runTidyCommand});
const bool deleteBallotsRegistered =
    registerCommand({u"delete-ballots"_s,
                     u"delete-ballots --event ID --from FIRST --to LAST\n"
                     u"                               delete ballots FIRST..LAST and move the later ones down"_s,
                     runDeleteBallotsCommand});
const bool recommendResultRegistered = registerCommand(
    {u"recommend-result"_s,
     u"recommend-result --event ID --style 1|2 (--json | OUT.xlsx)\n"
     u"                               print the result table of the last tally as JSON, or write it to a spreadsheet"_s,
     runRecommendResultCommand});

} // namespace

} // namespace quorvel::cli

#endif
