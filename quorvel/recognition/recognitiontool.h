#pragma once

#include <QString>
#include <QStringList>

namespace quorvel {

/// The template editor's command-line tool "stenvo-cli", which reads filled answer sheets.
/// The two programs share no code: the sheets are read by running the tool.
namespace RecognitionTool {

/// The tool's path: the one beside this program first, then the one on the search path; empty
/// when neither exists. `programFolder` empty means the running program's folder.
QString locate(const QString &programFolder = {});

/// The message shown when the tool is not installed.
QString missingMessage();

/// The arguments of one run: the template, the pictures (pairs A, B when two-sided), where the
/// lines, the review and the cut-outs of doubtful boxes go, and the number of parallel jobs
/// (0 lets the tool choose). `ballots`: one character per recognition item, so that marks keep
/// their ballot positions.
QStringList arguments(const QString &templatePath, const QStringList &pictures, bool twoSided, const QString &linesPath,
                      const QString &reviewPath, const QString &cropsFolder, int jobs = 0, bool ballots = false);

/// The pictures of a folder that the tool reads (BMP, JPEG, TIFF, PNG, PCX; scans or phone
/// photographs), in the natural
/// order of their names ("scan2" before "scan10").
QStringList picturesInFolder(const QString &folder);

} // namespace RecognitionTool

} // namespace quorvel
