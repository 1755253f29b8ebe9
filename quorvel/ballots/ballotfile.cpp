/*
 * Reads ballot lines from text files and spreadsheets and writes a sheet's ballots back as text.
 * Text goes through TextFile and cleanLine. Each spreadsheet row becomes one mark character per
 * cell through spreadsheetMark, led by the category from spreadsheetCategory when asked. write
 * builds exportLine for each stored ballot, encodes it as GBK and saves the whole file through
 * AtomicSaveFile.
 */
#include "ballotfile.h"

#include "core/atomicsavefile.h"
#include "core/gbk.h"
#include "core/office/spreadsheetreader.h"
#include "core/progress.h"
#include "core/textfile.h"
#include "database/database.h"

#include <QSqlQuery>

#include <algorithm>

namespace quorvel::BallotFile {

namespace {

using namespace Qt::StringLiterals;

// Column cap, given both to the reader when opening and to the loop bound.
constexpr int kMaxColumns = 512;

// The category of a spreadsheet's first column: "1" … "4", anything else counts as "1".
QChar spreadsheetCategory(const QString &cell)
{
    const QString text = cell.trimmed();
    if (text.size() == 1 && text.at(0) >= u'1' && text.at(0) <= u'4')
        return text.at(0);
    return u'1';
}

// Only a one-character cell that upper-cases to A … D is a grade: "b" gives 'B'; "", "E" and "Ab"
// give '*'.
QChar spreadsheetMark(const QString &cell)
{
    if (cell.isEmpty())
        return u'*';
    QString text = cell;
    text[0] = text.at(0).toUpper();
    if (text.size() == 1 && text.at(0) >= u'A' && text.at(0) <= u'D')
        return text.at(0);
    return u'*';
}

} // namespace

bool isTextFile(const QString &path)
{
    return TextFile::hasSuffix(path, u".txt"_s);
}

QString cleanLine(const QString &line)
{
    QString text = line;
    // "$" is removed anywhere in the line before trimming, so " $A$ " gives "A".
    text.remove(u'$');
    return text.trimmed();
}

bool readTextLines(const QString &path, QStringList *lines, QString *error)
{
    QString text;
    const Outcome read = TextFile::read(path, &text);
    if (!read) {
        *error = read.message;
        return false;
    }
    // The list is cleared only after the read succeeded, so a failed read leaves the caller's
    // lines untouched.
    lines->clear();
    for (const QString &raw : TextFile::lines(text)) {
        const QString line = cleanLine(raw);
        if (!line.isEmpty())
            lines->append(line);
    }
    return true;
}

bool readSpreadsheetLines(const QString &path, int maxRows, bool categoryColumn, bool keepCategory, QStringList *lines,
                          QString *error, Progress &progress)
{
    SpreadsheetReader reader;
    // A negative maxRows is read as 0: no rows are read and the call succeeds with an empty list.
    if (!reader.open(path, {std::max(maxRows, 0), kMaxColumns})) {
        *error = reader.errorString();
        return false;
    }
    const int rows = std::min(reader.rowCount(), std::max(maxRows, 0));
    const int columns = std::min(reader.columnCount(), kMaxColumns);
    progress.start(u"正在读取测评结果"_s, rows);
    lines->clear();
    for (int row = 1; row <= rows; ++row) {
        progress.step();
        QString marks;
        bool graded = false;
        // Rows and columns are 1-based; with a category column the marks start in column 2.
        for (int column = categoryColumn ? 2 : 1; column <= columns; ++column) {
            const QChar mark = spreadsheetMark(reader.cellText(row, column));
            // A row whose cells all give '*' is dropped below, so empty rows never become ballots.
            graded = graded || mark != u'*';
            marks += mark;
        }
        if (!graded)
            continue;
        // Column 1 leads the line only with both flags; with categoryColumn alone it is skipped
        // entirely.
        if (categoryColumn && keepCategory)
            marks.prepend(spreadsheetCategory(reader.cellText(row, 1)));
        lines->append(marks);
    }
    progress.finish();
    return true;
}

QString exportLine(const Ballot &ballot)
{
    // A category outside 1 … 4 is written as "0": category 2 with marks "AB*" gives "2AB*",
    // category 0 gives "0AB*".
    const int category = ballot.tbrlb >= 1 && ballot.tbrlb <= 4 ? ballot.tbrlb : 0;
    return QString::number(category) + ballot.abcd;
}

bool write(const Database &db, int cpbyid, const QString &path, QString *error)
{
    QByteArray data;
    // Ordering by ord and then id keeps ballots that share a number in a fixed order.
    QSqlQuery q = db.query(u"select id,ord,tbrlb,abcd from tb_CPInput where CPBYID=? order by ord,id"_s, {cpbyid});
    while (q.next()) {
        const Ballot ballot{q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toString()};
        data += toGbk(exportLine(ballot)) + "\r\n";
    }
    AtomicSaveFile file(path);
    // A short write counts as a failure, and commit runs only after all data was written. The
    // message prefers the save file's error text and falls back to the device's.
    if (!file.open() || file.device().write(data) != data.size() || !file.commit()) {
        *error = u"无法写入文件%1：%2"_s.arg(path, file.errorString().isEmpty() ? file.device().errorString()
                                                                                : file.errorString());
        return false;
    }
    return true;
}

} // namespace quorvel::BallotFile
