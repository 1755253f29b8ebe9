#include "inputlock.h"

#include "database/database.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {
// First half of the lock key, keeping these locks apart from any other use of advisory locks.
constexpr int kBallotLockClass = 21;
} // namespace

void lockEventInput(Database &db, int eventId)
{
    if (db.engine() == DbEngine::Postgres)
        db.query(u"select pg_advisory_xact_lock(cast(? as integer), cast(? as integer))"_s,
                 {kBallotLockClass, eventId});
}

} // namespace quorvel
