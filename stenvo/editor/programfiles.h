#pragma once

#include <QString>
#include <QStringList>

namespace stenvo {

/// The template a start of the editor names: the first argument after the program's own name
/// that is not an option, as a local path (a "file:" address from a file manager is turned into
/// one). Empty when the editor starts without a file.
QString templateFromArguments(const QStringList &arguments);

/// True when the arguments ask for the usage ("--help" or "-h"): the editor prints
/// editorUsage() and ends without opening a window.
bool helpRequested(const QStringList &arguments);
/// The editor's command-line usage.
QString editorUsage();

/// The help menu's pages: the entry's text and the page shipped in the "help" folder.
struct HelpPage
{
    const char16_t *title;
    const char16_t *file;
};
inline constexpr HelpPage kHelpPages[] = {
    {u"使用指南", u"help_tpl.html"},
    {u"如何使用MSWORD编辑答题卡表格", u"如何使用MSWORD编辑答题卡表格.html"},
    {u"如何制作TPL格式的模板", u"如何制作TPL格式的模板.html"},
};

/// A file the editor ships (its help pages): beside the program in a build or portable copy, or
/// in "../share/stenvo" of an installed one. When neither holds it, the path beside the program.
QString shippedFile(const QString &programDir, const QString &relative);

} // namespace stenvo
