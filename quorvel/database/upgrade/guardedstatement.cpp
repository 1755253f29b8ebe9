/*
 * Runs one statement and reports its failure instead of throwing, wrapped in a savepoint when a
 * transaction is open.
 */
#include "guardedstatement.h"

#include "database/database.h"
#include "database/dberror.h"

namespace quorvel {

using namespace Qt::StringLiterals;

bool executeGuarded(Database &db, const QString &sql, QString *error)
{
    const bool savepoint = db.inTransaction();
    if (savepoint)
        db.execute(u"savepoint guarded_statement"_s);
    try {
        db.execute(sql);
    } catch (const DbError &e) {
        if (savepoint) {
            // Rolling back to a savepoint keeps it defined, so it is released too, leaving the
            // transaction as before the statement.
            db.execute(u"rollback to savepoint guarded_statement"_s);
            db.execute(u"release savepoint guarded_statement"_s);
        }
        if (error)
            *error = e.message();
        return false;
    }
    if (savepoint)
        db.execute(u"release savepoint guarded_statement"_s);
    return true;
}

} // namespace quorvel
