/*
 * Turns ballot lines into NewBallot records and appends them to a sheet through BallotStore.
 * importFile runs check, tests that the file exists, reads it as text or spreadsheet through
 * BallotFile and hands the lines to importLines. importLines refuses a sheet without positions,
 * converts the lines with ballotsFromLines and stores them in a single append call. Each step
 * reports through Result, whose outcome carries the message to show.
 */
#include "ballotimport.h"

#include "ballotfile.h"
#include "core/progress.h"
#include "markstring.h"

#include <QFileInfo>

namespace quorvel::BallotImport {

using namespace Qt::StringLiterals;

namespace {

QString storedMessage(int stored, int skipped)
{
    return u"共读入%1张选票，跳过%2行。"_s.arg(stored).arg(skipped);
}

} // namespace

Outcome check(const QString &path, const BallotImportOptions &options)
{
    if (path.isEmpty())
        return Outcome::refused(u"请选择读入文件!"_s);
    // This runs before the range check, so category 0 without a category column gets its own
    // message rather than the generic one.
    if (options.category == BallotImportOptions::FromFile && !options.categoryColumn)
        return Outcome::refused(u"只有选择导入的文件中含填表人类别时，才能自动分析填表人类别！"_s);
    // Rejects -1 (not chosen) and any value above 4.
    if (options.category < 0 || options.category > 4)
        return Outcome::refused(u"请选择填表人类别!"_s);
    return Outcome::success();
}

std::vector<NewBallot> ballotsFromLines(const QStringList &lines, const BallotImportOptions &options, int positions,
                                        int *skipped)
{
    std::vector<NewBallot> ballots;
    ballots.reserve(size_t(lines.size()));
    int left = 0;
    const bool fromFile = options.category == BallotImportOptions::FromFile;
    for (const QString &raw : lines) {
        const QString line = BallotFile::cleanLine(raw);
        if (line.isEmpty())
            continue;
        // With FromFile the first character gives the category; with a fixed category the last
        // character is only judged for validity.
        int category = MarkString::categoryOf(fromFile ? line.front() : line.back());
        // In fixed mode only a digit 1 … 4 at the end is valid; a line ending in "A" counts as
        // without category.
        if (!fromFile && !(line.back() >= u'1' && line.back() <= u'4'))
            category = 0; // letters stand for categories only in the first place
        // A line without category is skipped and counted unless invalidAsValid. When it is kept,
        // FromFile stores category 0 and fixed mode stores options.category.
        if (category == 0 && !options.invalidAsValid) {
            ++left;
            continue;
        }
        // FromFile drops the category character, and marks are cut to `positions` characters: with
        // 3 positions, "2ABCD" gives marks "ABC".
        const QString marks = line.mid(fromFile ? 1 : 0, std::max(positions, 0));
        ballots.push_back({marks, fromFile ? category : options.category});
    }
    if (skipped)
        *skipped = left;
    return ballots;
}

Result importLines(Database &, BallotStore &store, const QStringList &lines, const BallotImportOptions &options,
                   int positions, Progress &progress, const QString &shownName)
{
    Result result;
    if (positions <= 0) {
        result.outcome = Outcome::refused(u"测评表无法显示，不能读入选票。"_s);
        return result;
    }
    const std::vector<NewBallot> ballots = ballotsFromLines(lines, options, positions, &result.skipped);
    // Refused only when nothing was stored and nothing skipped. When every line was skipped, the
    // empty list still goes to append and the counts are reported.
    if (ballots.empty() && result.skipped == 0) {
        result.outcome = Outcome::refused(u"文件中没有可读入的选票："_s + shownName);
        return result;
    }
    result.firstOrd =
        store.append(ballots, options.replace, progress, shownName.isEmpty() ? u"识别结果"_s : shownName);
    // Counts the ballots handed to append, not a number reported back by the store.
    result.stored = int(ballots.size());
    result.outcome = Outcome::success(storedMessage(result.stored, result.skipped));
    return result;
}

Result importFile(Database &db, BallotStore &store, const QString &path, const BallotImportOptions &options,
                  int positions, Progress &progress)
{
    Result result;
    result.outcome = check(path, options);
    if (!result.outcome)
        return result;
    // check only tests that the path is not empty; here the file must exist, and isFile also
    // rejects a directory.
    if (!QFileInfo(path).isFile()) {
        result.outcome = Outcome::refused(u"找不到文件%1。"_s.arg(path));
        return result;
    }
    QStringList lines;
    QString error;
    const bool read = BallotFile::isTextFile(path)
                          ? BallotFile::readTextLines(path, &lines, &error)
                          : BallotFile::readSpreadsheetLines(path, options.maxRows, options.categoryColumn,
                                                             options.category == BallotImportOptions::FromFile, &lines,
                                                             &error, progress);
    if (!read) {
        result.outcome = Outcome::refused(error);
        return result;
    }
    BallotImportOptions lineOptions = options;
    // A spreadsheet row read with a fixed category ends in a mark, not in a category to judge:
    // every row is a valid ballot of that category.
    if (!BallotFile::isTextFile(path) && options.category != BallotImportOptions::FromFile)
        lineOptions.invalidAsValid = true;
    // The name shown in messages is the file name without its directory.
    return importLines(db, store, lines, lineOptions, positions, progress, QFileInfo(path).fileName());
}

} // namespace quorvel::BallotImport
