/*
 * Reads the editor's command line and locates files shipped with the program. Both argument scans
 * skip argument 0, the program itself.
 */
#include "programfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace stenvo {

QString templateFromArguments(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // Options and empty arguments are passed over, so "-x a.tpl" yields "a.tpl".
        if (argument.isEmpty() || argument.startsWith(QLatin1Char('-')))
            continue;
        if (argument.startsWith(QStringLiteral("file:"))) {
            const QUrl url(argument);
            // A non-local URL gives an empty result rather than trying later arguments.
            return url.isLocalFile() ? url.toLocalFile() : QString();
        }
        return argument;
    }
    return {};
}

bool helpRequested(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i) == u"--help" || arguments.at(i) == u"-h")
            return true;
    }
    return false;
}

QString editorUsage()
{
    return QStringLiteral(
        "usage: stenvo [TEMPLATE.tpl]\n"
        "  Starts the answer-sheet template editor, opening TEMPLATE.tpl when one is named\n"
        "  (a path or a file: address).\n"
        "  -h, --help   print this help and exit\n"
        "The command-line tool for templates and sheet pictures is stenvo-cli (stenvo-cli --help).\n");
}

QString shippedFile(const QString &programDir, const QString &relative)
{
    const QDir program(programDir);
    const QString beside = program.filePath(relative);
    if (QFileInfo::exists(beside))
        return beside;
    // The installed location is tried only when the file is not beside the program. When neither
    // exists, the path beside the program is returned, never an empty string.
    const QString installed = QDir::cleanPath(program.filePath(QStringLiteral("../share/stenvo/") + relative));
    return QFileInfo::exists(installed) ? installed : beside;
}

} // namespace stenvo
