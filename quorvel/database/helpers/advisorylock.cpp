/*
 * Takes a transaction-scoped server advisory lock through Database::query; on SQLite nothing runs.
 */
#include "advisorylock.h"

#include "database/database.h"

namespace quorvel {

void lockUntilCommit(Database &db, int lockClass, int key)
{
    if (db.engine() == DbEngine::Postgres)
        db.query(QStringLiteral("select pg_advisory_xact_lock(cast(? as integer), cast(? as integer))"),
                 {lockClass, key});
}

} // namespace quorvel
