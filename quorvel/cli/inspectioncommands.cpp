// inspections, export-inspections: the inspections of the database and their export to an
// export file, as "导出考核信息" writes it, so that a hand-over between offices can be scripted.
#include "clicommand.h"
#include "core/datetext.h"

#ifdef HAVE_QUORVEL_INSPECTION

#include "core/progress.h"
#include "database/database.h"
#include "database/dberror.h"
#include "inspection/inspectionexport.h"
#include "inspection/inspectionlist.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

namespace quorvel::cli {

namespace {

using namespace Qt::StringLiterals;

// Prints every inspection, either as a compact JSON array or as one tab-separated line per row
// (id, name, date, events). Returns 2 for a usage error and 1 when the database cannot be opened
// or raises a DbError.
int runInspections(const CliContext &context)
{
    // JSON output is chosen only when the arguments are exactly the single word "--json"; "--json
    // --json" or "--json x" are usage errors.
    const bool json = context.arguments == QStringList{u"--json"_s};
    // Any other argument, or no database option at all, gives the usage text and status 2 before
    // the database is touched.
    if (!context.hasDatabase() || (!json && !context.arguments.isEmpty())) {
        printError(u"usage: inspections [--json]"_s);
        return 2;
    }
    auto db = context.openDatabase();
    if (!db)
        return 1;
    try {
        const std::vector<InspectionRow> rows = inspections(*db);
        if (json) {
            QJsonArray list;
            for (const InspectionRow &row : rows) {
                // An invalid date becomes JSON null rather than a text, so consumers can tell an
                // inspection without a date from one with a date.
                list.append(QJsonObject{{u"id"_s, row.id},
                                        {u"name"_s, row.khName},
                                        {u"date"_s, row.khsjB.isValid() ? QJsonValue(dateText(row.khsjB)) : QJsonValue()},
                                        {u"events"_s, row.events}});
            }
            printOut(QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
            return 0;
        }
        for (const InspectionRow &row : rows)
            printOut(u"%1\t%2\t%3\t%4"_s.arg(row.id).arg(row.khName, dateText(row.khsjB)).arg(row.events));
    } catch (const DbError &e) {
        printError(e.message());
        return 1;
    }
    return 0;
}

int runExportInspections(const CliContext &context)
{
    const QString usage = u"usage: export-inspections --inspection ID [--inspection ID]... OUT"_s;
    QList<int> ids;
    QStringList positional;
    bool ok = context.hasDatabase();
    // The loop stops at the first bad word, because ok is part of the condition.
    for (qsizetype i = 0; ok && i < context.arguments.size(); ++i) {
        const QString &word = context.arguments.at(i);
        if (word == u"--inspection") {
            int id = 0;
            // "--inspection" must be followed by a word; a trailing "--inspection" clears ok.
            ok = i + 1 < context.arguments.size();
            if (ok)
                id = context.arguments.at(++i).toInt(&ok);
            // The id must parse as an integer greater than zero, so "0", "-4" or "x" are refused.
            // For "--inspection 3 --inspection 5 out.db" the loop gives ids [3, 5] and positional
            // [out.db].
            ok = ok && id > 0;
            // The id is appended even when it was refused, but then ok is false and the check
            // below rejects the whole command.
            ids << id;
        } else if (word.startsWith(u"--"_s)) {
            ok = false;
        } else {
            positional << word;
        }
    }
    // At least one inspection and exactly one output path are required.
    if (!ok || ids.isEmpty() || positional.size() != 1) {
        printError(usage);
        return 2;
    }
    // The output path is made absolute against the current directory before anything else runs.
    const QString out = QFileInfo(positional.first()).absoluteFilePath();
    auto db = context.openDatabase();
    if (!db)
        return 1;
    // The program's template is "DB/khOut.db" of the data folder; a server database without a
    // data folder builds one in a temporary folder.
    QTemporaryDir scratch;
    // With a data folder the template is its DB/khOut.db; without one it is khOut.db inside the
    // temporary folder, which is removed when scratch goes out of scope at the end of this
    // function.
    const QString templatePath =
        context.dataDir.isEmpty() ? scratch.filePath(u"khOut.db"_s) : QDir(context.dataDir).filePath(u"DB/khOut.db"_s);
    NullProgress progress;
    InspectionExportCounts counts;
    Outcome outcome;
    try {
        outcome = exportInspections(*db, ids, out, templatePath, progress, &counts);
    } catch (const DbError &e) {
        // A DbError is turned into a refused Outcome, so both kinds of failure print through the
        // single error path below.
        outcome = Outcome::refused(e.message());
    }
    if (!outcome) {
        printError(outcome.message);
        return 1;
    }
    // The counts are filled by exportInspections and reported only after a successful export.
    printOut(u"Exported %1 inspections (%2 events, %3 forms) to %4."_s.arg(counts.inspections)
                 .arg(counts.events)
                 .arg(counts.forms)
                 .arg(QDir::toNativeSeparators(out)));
    return 0;
}

// Both commands are registered while static objects are initialised, before main runs; because of
// the &&, export-inspections is registered only if registering inspections returned true.
const bool registered =
    registerCommand({u"inspections"_s,
                     u"inspections [--json]  list the inspections: id, name, date, number of events (one a line)"_s,
                     runInspections})
    && registerCommand({u"export-inspections"_s,
                        u"export-inspections --inspection ID [--inspection ID]... OUT\n"
                        u"                               write the chosen inspections to a new export file as "
                        u"\"导出考核信息\" does"_s,
                        runExportInspections});

} // namespace

} // namespace quorvel::cli

#endif
