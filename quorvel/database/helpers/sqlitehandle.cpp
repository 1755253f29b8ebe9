/*
 * Takes the native SQLite connection out of the Qt driver; it returns null for other engines or
 * when the handle is not typed "sqlite3*", and it dereferences data() because the variant stores
 * the pointer itself.
 */
#include "sqlitehandle.h"

#include "database/database.h"

#include <QSqlDriver>

namespace quorvel {

sqlite3 *sqliteConnection(const Database &db)
{
    if (db.engine() != DbEngine::Sqlite)
        return nullptr;
    const QVariant handle = db.handle().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.data());
}

} // namespace quorvel
