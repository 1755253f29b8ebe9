/*
 * Backs up and restores the network edition's PostgreSQL database with the client tools pg_dump
 * and pg_restore, which runTool starts as child processes. A restore first lists the archive, then
 * creates a fresh "<live>_restore" database through a maintenance connection to "postgres", loads
 * the backup into it in one transaction, checks and upgrades it, and lets swapDatabases rename
 * live to "<live>_old_<stamp>" and the restored one to live. The old database is then dumped to a
 * safety file and dropped, or left on the server when the dump fails. Every failure up to the swap
 * drops the restored database and leaves live as it was.
 */
#include "serverbackup.h"
#include "changelog/changelog.h"

#include "restorecheck.h"

#include "core/atomicsavefile.h"
#include "database/database.h"
#include "database/dberror.h"
#include "database/upgrade/schemaupgrade.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <memory>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// These are the lead sentences of refusals; withDetail puts the tool's or engine's text beneath
// them.
const QString kBackupFailed = u"备份失败，可能是由于数据量较大，建议您从服务器中SQL Server企业管理器备份数据！"_s;
const QString kRestoreFailed = u"数据库恢复操作没有完成，请稍侯重试。"_s;

QString withDetail(const QString &message, const QString &detail)
{
    // Detail that is only whitespace counts as none, so the message then stands alone without
    // trailing blank lines.
    return detail.trimmed().isEmpty() ? message : message + u"\n\n"_s + detail.trimmed();
}

QString quotedName(QString name)
{
    // Embedded double quotes are doubled, so a"b becomes "a""b"; database names in these
    // statements cannot be placeholders, so quoting keeps their case and odd characters intact.
    name.replace(u'"', u"\"\""_s);
    return u'"' + name + u'"';
}

// Runs a client tool with the login in its environment (never on its command line).
bool runTool(const QString &tool, const QStringList &arguments, const ConnectionSettings &settings, QString *output)
{
    // Without the tool the call fails at once with a message naming the client package, and no
    // process is started.
    const QString program = serverToolPath(tool);
    if (program.isEmpty()) {
        *output = u"找不到数据库客户端程序 %1（软件包 postgresql-client）。"_s.arg(tool);
        return false;
    }
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"PGHOST"_s, settings.host);
    env.insert(u"PGPORT"_s, QString::number(settings.port));
    env.insert(u"PGUSER"_s, settings.user);
    env.insert(u"PGDATABASE"_s, settings.databaseName);
    // A timeout of 0 or below becomes 1 second.
    env.insert(u"PGCONNECT_TIMEOUT"_s, QString::number(qMax(1, settings.connectTimeoutSeconds)));
    // An empty password removes any PGPASSWORD inherited from the user's environment, so the tool
    // cannot log in with it.
    if (settings.password.isEmpty())
        env.remove(u"PGPASSWORD"_s);
    else
        env.insert(u"PGPASSWORD"_s, settings.password);
    process.setProcessEnvironment(env);
    // Merged channels put error text and normal output into the one stream that becomes the
    // message.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        *output = process.errorString();
        return false;
    }
    // The window that waits keeps painting while the tool works.
    while (!process.waitForFinished(100))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    *output = QString::fromLocal8Bit(process.readAll());
    // Success needs both a normal exit and exit code 0; a crash or a non-zero code is a failure,
    // with the output still filled in.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

ConnectionSettings withDatabase(ConnectionSettings settings, const QString &name)
{
    settings.databaseName = name;
    return settings;
}

void dropDatabase(const Database &maintenance, const QString &name)
{
    try {
        // "if exists" makes a missing database no error, and "with (force)" ends sessions still on
        // it.
        maintenance.execute(u"drop database if exists %1 with (force)"_s.arg(quotedName(name)));
    } catch (const DbError &) {
        // Left for the next restore, which drops it before use.
    }
}

// Gives the restored database the program's name. Sessions that reconnect in the moment between
// ending them and the rename make it fail; it is tried again a few times.
void swapDatabases(const Database &maintenance, const QString &live, const QString &restored, const QString &old)
{
    // When no database holds the live name there is nothing to move aside, and the restored
    // database simply takes the name.
    if (maintenance.scalar(u"select count(*) from pg_database where datname=?"_s, {live}).toInt() == 0) {
        maintenance.execute(u"alter database %1 rename to %2"_s.arg(quotedName(restored), quotedName(live)));
        return;
    }
    // Each attempt ends the other sessions again before renaming; attempts 0 to 20 make 21 tries
    // about 100 ms apart, after which the last DbError goes to the caller.
    for (int attempt = 0;; ++attempt) {
        // pid<>pg_backend_pid() spares the maintenance session itself, which is on "postgres"
        // anyway.
        maintenance.execute(
            u"select pg_terminate_backend(pid) from pg_stat_activity where datname=? and pid<>pg_backend_pid()"_s,
            {live});
        try {
            maintenance.execute(u"alter database %1 rename to %2"_s.arg(quotedName(live), quotedName(old)));
            break;
        } catch (const DbError &) {
            if (attempt >= 20)
                throw;
            QThread::msleep(100);
        }
    }
    try {
        maintenance.execute(u"alter database %1 rename to %2"_s.arg(quotedName(restored), quotedName(live)));
    } catch (const DbError &) {
        // When the restored database cannot take the name, the old one gets it back so a live
        // database exists again; the error then goes on, and the caller drops the restored copy.
        maintenance.execute(u"alter database %1 rename to %2"_s.arg(quotedName(old), quotedName(live)));
        throw;
    }
}

} // namespace

QString serverToolPath(const QString &tool)
{
    // PATH comes first; otherwise the versioned folders under /usr/lib/postgresql are searched in
    // reverse name order, compared as text, so "16" is tried before "15".
    QString found = QStandardPaths::findExecutable(tool);
    if (found.isEmpty()) {
        const QDir versions(u"/usr/lib/postgresql"_s);
        const QStringList folders = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
        for (const QString &version : folders) {
            found = QStandardPaths::findExecutable(tool, {versions.filePath(version + u"/bin"_s)});
            if (!found.isEmpty())
                break;
        }
    }
    return found;
}

Outcome backupServerDatabase(const ConnectionSettings &settings, const QString &targetPath)
{
    AtomicSaveFile save(QFileInfo(targetPath).absoluteFilePath());
    if (!save.open())
        return Outcome::refused(withDetail(kBackupFailed, save.errorString()));
    // The save file is opened only to create its temporary file; its device is closed so that
    // pg_dump can write that path by name before commit puts it in place.
    save.device().close();
    QString output;
    // The custom format is the one pg_restore reads; --no-owner leaves ownership out, so the dump
    // does not depend on the server's role names.
    if (!runTool(u"pg_dump"_s, {u"--format=custom"_s, u"--no-owner"_s, u"--file="_s + save.temporaryPath()}, settings,
                 &output))
        return Outcome::refused(withDetail(kBackupFailed, output));
    if (!save.commit())
        return Outcome::refused(withDetail(kBackupFailed, save.errorString()));
    return Outcome::success(u"备份完成!"_s);
}

Outcome checkServerBackupFile(const ConnectionSettings &settings, const QString &backupPath)
{
    if (!QFileInfo(backupPath).isFile())
        return Outcome::refused(u"找不到文件 %1。"_s.arg(QDir::toNativeSeparators(backupPath)));
    // The tool lists the contents of its own archives only: anything else is refused unread.
    QString output;
    if (!runTool(u"pg_restore"_s, {u"--list"_s, QDir::toNativeSeparators(backupPath)}, settings, &output))
        return Outcome::refused(notABackupMessage(u"该文件不是服务器版的数据库备份。"_s, output));
    return Outcome::success();
}

Outcome restoreServerDatabase(const ConnectionSettings &settings, const QString &backupPath,
                              const QString &safetyFolder, QString *safetyCopy)
{
    if (const Outcome readable = checkServerBackupFile(settings, backupPath); !readable)
        return readable;
    QString output;

    QString error;
    // The work runs from a connection to "postgres" because a session cannot create, drop or
    // rename the database it is connected to.
    auto maintenance = Database::open(withDatabase(settings, u"postgres"_s), &error);
    if (!maintenance)
        return Outcome::refused(withDetail(kRestoreFailed, error));
    const QString live = settings.databaseName;
    // The stamp is taken to the second, so each restore moves the live database aside under a name
    // of its own.
    const QString stamp = QDateTime::currentDateTime().toString(u"yyyyMMddHHmmss"_s);
    const QString restored = live + u"_restore"_s;
    const QString old = live + u"_old_"_s + stamp;
    try {
        // A restore database left over from an earlier failed attempt is dropped before the new
        // one is created.
        dropDatabase(*maintenance, restored);
        // template0 with UTF8 yields an empty database whatever template1 holds.
        maintenance->execute(u"create database %1 encoding 'UTF8' template template0"_s.arg(quotedName(restored)));
    } catch (const DbError &e) {
        return Outcome::refused(withDetail(kRestoreFailed, e.message()));
    }
    // fail drops the half-made restored database and passes the outcome through; every failure up
    // to and including the swap goes through it.
    const auto fail = [&](const Outcome &outcome) {
        dropDatabase(*maintenance, restored);
        return outcome;
    };
    // With --single-transaction and --exit-on-error, the first error rolls back the whole load;
    // the tool connects to the restored database, not to live.
    if (!runTool(u"pg_restore"_s,
                 {u"--no-owner"_s, u"--no-privileges"_s, u"--exit-on-error"_s, u"--single-transaction"_s,
                  u"--dbname="_s + restored, QDir::toNativeSeparators(backupPath)},
                 withDatabase(settings, restored), &output))
        return fail(Outcome::refused(withDetail(kRestoreFailed, output)));
    {
        // db lives only in this block, so it is released before the swap, where a session on the
        // restored database would block its rename.
        auto db = Database::open(withDatabase(settings, restored), &error);
        if (!db)
            return fail(Outcome::refused(withDetail(kRestoreFailed, error)));
        if (const Outcome check = checkRestorableDatabase(*db); !check)
            return fail(check);
        try {
            runSchemaUpgrade(*db);
            // The restore is recorded inside the restored database itself, before it becomes live.
            ChangeLog::logRestore(*db, backupPath);
        } catch (const DbError &e) {
            return fail(Outcome::refused(withDetail(kRestoreFailed, e.message())));
        }
    }
    try {
        swapDatabases(*maintenance, live, restored, old);
    } catch (const DbError &e) {
        return fail(Outcome::refused(withDetail(kRestoreFailed, e.message())));
    }
    // The replaced database is kept as a backup file, so that a wrong backup can be undone with
    // the same command; nobody works on it any more, so the dump is consistent.
    const QString folder = safetyFolder.isEmpty() ? QFileInfo(backupPath).absolutePath() : safetyFolder;
    QDir().mkpath(folder);
    // The safety file takes the live name as its base, e.g. "cvkh-before-restore-<stamp>.khbak"
    // for a live database named cvkh.
    const QString safety = safetyCopyPathIn(folder, live, u"khbak"_s, QDateTime::currentDateTime());
    if (!runTool(u"pg_dump"_s, {u"--format=custom"_s, u"--no-owner"_s, u"--file="_s + safety},
                 withDatabase(settings, old), &output)) {
        // A partial dump file is removed; the restore itself has succeeded, so the outcome is
        // still a success, and *safetyCopy receives the server database name instead of a path.
        QFile::remove(safety);
        if (safetyCopy)
            *safetyCopy = old;
        return Outcome::success(u"恢复完成！软件将重启。\n恢复前的数据库保留在服务器上，名为 %1。"_s.arg(old));
    }
    // The old database is dropped only after its dump succeeded.
    dropDatabase(*maintenance, old);
    if (safetyCopy)
        *safetyCopy = safety;
    return Outcome::success(restoredWithSafetyCopyMessage(safety));
}

} // namespace quorvel
