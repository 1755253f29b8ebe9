// import-answers, filter-answers, answer-stats and raw-answers: the questionnaire commands;
// add-questionnaire creates a questionnaire from a question list, as the wizard does.
#include "clicommand.h"

#ifdef HAVE_QUORVEL_QUESTIONNAIRE

#include "core/progress.h"
#include "database/database.h"
#include "database/dberror.h"
#include "questionnaire/answerfilter.h"
#include "questionnaire/answerimport.h"
#include "questionnaire/answerresults.h"
#include "questionnaire/questionnaire.h"
#include "questionnaire/questionnairedraft.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace quorvel::cli {

namespace {

// The words of a command: "--name value" options and the remaining positional words.
struct ParsedArguments
{
    // Keyed by the option name without its leading "--"; a repeated option replaces the earlier
    // value.
    QHash<QString, QString> options;
    // Words that do not start with "--", in the order they were given.
    QStringList positional;
    // Empty unless parsing stopped; it holds the first problem found.
    QString error;
};

// Each word starting with "--" must name a known option and be followed by a value, which is taken
// as it stands even if it too starts with "--". Parsing stops at the first error. For example,
// ["--questionnaire", "7", "ans.txt"] gives options {questionnaire: "7"} and positional
// ["ans.txt"].
ParsedArguments parse(const QStringList &arguments, const QStringList &known)
{
    ParsedArguments parsed;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &word = arguments.at(i);
        if (!word.startsWith(QStringLiteral("--"))) {
            parsed.positional << word;
            continue;
        }
        const QString name = word.mid(2);
        if (!known.contains(name)) {
            parsed.error = QStringLiteral("Unknown option %1").arg(word);
            return parsed;
        }
        if (i + 1 >= arguments.size()) {
            parsed.error = QStringLiteral("%1 needs a value").arg(word);
            return parsed;
        }
        parsed.options.insert(name, arguments.at(++i));
    }
    return parsed;
}

// Opens the database and checks the questionnaire; prints the error and gives the exit status
// otherwise (2 for usage, 1 for a failure).
struct Session
{
    // Null when the status is 2 or the database could not be opened; it stays open when only the
    // questionnaire is missing.
    std::unique_ptr<Database> db;
    int wjid = 0;
    // 0 means the session is ready; callers return any other value as their exit status.
    int status = 0;
};

Session openSession(const CliContext &context, const ParsedArguments &parsed, const QString &command)
{
    Session session;
    bool isNumber = false;
    // A missing option yields an empty string, so isNumber is false and the command falls through
    // to the usage message.
    session.wjid = parsed.options.value(QStringLiteral("questionnaire")).toInt(&isNumber);
    // A parse error from the caller is reported here, on its own line before the usage text, so
    // the run functions skip their own usage checks when parsed.error is set.
    if (!parsed.error.isEmpty() || !context.hasDatabase() || !isNumber) {
        printError((parsed.error.isEmpty() ? QString() : parsed.error + u'\n')
                   + QStringLiteral("%1 needs --data-dir DIR or --pg CONNINFO and --questionnaire WJID").arg(command));
        session.status = 2;
        return session;
    }
    session.db = context.openDatabase();
    if (!session.db) {
        session.status = 1;
        return session;
    }
    // A questionnaire that does not exist is a failure (status 1), not a usage error.
    if (!readQuestionnaire(*session.db, session.wjid)) {
        printError(QStringLiteral("问卷%1不存在。").arg(session.wjid));
        session.status = 1;
    }
    return session;
}

// A JSON file's top-level array; false with *error when it cannot be read or is no array.
bool readJsonArray(const QString &path, QJsonArray *array, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    QByteArray bytes = file.readAll();
    // A UTF-8 byte-order mark is stripped first, because QJsonDocument::fromJson does not accept
    // it.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    // A file that parses but holds an object or a scalar is refused just as a syntax error is,
    // with "not an array" as the reason.
    if (parseError.error != QJsonParseError::NoError || !document.isArray()) {
        *error = QStringLiteral("%1 does not hold a JSON array: %2")
                     .arg(path, parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                             : QStringLiteral("not an array"));
        return false;
    }
    *array = document.array();
    return true;
}

bool isWholeNumber(const QJsonValue &value)
{
    // True only for JSON numbers without a fractional part: 3 and 3.0 pass, while 3.5 and the
    // string "3" do not.
    return value.isDouble() && value.toDouble() == double(qint64(value.toDouble()));
}

// --sheets: nullopt without the option; false with *error for an unreadable file.
bool readSheets(const ParsedArguments &parsed, SheetFilter *sheets, QString *error)
{
    // An absent or empty --sheets leaves *sheets as the caller constructed it and succeeds.
    const QString path = parsed.options.value(QStringLiteral("sheets"));
    if (path.isEmpty())
        return true;
    QJsonArray array;
    if (!readJsonArray(path, &array, error))
        return false;
    QList<int> list;
    for (const QJsonValue &value : array) {
        // One element that is not a whole number rejects the whole file.
        if (!isWholeNumber(value)) {
            *error = QStringLiteral("%1: sheet numbers must be whole numbers").arg(path);
            return false;
        }
        list << value.toInt();
    }
    *sheets = list;
    return true;
}

// Serialises the object on a single line, the output format of every command in this file.
QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

int runImportAnswers(const CliContext &context)
{
    // The three options import-answers accepts; --questionnaire is checked later by openSession.
    const ParsedArguments parsed =
        parse(context.arguments, {QStringLiteral("questionnaire"), QStringLiteral("group"), QStringLiteral("multi")});
    // --multi defaults to "keep" when it is not given.
    const QString multi = parsed.options.value(QStringLiteral("multi"), QStringLiteral("keep"));
    // These checks are skipped when parsing failed, so that openSession can print the parse error
    // together with the usage text.
    if (parsed.error.isEmpty() && (parsed.positional.size() != 1 || (multi != u"keep" && multi != u"blank"))) {
        printError(QStringLiteral(
            "import-answers needs --questionnaire WJID, one FILE, and optionally --group NAME and --multi keep|blank"));
        return 2;
    }
    Session session = openSession(context, parsed, QStringLiteral("import-answers"));
    if (session.status != 0)
        return session.status;
    try {
        NullProgress progress;
        // The import request holds, in order, the questionnaire id, the single input file, the
        // group (empty when --group is absent) and how multiple marks are treated.
        const AnswerImport::Result result =
            AnswerImport::run(*session.db,
                              {session.wjid, parsed.positional.first(), parsed.options.value(QStringLiteral("group")),
                               multi == u"blank" ? AnswerFile::MultiChoice::Blank : AnswerFile::MultiChoice::KeepFirst},
                              progress);
        if (!result.outcome) {
            printError(result.outcome.message);
            return 1;
        }
        // On success only the number of sheets the file used is printed.
        printOut(QString::number(result.sheetsUsed));
    } catch (const DbError &e) {
        printError(e.message());
        return 1;
    }
    return 0;
}

int runFilterAnswers(const CliContext &context)
{
    const ParsedArguments parsed = parse(
        context.arguments, {QStringLiteral("questionnaire"), QStringLiteral("conditions"), QStringLiteral("group")});
    // --conditions is required and no positional word is allowed; parse errors are again left for
    // openSession to report.
    if (parsed.error.isEmpty()
        && (!parsed.positional.isEmpty() || !parsed.options.contains(QStringLiteral("conditions")))) {
        printError(QStringLiteral("filter-answers needs --questionnaire WJID --conditions COND.json [--group NAME]"));
        return 2;
    }
    Session session = openSession(context, parsed, QStringLiteral("filter-answers"));
    if (session.status != 0)
        return session.status;
    try {
        const QString path = parsed.options.value(QStringLiteral("conditions"));
        QJsonArray array;
        QString error;
        if (!readJsonArray(path, &array, &error)) {
            printError(error);
            return 1;
        }
        // Maps each question id of this questionnaire to its title; the map both checks that a
        // condition names one of its questions and supplies the title that goes into the
        // condition.
        QHash<int, QString> titles;
        for (const WjdcItem &item : questionnaireItems(*session.db, session.wjid))
            titles.insert(item.id, item.tm);
        std::vector<AnswerCondition> conditions;
        for (const QJsonValue &value : array) {
            // An element that is not an object becomes an empty object, which then fails the
            // checks below.
            const QJsonObject object = value.toObject();
            const QJsonValue question = object.value(QStringLiteral("question"));
            const int itemId = question.toInt();
            // A condition is refused unless "question" is a whole number naming a question of this
            // questionnaire and "letter" is a string.
            if (!isWholeNumber(question) || !titles.contains(itemId)
                || !object.value(QStringLiteral("letter")).isString()) {
                printError(QStringLiteral("%1: each condition needs \"question\" (a question of questionnaire %2) "
                                          "and \"letter\"")
                               .arg(path)
                               .arg(session.wjid));
                return 1;
            }
            conditions.push_back({itemId, titles.value(itemId), object.value(QStringLiteral("letter")).toString()});
        }
        // An optional, so that an absent --group is told apart from an empty one such as --group
        // "".
        std::optional<QString> group;
        if (parsed.options.contains(QStringLiteral("group")))
            group = parsed.options.value(QStringLiteral("group"));
        QList<int> sheets;
        NullProgress progress;
        const Outcome done = filterSheets(*session.db, session.wjid, conditions, group, &sheets, progress);
        if (!done) {
            printError(done.message);
            return 1;
        }
        QJsonArray sheetArray;
        for (int ord : sheets)
            sheetArray.append(ord);
        // Prints, for example, {"count":2,"sheets":[4,9]} for two matching sheets.
        printOut(compact({{QStringLiteral("count"), int(sheets.size())}, {QStringLiteral("sheets"), sheetArray}}));
    } catch (const DbError &e) {
        printError(e.message());
        return 1;
    }
    return 0;
}

// answer-stats and raw-answers share their arguments.
template<typename Build>
int runResults(const CliContext &context, const QString &command, Build build)
{
    // build is any callable taking (Database &, int, const SheetFilter &) and returning the
    // QJsonObject to print.
    const ParsedArguments parsed =
        parse(context.arguments, {QStringLiteral("questionnaire"), QStringLiteral("sheets")});
    // Only options are allowed; a parse error is left for openSession to report.
    if (parsed.error.isEmpty() && !parsed.positional.isEmpty()) {
        printError(QStringLiteral("%1 needs --questionnaire WJID [--sheets SHEETS.json]").arg(command));
        return 2;
    }
    Session session = openSession(context, parsed, command);
    if (session.status != 0)
        return session.status;
    try {
        // Left default-constructed when --sheets is absent.
        SheetFilter sheets;
        QString error;
        if (!readSheets(parsed, &sheets, &error)) {
            printError(error);
            return 1;
        }
        printOut(compact(build(*session.db, session.wjid, sheets)));
    } catch (const DbError &e) {
        printError(e.message());
        return 1;
    }
    return 0;
}

QJsonObject statisticsJson(Database &db, int wjid, const SheetFilter &sheets)
{
    NullProgress progress;
    // answerStatistics gives the option letters as columns, and each row holds its counts in the
    // same order as those letters.
    const AnswerStatistics statistics = answerStatistics(db, wjid, sheets, progress);
    QJsonArray rows;
    for (const AnswerStatistics::Row &row : statistics.rows) {
        QJsonObject counts;
        for (qsizetype i = 0; i < statistics.letters.size(); ++i) {
            // Zero counts are left out, so a missing letter means zero. With letters [A, B, C] and
            // counts [3, 0, 1] the row's counts are {"A":3,"C":1}.
            if (row.counts.at(i) > 0)
                counts.insert(statistics.letters.at(i), row.counts.at(i));
        }
        rows.append(QJsonObject{
            {QStringLiteral("id"), row.id}, {QStringLiteral("title"), row.tm}, {QStringLiteral("counts"), counts}});
    }
    return {{QStringLiteral("columns"), QJsonArray::fromStringList(statistics.letters)},
            {QStringLiteral("rows"), rows}};
}

QJsonObject rawAnswersJson(Database &db, int wjid, const SheetFilter &sheets)
{
    NullProgress progress;
    // Each raw row is a list of strings, written as a JSON array under the header's array.
    const RawAnswers raw = rawAnswers(db, wjid, sheets, progress);
    QJsonArray rows;
    for (const QStringList &row : raw.rows)
        rows.append(QJsonArray::fromStringList(row));
    return {{QStringLiteral("header"), QJsonArray::fromStringList(raw.header)}, {QStringLiteral("rows"), rows}};
}

int runAddQuestionnaire(const CliContext &context)
{
    const ParsedArguments parsed =
        parse(context.arguments, {QStringLiteral("name"), QStringLiteral("questions"), QStringLiteral("description")});
    // The name and the question file are both required; a parse error is printed on its own line
    // before the usage text.
    if (!parsed.error.isEmpty() || !parsed.positional.isEmpty() || !context.hasDatabase()
        || !parsed.options.contains(QStringLiteral("name")) || !parsed.options.contains(QStringLiteral("questions"))) {
        printError((parsed.error.isEmpty() ? QString() : parsed.error + u'\n')
                   + QStringLiteral("usage: add-questionnaire --name NAME --questions Q.txt [--description TEXT]"));
        return 2;
    }
    QuestionnaireDraft draft;
    // The name is trimmed before checkName sees it.
    draft.name = parsed.options.value(QStringLiteral("name")).trimmed();
    const QString path = parsed.options.value(QStringLiteral("questions"));
    QStringList lines;
    // A question file that cannot be read gives status 1 here, before any database work.
    if (!readListFile(path, &lines))
        return 1;
    // The question lines are read only when the name passes, and either error is printed with the
    // question file's path in front.
    Outcome checked = draft.checkName();
    if (checked)
        checked = draft.readQuestionLines(lines, parsed.options.value(QStringLiteral("description")).trimmed());
    if (!checked) {
        printError(path + QStringLiteral(": ") + checked.message);
        return 1;
    }
    // The database is opened only after the draft has been checked.
    std::unique_ptr<Database> db = context.openDatabase();
    if (!db)
        return 1;
    try {
        int wjid = 0;
        // save reports the id of the new questionnaire through wjid.
        const Outcome saved = draft.save(*db, &wjid);
        if (!saved) {
            printError(saved.message);
            return 1;
        }
        printOut(QStringLiteral("Created questionnaire %1 with %2 questions.").arg(wjid).arg(draft.rows.size()));
    } catch (const DbError &e) {
        printError(e.message());
        return 1;
    }
    return 0;
}

// The commands are registered in this order, while static objects are initialised. The &&
// short-circuits, so once one registration returns false the later ones are skipped. answer-stats
// and raw-answers share runResults through lambdas that bind their command name and JSON builder.
const bool registered =
    registerCommand(
        {QStringLiteral("import-answers"),
         QStringLiteral(
             "import-answers --questionnaire WJID FILE [--group NAME] [--multi keep|blank]\n"
             "                       import a scanner result file (.txt, .xls, .xlsx) as questionnaire answers; "
             "prints the number of sheets the file used"),
         runImportAnswers})
    && registerCommand({QStringLiteral("filter-answers"),
                        QStringLiteral("filter-answers --questionnaire WJID --conditions COND.json [--group NAME]\n"
                                       "                       sheets whose answers meet every condition "
                                       "([{\"question\": ID, \"letter\": \"A\"}, ...]) as JSON"),
                        runFilterAnswers})
    && registerCommand(
        {QStringLiteral("answer-stats"),
         QStringLiteral("answer-stats --questionnaire WJID [--sheets SHEETS.json]\n"
                        "                       answers per question and option letter as JSON"),
         [](const CliContext &context) { return runResults(context, QStringLiteral("answer-stats"), statisticsJson); }})
    && registerCommand(
        {QStringLiteral("add-questionnaire"),
         QStringLiteral("add-questionnaire --name NAME --questions Q.txt [--description TEXT]\n"
                        "                       create a questionnaire; Q.txt one question a line: "
                        "text<TAB>options<TAB>choices[<TAB>description]\n"
                        "                       (options 1-15, choices 1-options; --description for lines "
                        "without one)"),
         runAddQuestionnaire})
    && registerCommand(
        {QStringLiteral("raw-answers"),
         QStringLiteral("raw-answers --questionnaire WJID [--sheets SHEETS.json]\n"
                        "                       the answers of every sheet as JSON"),
         [](const CliContext &context) { return runResults(context, QStringLiteral("raw-answers"), rawAnswersJson); }});

} // namespace

} // namespace quorvel::cli

#endif
