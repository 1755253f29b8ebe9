// report, export-results: the printed evaluation report and the result pages' spreadsheet exports.
#include "clicommand.h"

#ifdef HAVE_QUORVEL_RESULTS

#include "changelog/staleresults.h"
#include "core/progress.h"
#include "database/database.h"
#include "database/dberror.h"
#include "results/report/evaluationreport.h"
#include "core/office/gridexport.h"
#include "results/resultgrids.h"
#include "statistics/singleindicatorbuild.h"
#include "statistics/singlepersonbuild.h"

#include <QHash>

#include <memory>

namespace quorvel::cli {

namespace {

using namespace Qt::StringLiterals;

// "--name value" options, the flags named in `flags`, and the remaining words as positionals;
// false when an option is unknown or lacks its value.
bool parseArguments(const QStringList &arguments, const QStringList &known, const QStringList &flags,
                    QHash<QString, QString> *options, QStringList *positionals)
{
    // Flags are tested before the "--" prefix, so a flag never takes the next word as its value. A
    // repeated option overwrites the earlier one. Example: "--event 7 --percent out.xlsx" gives
    // options {--event: 7, --percent: 1} and positionals [out.xlsx].
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &word = arguments.at(i);
        if (flags.contains(word)) {
            options->insert(word, u"1"_s);
        } else if (word.startsWith(u"--"_s)) {
            // A known option in the last position has no value and fails. The value is taken
            // whatever it looks like, so "--event --page" stores "--page" as the event.
            if (!known.contains(word) || i + 1 >= arguments.size())
                return false;
            options->insert(word, arguments.at(++i));
        } else {
            // Any word without the "--" prefix is positional, including single-dash words such as
            // "-x".
            positionals->append(word);
        }
    }
    return true;
}

// An absent option reaches here as an empty string, which toInt rejects. This is what makes
// --event mandatory in both commands. Note that *value is written even when false is returned.
bool toNumber(const QString &text, int *value)
{
    bool ok = false;
    *value = text.toInt(&ok);
    return ok && *value >= 0;
}

int usageError(const QString &usage)
{
    printError(usage);
    return 2;
}

int runReport(const CliContext &context)
{
    const QString usage = u"usage: report --event ID OUT.pdf"_s;
    QHash<QString, QString> options;
    QStringList positionals;
    int eventId = 0;
    // Exactly one positional is allowed, the output PDF. An extra word or a missing file name is a
    // usage error.
    if (!parseArguments(context.arguments, {u"--event"_s}, {}, &options, &positionals) || positionals.size() != 1
        || !toNumber(options.value(u"--event"_s), &eventId))
        return usageError(usage);
    auto db = context.openDatabase();
    if (!db)
        return 1;
    try {
        // Only the presence of the context matters here. An event that does not load is reported
        // by id.
        if (!loadResultContext(*db, eventId)) {
            printError(u"There is no evaluation event %1."_s.arg(eventId));
            return 1;
        }
        // Stale results only produce a warning on the error stream; the report is still written
        // from them.
        if (StaleResults::evaluation(*db, eventId))
            printError(StaleResults::warning());
        NullProgress progress;
        const ReportResult result = writeEvaluationReport(*db, eventId, positionals.first(), progress);
        if (!result.outcome) {
            printError(result.outcome.message);
            return 1;
        }
        printOut(u"Wrote the report of event %1 (%2 pages) to %3."_s.arg(eventId)
                     .arg(result.pages)
                     .arg(positionals.first()));
    } catch (const DbError &e) {
        printError(e.message());
        return 1;
    }
    return 0;
}

int runExportResults(const CliContext &context)
{
    const QString usage = u"usage: export-results --event ID --page votes|scores|indicator|person [--category TBR] "
                          u"[--indicator ORD] [--person DXID] [--percent] OUT.xlsx"_s;
    QHash<QString, QString> options;
    QStringList positionals;
    int eventId = 0;
    int tbr = 0;
    // --category is optional, and tbr stays 0 when it is absent. When given, it must be 0 to 5;
    // "--category 6" or "--category x" is a usage error.
    if (!parseArguments(context.arguments,
                        {u"--event"_s, u"--page"_s, u"--category"_s, u"--indicator"_s, u"--person"_s}, {u"--percent"_s},
                        &options, &positionals)
        || positionals.size() != 1 || !toNumber(options.value(u"--event"_s), &eventId)
        || (options.contains(u"--category"_s) && (!toNumber(options.value(u"--category"_s), &tbr) || tbr > 5)))
        return usageError(usage);
    const QString kind = options.value(u"--page"_s);
    int indicator = 0;
    int dxid = 0;
    // Only the option belonging to the chosen page is checked. --indicator or --person given with
    // another page is accepted and ignored.
    if (kind == u"indicator"_s) {
        // Only the lower bound can be checked before loading, because the upper bound depends on
        // the event's form (checked after loading).
        if (!toNumber(options.value(u"--indicator"_s), &indicator) || indicator < 1)
            return usageError(usage);
    } else if (kind == u"person"_s) {
        if (!toNumber(options.value(u"--person"_s), &dxid))
            return usageError(usage);
    } else if (kind != u"votes"_s && kind != u"scores"_s) {
        return usageError(usage);
    }

    auto db = context.openDatabase();
    if (!db)
        return 1;
    try {
        const std::optional<ResultContext> loaded = loadResultContext(*db, eventId);
        if (!loaded) {
            printError(u"There is no evaluation event %1."_s.arg(eventId));
            return 1;
        }
        if (StaleResults::evaluation(*db, eventId))
            printError(StaleResults::warning());
        NullProgress progress;
        ResultGrid grid;
        if (kind == u"votes"_s) {
            grid = buildVoteSummary(*db, *loaded, tbr);
        } else if (kind == u"scores"_s) {
            grid = buildScoreSummary(*db, *loaded, tbr);
        } else if (kind == u"indicator"_s) {
            // The command line counts indicators from 1. The comparison gets the zero-based index,
            // while buildSingleIndicator gets the ordinal itself: "--indicator 3" passes 2 and 3.
            if (indicator > loaded->indicatorCount()) {
                printError(u"The form of event %1 has no indicator %2 (it has %3)."_s.arg(eventId).arg(indicator).arg(
                    loaded->indicatorCount()));
                return 1;
            }
            grid = buildIndicatorComparison(*loaded, indicator - 1, tbr,
                                            buildSingleIndicator(*db, eventId, indicator, tbr, progress));
        } else {
            // An invalid scalar means no tb_cpdx row links this evaluatee to the event.
            if (!db->scalar(u"select id from tb_cpdx where cpid=? and id=?"_s, {eventId, dxid}).isValid()) {
                printError(u"Event %1 has no evaluatee %2."_s.arg(eventId).arg(dxid));
                return 1;
            }
            // Single-person rows are built only when none exist, so rows already present are
            // reused as they are. person-result instead deletes them and rebuilds.
            if (!hasSinglePersonRows(*db, eventId, dxid)) {
                if (const Outcome built = buildSinglePerson(*db, eventId, dxid, progress); !built) {
                    printError(built.message);
                    return 1;
                }
            }
            grid = buildPersonResults(*db, *loaded, dxid, options.contains(u"--percent"_s));
        }
        QString written;
        // The message at the end prints the path reported back in `written`, not the argument as
        // typed.
        const Outcome exported = GridExport::write(grid.grid, positionals.first(), &written);
        if (!exported) {
            printError(exported.message);
            return 1;
        }
        printOut(u"Exported %1 rows of the %2 page of event %3 to %4."_s.arg(grid.rowCount())
                     .arg(kind)
                     .arg(eventId)
                     .arg(written));
    } catch (const DbError &e) {
        printError(e.message());
        return 1;
    }
    return 0;
}

// report passes true as the fourth field. export-results leaves that field out.
const bool reportRegistered =
    registerCommand({u"report"_s,
                     u"report --event ID OUT.pdf\n"
                     u"                               write the event's evaluation report as an A4 PDF"_s,
                     runReport, true});
const bool exportResultsRegistered =
    registerCommand({u"export-results"_s,
                     u"export-results --event ID --page votes|scores|indicator|person [--category TBR]\n"
                     u"            [--indicator ORD] [--person DXID] [--percent] OUT.xlsx\n"
                     u"                               export a result page's grid as the page's \"导出Excel\" does"_s,
                     runExportResults});

} // namespace

} // namespace quorvel::cli

#endif
