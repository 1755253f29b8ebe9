// import-ballots and export-ballots: ballot files of one sheet of an evaluation event, read and
// written as the input window's "读入文件" and "导出" do.
#include "clicommand.h"

#ifdef HAVE_QUORVEL_BALLOTS

#include "ballots/ballotfile.h"
#include "ballots/ballotimport.h"
#include "ballots/ballotsheet.h"
#include "ballots/ballotstore.h"
#include "core/progress.h"
#include "database/database.h"
#include "database/dberror.h"
#include "evaluation/cpevent.h"

#include <QHash>

#include <memory>

namespace quorvel::cli {

namespace {

using namespace Qt::StringLiterals;

// The words of a command: options (with a value unless listed as flags) and positional words.
struct Words
{
    // Options that take a value, keyed by the option word; a repeated option keeps its last value
    // because insert replaces the earlier one.
    QHash<QString, QString> options;
    // Flag words in the order given; a repeated flag is listed twice, which contains() does not
    // notice.
    QStringList flags;
    QStringList positional;
    // Set at the first unusable word, after which parsing stops and the remaining words are left
    // unread.
    QString error;
};

// Any word starting with "--" must be a listed flag or valued option, and a valued option takes
// the very next word even if it also starts with "--". Example: "--sheet 5 in.txt --replace" gives
// options {--sheet: 5}, positional [in.txt] and flags [--replace].
Words parseWords(const QStringList &arguments, const QStringList &valued, const QStringList &flags)
{
    Words words;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &word = arguments.at(i);
        if (!word.startsWith(u"--"_s)) {
            words.positional << word;
        } else if (flags.contains(word)) {
            words.flags << word;
        } else if (!valued.contains(word)) {
            words.error = u"Unknown option %1"_s.arg(word);
            return words;
        } else if (i + 1 >= arguments.size()) {
            words.error = u"%1 needs a value"_s.arg(word);
            return words;
        } else {
            words.options.insert(word, arguments.at(++i));
        }
    }
    return words;
}

// Puts the parse error, if any, on its own line before the usage text; the return value 2 is the
// usage exit status.
int usage(const Words &words, const QString &text)
{
    printError((words.error.isEmpty() ? QString() : words.error + u'\n') + u"usage: "_s + text);
    return 2;
}

// Owns the opened database so that it outlives the sheet and event loaded from it for the rest of
// the command.
struct SheetSession
{
    std::unique_ptr<Database> db;
    BallotSheet sheet;
    CpEvent event;
};

// Opens the database and finds the sheet and its event; prints why not and gives false.
bool openSheet(const CliContext &context, int cpbyid, SheetSession *session)
{
    session->db = context.openDatabase();
    if (!session->db)
        return false;
    // The event is looked up only when the sheet exists; a missing sheet and a sheet whose event
    // is missing both print the same message naming the sheet id.
    const std::optional<BallotSheet> sheet = loadSheet(*session->db, cpbyid);
    const std::optional<CpEvent> event = sheet ? loadEvent(*session->db, sheet->cpid) : std::nullopt;
    if (!sheet || !event) {
        printError(u"测评表%1不存在。"_s.arg(cpbyid));
        return false;
    }
    session->sheet = *sheet;
    session->event = *event;
    return true;
}

const QString kImportUsage = u"import-ballots --sheet CPBYID FILE --category from-file|1|2|3|4 "
                             u"[--invalid skip|valid] [--replace] [--max-rows N] [--has-category]"_s;
const QString kExportUsage = u"export-ballots --sheet CPBYID OUT.txt"_s;

int runImportBallots(const CliContext &context)
{
    const Words words = parseWords(context.arguments, {u"--sheet"_s, u"--category"_s, u"--invalid"_s, u"--max-rows"_s},
                                   {u"--replace"_s, u"--has-category"_s});
    // sheetOk starts false so a missing --sheet fails, since empty text does not convert; rowsOk
    // starts true because --max-rows is optional.
    bool sheetOk = false;
    bool rowsOk = true;
    const int cpbyid = words.options.value(u"--sheet"_s).toInt(&sheetOk);
    BallotImportOptions options;
    const QString category = words.options.value(u"--category"_s);
    const QString invalid = words.options.value(u"--invalid"_s, u"valid"_s);
    if (words.options.contains(u"--max-rows"_s))
        options.maxRows = words.options.value(u"--max-rows"_s).toInt(&rowsOk);
    // Only "from-file" or a single digit 1 to 4 sets the category; anything else, such as "10" or
    // "01", leaves options.category as it was for the check below to judge.
    if (category == u"from-file")
        options.category = BallotImportOptions::FromFile;
    else if (category.size() == 1 && category.at(0) >= u'1' && category.at(0) <= u'4')
        options.category = category.toInt();
    // Every argument problem gives usage status 2 and is caught before the database is opened.
    if (!words.error.isEmpty() || !context.hasDatabase() || !sheetOk || !rowsOk || options.maxRows < 1
        || words.positional.size() != 1 || options.category < 0 || (invalid != u"skip" && invalid != u"valid"))
        return usage(words, kImportUsage);
    options.invalidAsValid = invalid == u"valid";
    options.replace = words.flags.contains(u"--replace"_s);
    const QString path = words.positional.first();
    // There is no check box to forget: reading the category from the file means it is there.
    options.categoryColumn =
        words.flags.contains(u"--has-category"_s) || options.category == BallotImportOptions::FromFile;

    SheetSession session;
    if (!openSheet(context, cpbyid, &session))
        return 1;
    try {
        QString refusal;
        // The number of marks a ballot holds comes from the event's form and the sheet's names;
        // zero or less means the sheet cannot take ballots, and refusal carries the reason.
        const int positions = sheetPositionCount(*session.db, session.event.cpbId, session.sheet.names, &refusal);
        if (positions <= 0) {
            printError(refusal);
            return 1;
        }
        BallotStore store(*session.db, session.event.id, cpbyid);
        NullProgress progress;
        const BallotImport::Result result =
            BallotImport::importFile(*session.db, store, path, options, positions, progress);
        if (!result.outcome) {
            printError(result.outcome.message);
            return 1;
        }
        // With nothing stored no number range is printed. Otherwise, for example, stored 3 with
        // firstOrd 12 prints "numbers 12-14".
        if (result.stored == 0)
            printOut(u"Stored 0 ballots in sheet %1 (%2 lines skipped)"_s.arg(cpbyid).arg(result.skipped));
        else
            printOut(u"Stored %1 ballots in sheet %2 as numbers %3-%4 (%5 lines skipped)"_s.arg(result.stored)
                         .arg(cpbyid)
                         .arg(result.firstOrd)
                         .arg(result.firstOrd + result.stored - 1)
                         .arg(result.skipped));
    } catch (const DbError &e) {
        // On a database error the appended message tells the user that none of the file's ballots
        // were imported.
        printError(e.message() + u"\n文件中的测评票均未导入。"_s);
        return 1;
    }
    return 0;
}

int runExportBallots(const CliContext &context)
{
    const Words words = parseWords(context.arguments, {u"--sheet"_s}, {});
    bool sheetOk = false;
    const int cpbyid = words.options.value(u"--sheet"_s).toInt(&sheetOk);
    if (!words.error.isEmpty() || !context.hasDatabase() || !sheetOk || words.positional.size() != 1)
        return usage(words, kExportUsage);
    SheetSession session;
    if (!openSheet(context, cpbyid, &session))
        return 1;
    try {
        QString error;
        if (!BallotFile::write(*session.db, cpbyid, words.positional.first(), &error)) {
            printError(error);
            return 1;
        }
        // The count is read after writing, straight from tb_CPInput for this sheet id, so it
        // reports the sheet's stored rows rather than anything the writer counted.
        const int count = session.db->scalar(u"select count(*) from tb_CPInput where CPBYID=?"_s, {cpbyid}).toInt();
        printOut(u"Wrote %1 ballots of sheet %2 to %3"_s.arg(count).arg(cpbyid).arg(words.positional.first()));
    } catch (const DbError &e) {
        printError(e.message());
        return 1;
    }
    return 0;
}

// Evaluated during static initialization, which adds both commands to the registry before main
// runs; the flag itself is never read.
const bool registered =
    registerCommand({u"import-ballots"_s,
                     kImportUsage
                         + u"\n                       read a ballot file (.txt, .xls, .xlsx) into a sheet "
                           u"as \"读入文件\" does; prints how many ballots were stored and lines skipped"_s,
                     runImportBallots})
    && registerCommand({u"export-ballots"_s,
                        kExportUsage
                            + u"\n                       write a sheet's ballots as \"导出\" does "
                              u"(one line per ballot: category, then marks)"_s,
                        runExportBallots});

} // namespace

} // namespace quorvel::cli

#endif
