/*
 * Loads Qt's Chinese catalogue from Qt's translation folder and installs it; once it is loaded,
 * the parent owns the translator.
 */
#include "qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace quorvel {

bool installQtChineseTranslations(QObject *parent)
{
    auto *translator = new QTranslator(parent);
    // "qt_zh_CN" pulls in qtbase_zh_CN and the other module catalogues.
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A translator that failed to load is deleted at once rather than left with the parent.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace quorvel
