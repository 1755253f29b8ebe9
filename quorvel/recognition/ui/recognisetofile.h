#pragma once

#include <QString>

class QWidget;

namespace quorvel {

/// Runs the dialog "识别答题卡" and, when the user imports, writes the reviewed lines to
/// `linesPath` (a text file of the form the answer and ballot imports read). Returns the path
/// written, or empty when the user closed the dialog or the file could not be written (the
/// reason has been shown).
/// `ballots`: read as ballots, one character per recognition item (the ballot window always
/// reads this way; questionnaires read every marked value).
QString recogniseToLinesFile(QWidget *parent, const QString &linesPath, bool ballots = false);

} // namespace quorvel
