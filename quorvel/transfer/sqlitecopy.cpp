/*
 * Copies an open SQLite database into another file through SQLite's online backup interface,
 * working on the raw connection under the Qt SQL driver. connectionOf takes the sqlite3 pointer
 * out of the driver's handle, and copySqliteDatabase opens the target, copies all pages in one
 * step while retrying busy or locked states, and closes the target again.
 */
#include "sqlitecopy.h"

#include "database/database.h"

#include <QSqlDriver>
#include <QThread>

#include <sqlite3.h>

namespace quorvel {

namespace {

sqlite3 *connectionOf(const Database &db)
{
    const QVariant handle = db.handle().driver()->handle();
    // Only a handle whose type name is "sqlite3*" is unpacked; any other driver gives a null
    // pointer, and the copy is refused.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.data());
}

} // namespace

bool copySqliteDatabase(const Database &source, const QString &targetPath, QString *error)
{
    sqlite3 *from = connectionOf(source);
    if (!from) {
        *error = QStringLiteral("The database is not an SQLite database.");
        return false;
    }
    sqlite3 *to = nullptr;
    const QByteArray path = targetPath.toUtf8();
    // The flags lack SQLITE_OPEN_CREATE, so a missing target fails to open; SQLite may still fill
    // `to` on failure, which is why its message is read and it is closed.
    if (sqlite3_open_v2(path.constData(), &to, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(to));
        sqlite3_close(to);
        return false;
    }
    bool ok = false;
    if (sqlite3_backup *backup = sqlite3_backup_init(to, "main", from, "main")) {
        // A writer that is committing holds the file for a moment: wait and go on. A change
        // committed meanwhile on another connection makes SQLite start the copy again.
        int rc = SQLITE_OK;
        // A step count of -1 copies every page at once; busy or locked results are retried up to
        // 600 times 50 ms apart, about 30 seconds, before the last code becomes the error.
        for (int attempt = 0; attempt < 600; ++attempt) {
            rc = sqlite3_backup_step(backup, -1);
            if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
                break;
            QThread::msleep(50);
        }
        // finish is called on every path once init has succeeded, releasing the backup; only
        // SQLITE_DONE counts as a complete copy.
        sqlite3_backup_finish(backup);
        ok = rc == SQLITE_DONE;
        if (!ok)
            *error = QString::fromUtf8(sqlite3_errstr(rc));
    } else {
        *error = QString::fromUtf8(sqlite3_errmsg(to));
    }
    sqlite3_close(to);
    return ok;
}

} // namespace quorvel
