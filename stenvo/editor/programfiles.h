#pragma once

#include <QString>
#include <QStringList>

namespace stenvo {

/// The template a start of the editor names: the first argument after the program's own name
/// that is not an option, as a local path (a "file:" address from a file manager is turned into
/// one). Empty when the editor starts without a file.
QString templateFromArguments(const QStringList &arguments);

/// A file the editor ships (its help pages): beside the program in a build or portable copy, or
/// in "../share/stenvo" of an installed one. When neither holds it, the path beside the program.
QString shippedFile(const QString &programDir, const QString &relative);

} // namespace stenvo
