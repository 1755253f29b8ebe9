/*
 * Holds the wizard logic without widgets: candidate folders for the cadre system, the lookup of
 * its database file, the preset folder, the check for its executable and the registry writes of
 * the final choice. presetCadreSystemFolder and applyChoice both go through cadreDatabaseIn, so a
 * folder counts only when the database file is really there.
 */
#include "databaseinitwizard.h"

#include "core/apppaths.h"
#include "core/registry.h"
#include "database/schema/schemacreator.h"

#include <QDir>
#include <QFileInfo>

namespace quorvel::dbinitwizard {

using namespace Qt::StringLiterals;

QStringList cadreSystemFolderCandidates()
{
    QStringList folders;
#ifdef Q_OS_WIN
    // On Windows the same path is tried on drives C to G, giving five candidates; elsewhere there
    // is one fixed folder.
    for (const QChar drive : {u'C', u'D', u'E', u'F', u'G'})
        folders << QString(drive) + u":/Program Files/Corvane/Pellmire系统"_s;
#else
    folders << u"/opt/Corvane/Pellmire系统"_s;
#endif
    return folders;
}

QString cadreDatabaseIn(const QString &folder)
{
    // An empty folder would make QDir point at the current directory, so it is answered empty
    // without probing.
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    // Try the spelling of the old installations first, then the upper-case one.
    for (const QString &relative : {u"Db/Cadre.db"_s, u"DB/Cadre.db"_s}) {
        if (QFileInfo(dir.filePath(relative)).isFile())
            return QDir::cleanPath(dir.filePath(relative));
    }
    return {};
}

QString presetCadreSystemFolder(const QStringList &candidates)
{
    QString preset = candidates.value(0);
    // There is no break, so a later match overwrites an earlier one: with the file on both C and
    // E, the E folder wins.
    for (const QString &folder : candidates) {
        if (!cadreDatabaseIn(folder).isEmpty())
            preset = folder;
    }
    return preset;
}

Outcome checkCadreSystemFolder(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(QDir(folder).filePath(u"Pellmire.exe"_s)).isFile())
        return Outcome::refused(u"没有找到Pellmire系统，请指定所在位置！"_s);
    return Outcome::success();
}

Outcome applyChoice(DbInitChoice choice, const QString &cadreFolder)
{
    switch (choice) {
    case DbInitChoice::LinkNetworkCadreSystem:
        RegWrite(QString::fromUtf16(settingkeys::KhDbType), u"3"_s);
        return Outcome::success();
    case DbInitChoice::LinkLocalCadreSystem: {
        const QString database = cadreDatabaseIn(cadreFolder);
        // A folder without the database file falls back to type "3", as the network choice does,
        // and leaves KhDbPath untouched.
        if (database.isEmpty()) {
            RegWrite(QString::fromUtf16(settingkeys::KhDbType), u"3"_s);
        } else {
            RegWrite(QString::fromUtf16(settingkeys::KhDbType), u"2"_s);
            RegWrite(QString::fromUtf16(settingkeys::KhDbPath), QDir::toNativeSeparators(database));
        }
        return Outcome::success();
    }
    case DbInitChoice::UseTestData: {
        // Both registry values are written before the copy, so a refused copy still leaves type
        // "1" stored.
        RegWrite(QString::fromUtf16(settingkeys::KhDbType), u"1"_s);
        RegWrite(QString::fromUtf16(settingkeys::KhDbPath), QDir::toNativeSeparators(AppPaths::databaseFile()));
        QString error;
        if (!copyEmptyTemplateTo(AppPaths::emptyTemplateFile(), AppPaths::databaseFile(), &error))
            return Outcome::refused(error);
        return Outcome::success();
    }
    }
    return Outcome::success();
}

} // namespace quorvel::dbinitwizard
