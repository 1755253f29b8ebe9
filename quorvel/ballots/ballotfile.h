#pragma once

#include "ballotstore.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace quorvel {

class Progress;

/// Ballot files: the text and spreadsheet output of the scanner recognition program (one line
/// or row per ballot) and the text files "导出" writes.
///
/// Line layout. A text line is read with the category either from the line ("从文件读取": the
/// first character is the category, "1" … "4" or "A"/"a" … "D"/"d", the marks follow) or fixed
/// for all lines (the marks start at the first character; the last character only decides
/// whether the line is valid). "导出" writes category + marks ("0" for a ballot without
/// category), so that its files read back with "从文件读取" into the same ballots; spreadsheet
/// rows with a category column become category + marks too.
namespace BallotFile {

/// True for the names read as text: the extension ".txt" in any case (".Txt" as "导出" proposes).
bool isTextFile(const QString &path);

/// A text line as read: every "$" removed, then trimmed.
QString cleanLine(const QString &line);

/// The lines of a text file, cleaned, empty ones dropped. The file is read as UTF-8 (with or
/// without a byte-order mark) or, when it is not valid UTF-8, as GBK. False with *error naming
/// the file when it cannot be read, is larger than TextFile::kMaxBytes or is not text.
bool readTextLines(const QString &path, QStringList *lines, QString *error);

/// The first worksheet of a spreadsheet (.xls or .xlsx) as lines: rows 1 … min(rows used,
/// maxRows), columns up to 512. With `categoryColumn` the first column is the category ("1" …
/// "4", anything else counts as "1"); it leads the line when `keepCategory`, and is dropped
/// otherwise (a fixed category is used then). Each other cell is one mark: its text with the
/// first character upper-cased, exactly "A" … "D" a grade, anything else "*". Rows without a
/// grade are dropped. False with *error when the file cannot be read.
bool readSpreadsheetLines(const QString &path, int maxRows, bool categoryColumn, bool keepCategory, QStringList *lines,
                          QString *error, Progress &progress);

/// The line "导出" writes for a ballot: its category ("0" when none) followed by its marks.
QString exportLine(const Ballot &ballot);

/// Writes the sheet's ballots in their order to `path`, lines ending in CR LF, atomically.
/// False with *error when the file cannot be written (then it is left as it was).
bool write(const Database &db, int cpbyid, const QString &path, QString *error);

} // namespace BallotFile

} // namespace quorvel
