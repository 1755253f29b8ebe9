#pragma once

#include "core/outcome.h"
#include "sheetreview.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace quorvel {

/// A field of a read sheet that holds doubtful marks: the review shows it with the cut-outs of
/// its boxes, and the user keeps or changes its text.
struct ReviewField
{
    int sheet = 0;  // index into the sheets
    int output = 0; // 1-based field of the line
    QString outputName;
    QString read; // the field's text as the tool read it
    QList<DoubtfulMark> marks;
};

/// The fields with doubtful marks of the read sheets, in sheet and field order.
QList<ReviewField> reviewFields(const QList<SheetReview> &sheets);

/// The text of a 1-based field of a line ("$" between fields); empty past the end.
QString lineField(const QString &line, int output);
/// The line with one field replaced (fields past the end are added as "#").
QString withLineField(const QString &line, int output, const QString &text);

/// Whether a typed field text can stand in a line: not empty, no "$" and no line break.
bool isValidFieldText(const QString &text);

/// Changed field texts, keyed by sheet index and 1-based field.
using FieldChanges = QHash<std::pair<int, int>, QString>;

/// The lines of the sheets that were read, in their order, with the changes applied. Sheets that
/// could not be read give no line (their sheet would otherwise be counted as blank).
QStringList reviewedLines(const QList<SheetReview> &sheets, const FieldChanges &changes);

/// Writes lines as a UTF-8 text file, one line each ended by a line feed, replacing the file
/// atomically.
Outcome writeLinesFile(const QString &path, const QStringList &lines);

} // namespace quorvel
