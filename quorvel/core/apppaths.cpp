/*
 * Decides the run's data folder, holds it, and builds every fixed file name from it. resolve()
 * picks a folder in order: the command-line value, then QUORVEL_HOME, then a writable portable
 * program folder, then the user's data folder. setAppPath() creates the folder, makes it absolute
 * and stores it with a trailing '/'. appPath(), file() and the named getters then append to that
 * stored text, so setAppPath() must run first; before that they return bare relative names.
 * shippedFile() searches several candidate folders for files that come with the program.
 */
#include "apppaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace quorvel {

namespace {

QString &currentAppPath()
{
    // Function-local static, so the value exists on first use; it stays empty until setAppPath()
    // runs.
    static QString path;
    return path;
}

bool isWritableFolder(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    // Writability is tested by really creating a uniquely named file. QTemporaryFile deletes it
    // again when probe goes out of scope, so the folder is left unchanged.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-probe-XXXXXX")));
    return probe.open();
}

// A program installed into a prefix (/usr/bin beside /usr/share/quorvel) keeps no data beside
// itself, even when the folder is writable because the program runs as root.
bool isInstalledProgramFolder(const QString &folder)
{
    // The path is resolved relative to the program folder, so for /usr/bin this checks
    // /usr/share/quorvel.
    return QFileInfo(QDir(folder).filePath(QStringLiteral("../share/quorvel"))).isDir();
}

} // namespace

QString AppPaths::resolve(const QString &dataDirArgument, const QString &programDir)
{
    if (!dataDirArgument.isEmpty())
        return QDir(dataDirArgument).absolutePath();
    const QString fromEnvironment = qEnvironmentVariable("QUORVEL_HOME");
    if (!fromEnvironment.isEmpty())
        return QDir(fromEnvironment).absolutePath();
    if (isWritableFolder(programDir) && !isInstalledProgramFolder(programDir))
        return QDir(programDir).absolutePath();
    // This folder is not created here; setAppPath() does that.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void AppPaths::setAppPath(const QString &folder)
{
    QDir().mkpath(folder);
    QString path = QDir(folder).absolutePath();
    // The trailing separator lets file() join names by plain concatenation: "/data" is stored as
    // "/data/", and file("DB") then gives "/data/DB".
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    currentAppPath() = path;
}

QString AppPaths::appPath()
{
    return currentAppPath();
}

QString AppPaths::file(const QString &relative)
{
    return appPath() + relative;
}

QString AppPaths::dbFolder()
{
    return file(QStringLiteral("DB"));
}

QString AppPaths::databaseFile()
{
    return file(QStringLiteral("DB/cvkh.db"));
}

QString AppPaths::emptyTemplateFile()
{
    return file(QStringLiteral("DB/KhEmpty.db"));
}

QString AppPaths::tempFolder()
{
    return file(QStringLiteral("Temp"));
}

QString AppPaths::confIniFile()
{
    return file(QStringLiteral("CONF.ini"));
}

QString AppPaths::homePicture()
{
    return file(QStringLiteral("back.jpg"));
}

QString AppPaths::shippedFile(const QString &relative)
{
    QStringList candidates{
        file(relative), QDir(QCoreApplication::applicationDirPath()).filePath(relative),
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/quorvel/") + relative)};
    for (const QString &folder : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        candidates << QDir(folder).filePath(QStringLiteral("quorvel/") + relative);
    // The first existing candidate wins, in the order listed, so a copy in the data folder
    // overrides one beside the program or in a share folder.
    for (const QString &candidate : std::as_const(candidates)) {
        if (QFileInfo::exists(candidate))
            return QFileInfo(candidate).absoluteFilePath();
    }
    return {};
}

QString AppPaths::userManualFile()
{
    return shippedFile(QStringLiteral("manual/index.html"));
}

} // namespace quorvel
