// tally, tidy, delete-ballots and recommend-result: the recommendation commands, doing what the
// event window's "生成统计", "整理录入", "删除多页" and "推荐结果" do; add-recommendation, set-posts,
// add-candidates and import-votes set an event up and type its ballots from text files.
#include "clicommand.h"

#ifdef HAVE_QUORVEL_RECOMMENDATION

#include "changelog/staleresults.h"
#include "core/apppaths.h"
#include "core/office/gridexporter.h"
#include "core/progress.h"
#include "database/database.h"
#include "database/dberror.h"
#include "recommendation/ballot.h"
#include "recommendation/candidates.h"
#include "recommendation/resulttable.h"
#include "recommendation/tally.h"
#include "recommendation/tidy.h"
#include "recommendation/tjevent.h"
#include "recommendation/voteimport.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QJsonDocument>
#include <QRegularExpression>

#include <memory>

namespace quorvel::cli {

namespace {

using namespace Qt::StringLiterals;

struct Arguments
{
    QHash<QString, QString> options; // without the leading "--"
    QStringList positional;
    // Switch names without "--", in the order given; a repeated switch is listed twice.
    QStringList flags;
    // Cleared by an unknown option, a valued option with no word after it, or a valued option
    // given twice.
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
        // Switches are tested before valued options, so a name in both lists counts as a switch.
        if (switches.contains(name)) {
            parsed.flags << name;
        } else if (valued.contains(name) && i + 1 < words.size() && !parsed.options.contains(name)) {
            parsed.options.insert(name, words.at(++i));
        } else {
            // Parsing goes on after a bad word, but the flag makes every caller print its usage
            // text.
            parsed.ok = false;
        }
    }
    return parsed;
}

// The database and the recommendation event; prints why not and leaves db null otherwise.
struct Session
{
    std::unique_ptr<Database> db;
    TjEvent event;
};

// Opens the database and loads the event; a missing event is printed here.
Session open(const CliContext &context, int eventId)
{
    Session session;
    session.db = context.openDatabase();
    if (!session.db)
        return session;
    const std::optional<TjEvent> event = loadTjEvent(*session.db, eventId);
    if (!event) {
        printError(u"No recommendation event has the id %1."_s.arg(eventId));
        // The database is released when the event is missing, so callers need to check only s.db.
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
    // Only DbError is caught; work's own return value is passed through as the exit status.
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
    // A missing or non-positive --event, any positional word, a bad option or no database option
    // makes the command print its usage and return what printUsage returns.
    if (!a.ok || !a.positional.isEmpty() || !context.hasDatabase()
        || !positiveNumber(a.options.value(u"event"_s), &eventId))
        return printUsage(text);
    Session s = open(context, eventId);
    if (!s.db)
        return 1;
    return guarded([&] {
        NullProgress progress;
        // runTally gives the number of rows it wrote, which is printed.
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
        return printUsage(text);
    Session s = open(context, eventId);
    if (!s.db)
        return 1;
    QString path = a.options.value(u"log"_s);
    // Without --log, the log goes in the folder AppPaths::resolve gives for the data folder and
    // the application's folder, under tidyLogFileName().
    if (path.isEmpty()) {
        const QString folder = AppPaths::resolve(context.dataDir, QCoreApplication::applicationDirPath());
        path = QDir(folder).filePath(tidyLogFileName());
    }
    return guarded([&] {
        // The ballots are tidied before the log is written, so a log that cannot be written still
        // leaves the tidying done; the message says so.
        const std::vector<int> pages = tidyBallots(*s.db, eventId);
        QString error;
        // On success only the log's path is printed, in native separators.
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
    // All three numbers must be positive, but FIRST may be greater than LAST.
    if (!a.ok || !a.positional.isEmpty() || !context.hasDatabase()
        || !positiveNumber(a.options.value(u"event"_s), &eventId) || !positiveNumber(a.options.value(u"from"_s), &first)
        || !positiveNumber(a.options.value(u"to"_s), &last))
        return printUsage(text);
    Session s = open(context, eventId);
    if (!s.db)
        return 1;
    return guarded([&] {
        // deleteBallots is called even when first > last; its return value is printed as the
        // number of ballots the event has.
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
    // Exactly one output is required: with --json and one OUT both sides are true, and with
    // neither both are false, so both are refused. The size > 1 check catches --json together with
    // two or more words, which the equality test lets through.
    if (!a.ok || !context.hasDatabase() || !positiveNumber(a.options.value(u"event"_s), &eventId)
        || (style != u"1"_s && style != u"2"_s) || json == (a.positional.size() == 1) || a.positional.size() > 1)
        return printUsage(text);
    Session s = open(context, eventId);
    if (!s.db)
        return 1;
    return guarded([&] {
        // Stale results only give a warning on the error stream; the table is still built and
        // written.
        if (StaleResults::recommendation(*s.db, eventId))
            printError(StaleResults::warning());
        // The style has already been checked to be "1" or "2", so toInt gives 1 or 2.
        const ResultTable table = buildResultTable(*s.db, eventId, style.toInt());
        if (json) {
            printOut(QString::fromUtf8(QJsonDocument(resultTableJson(table.grid)).toJson(QJsonDocument::Compact)));
            return 0;
        }
        // An empty table is refused only for the spreadsheet; the JSON branch above prints it
        // anyway.
        if (table.grid.rows.isEmpty()) {
            printError(u"表格中无数据，无法导出!"_s);
            return 1;
        }
        // withXlsxSuffix adjusts the path's suffix, and the adjusted path is both written and
        // reported.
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

// --- Setting an event up from text files ---

// "--issued N" and the like: 0 when absent; false for anything but a whole number >= 0.
bool countOption(const Arguments &a, const QString &name, int *value)
{
    // An absent option gives 0 and true. "abc" fails the conversion and "-3" fails the range
    // check.
    bool ok = true;
    *value = a.options.contains(name) ? a.options.value(name).toInt(&ok) : 0;
    return ok && *value >= 0;
}

int runAddRecommendationCommand(const CliContext &context)
{
    const QString text = u"add-recommendation --name NAME --posts POSTS.txt [--date YYYY-MM-DD] "
                         u"[--categories \"名1,名2,…\"] [--issued N] [--received N]"_s;
    const Arguments a =
        parse(context.arguments, {u"name"_s, u"posts"_s, u"date"_s, u"categories"_s, u"issued"_s, u"received"_s});
    TjEvent event;
    event.cpmc = a.options.value(u"name"_s).trimmed();
    // A trimmed name that is empty, a missing --posts or a bad count all lead to the usage
    // message.
    bool ok = a.ok && a.positional.isEmpty() && context.hasDatabase() && !event.cpmc.isEmpty()
              && a.options.contains(u"posts"_s) && countOption(a, u"issued"_s, &event.outP)
              && countOption(a, u"received"_s, &event.revP);
    // --date is optional, but a given date must match yyyy-MM-dd and be a real date; "2024-02-30"
    // is refused.
    if (a.options.contains(u"date"_s)) {
        event.khDate = QDate::fromString(a.options.value(u"date"_s), u"yyyy-MM-dd"_s);
        ok = ok && event.khDate.isValid();
    }
    // Categories may be separated by ASCII or full-width commas; the expression is built once and
    // reused.
    static const QRegularExpression comma(u"[,，]"_s);
    const QStringList categories = a.options.value(u"categories"_s, u"领导干部,中层及其他"_s).split(comma);
    // More than six categories is a usage error, which keeps the loop below within tbrlb's first
    // six entries.
    if (!ok || categories.size() > 6)
        return printUsage(text + u"\n(at most six categories)"_s);
    // Each category is trimmed as it is stored; an empty --categories gives one empty category.
    for (int k = 0; k < int(categories.size()); ++k)
        event.tbrlb[k] = categories[k].trimmed();

    QStringList lines;
    std::vector<PostRow> posts;
    // The posts file is read and parsed before the database is opened, so a bad file fails without
    // touching it.
    if (!readListFile(a.options.value(u"posts"_s), &lines))
        return 1;
    if (const Outcome parsed = parsePostList(lines, &posts); !parsed) {
        printError(a.options.value(u"posts"_s) + u": "_s + parsed.message);
        return 1;
    }
    // The database is opened only after every argument and the posts file have been checked.
    std::unique_ptr<Database> db = context.openDatabase();
    if (!db)
        return 1;
    return guarded([&] {
        if (const Outcome saved = saveTjEvent(*db, event, posts); !saved) {
            printError(saved.message);
            return 1;
        }
        printOut(u"Created recommendation %1 with %2 posts."_s.arg(event.id).arg(posts.size()));
        return 0;
    });
}

int runSetPostsCommand(const CliContext &context)
{
    const QString text = u"set-posts --event ID --posts POSTS.txt [--delete-votes]"_s;
    const Arguments a = parse(context.arguments, {u"event"_s, u"posts"_s}, {u"delete-votes"_s});
    int eventId = 0;
    // --posts and a positive --event are required; --delete-votes is a switch.
    if (!a.ok || !a.positional.isEmpty() || !context.hasDatabase() || !a.options.contains(u"posts"_s)
        || !positiveNumber(a.options.value(u"event"_s), &eventId))
        return printUsage(text);
    QStringList lines;
    std::vector<PostRow> posts;
    // The file is read and parsed before the database and event are opened, so a bad file never
    // reaches them.
    if (!readListFile(a.options.value(u"posts"_s), &lines))
        return 1;
    if (const Outcome parsed = parsePostList(lines, &posts); !parsed) {
        printError(a.options.value(u"posts"_s) + u": "_s + parsed.message);
        return 1;
    }
    Session s = open(context, eventId);
    if (!s.db)
        return 1;
    return guarded([&] {
        PostChanges changes;
        const bool deleteVotes = a.flags.contains(u"delete-votes"_s);
        // changes is filled in even when the save is refused, so the number of votes at stake can
        // be reported below.
        const Outcome saved = savePosts(*s.db, eventId, posts, deleteVotes, &changes);
        if (!saved) {
            printError(saved.message);
            // The hint is printed only when the refusal came without --delete-votes while votes
            // would have been removed.
            if (!deleteVotes && changes.votesDeleted > 0)
                printError(u"Give --delete-votes to delete %1 votes with their posts."_s.arg(changes.votesDeleted));
            return 1;
        }
        printOut(u"Kept %1, added %2, re-seated %3, removed %4 posts; %5 votes deleted."_s.arg(changes.kept)
                     .arg(changes.added)
                     .arg(changes.reseated)
                     .arg(changes.removed)
                     .arg(changes.votesDeleted));
        return 0;
    });
}

int runAddCandidatesCommand(const CliContext &context)
{
    const QString text = u"add-candidates --event ID NAMES.txt"_s;
    const Arguments a = parse(context.arguments, {u"event"_s});
    int eventId = 0;
    // Exactly one positional word, the names file, is required.
    if (!a.ok || a.positional.size() != 1 || !context.hasDatabase()
        || !positiveNumber(a.options.value(u"event"_s), &eventId))
        return printUsage(text);
    QStringList lines;
    if (!readListFile(a.positional.first(), &lines))
        return 1;
    Session s = open(context, eventId);
    if (!s.db)
        return 1;
    return guarded([&] {
        int added = 0;
        int skipped = 0;
        // Rows are numbered by the file's non-blank lines, so a refusal names the list entry.
        const Outcome done = addCandidates(*s.db, eventId, parseCandidateList(lines), &added, &skipped);
        if (!done) {
            printError(a.positional.first() + u": "_s + done.message);
            return 1;
        }
        // skipped counts the names that were already listed and were not added again.
        printOut(u"Added %1 candidates (%2 already listed)."_s.arg(added).arg(skipped));
        return 0;
    });
}

int runImportVotesCommand(const CliContext &context)
{
    const QString text = u"import-votes --event ID FILE [--category N]"_s;
    const Arguments a = parse(context.arguments, {u"event"_s, u"category"_s});
    int eventId = 0;
    bool categoryOk = true;
    // --category defaults to "0", meaning no category, and must convert to an integer.
    const int category = a.options.value(u"category"_s, u"0"_s).toInt(&categoryOk);
    // The category must lie between 0 and 6; anything else, like any other bad argument, gives the
    // usage text.
    if (!a.ok || a.positional.size() != 1 || !context.hasDatabase()
        || !positiveNumber(a.options.value(u"event"_s), &eventId) || !categoryOk || category < 0 || category > 6)
        return printUsage(text + u"\n(--category 0 for none, or 1-6)"_s);
    QStringList lines;
    if (!readListFile(a.positional.first(), &lines))
        return 1;
    Session s = open(context, eventId);
    if (!s.db)
        return 1;
    return guarded([&] {
        // The lines are passed as read; importVotes reports how many ballots it stored and the
        // first and last number.
        const VoteImport result = importVotes(*s.db, eventId, lines, category);
        if (!result.outcome) {
            printError(a.positional.first() + u": "_s + result.outcome.message);
            return 1;
        }
        // The number range is printed only when at least one ballot was stored.
        if (result.stored == 0)
            printOut(u"Stored 0 ballots."_s);
        else
            printOut(u"Stored %1 ballots (numbers %2–%3)."_s.arg(result.stored).arg(result.first).arg(result.last));
        return 0;
    });
}

// Each command is held in its own flag, so a refused registration does not stop the ones after it;
// all run while static objects are initialised, before main.
const bool addRecommendationRegistered = registerCommand(
    {u"add-recommendation"_s,
     u"add-recommendation --name NAME --posts POSTS.txt [--date YYYY-MM-DD] [--categories \"名1,名2,…\"]\n"
     u"                   [--issued N] [--received N]\n"
     u"                               create a recommendation event; POSTS.txt one post a line: name<TAB>seats"_s,
     runAddRecommendationCommand});
const bool setPostsRegistered = registerCommand(
    {u"set-posts"_s,
     u"set-posts --event ID --posts POSTS.txt [--delete-votes]\n"
     u"                               replace an event's posts; votes of removed or renamed posts go only with\n"
     u"                               --delete-votes, and seats below the names a ballot holds are refused"_s,
     runSetPostsCommand});
const bool addCandidatesRegistered =
    registerCommand({u"add-candidates"_s,
                     u"add-candidates --event ID NAMES.txt\n"
                     u"                               append candidates, one a line (name, or name<TAB>current post)"_s,
                     runAddCandidatesCommand});
const bool importVotesRegistered = registerCommand(
    {u"import-votes"_s,
     u"import-votes --event ID FILE [--category N]\n"
     u"                               store ballots, one a line, names separated by tabs or , ， 、 filling the\n"
     u"                               ballot's lines in order, after the highest ballot number"_s,
     runImportVotesCommand});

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
