/*
 * Looks for Qt's Chinese catalogue, trying "qt" and then "qtbase", each first in the program's
 * translations folder and then in Qt's own. It installs the first one that loads and is not empty.
 */
#include "qttranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace stenvo {

bool installQtChineseTranslations(QCoreApplication &app)
{
    const QStringList folders = {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    // "qt" is the collection of every Qt module's catalogue; "qtbase" alone holds the dialogs.
    for (const QString &catalogue : {QStringLiteral("qt"), QStringLiteral("qtbase")}) {
        for (const QString &folder : folders) {
            // Parented to app so an installed translator lives as long as the application; one
            // that fails is deleted at once.
            auto *translator = new QTranslator(&app);
            if (translator->load(chinese, catalogue, QStringLiteral("_"), folder) && !translator->isEmpty()
                && QCoreApplication::installTranslator(translator))
                return true;
            delete translator;
        }
    }
    return false;
}

} // namespace stenvo
