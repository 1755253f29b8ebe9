#include "inputlock.h"

#include "database/helpers/advisorylock.h"

namespace quorvel {

namespace {
// First half of the lock key, keeping these locks apart from any other use of advisory locks.
constexpr int kBallotLockClass = 21;
} // namespace

void lockEventInput(Database &db, int eventId)
{
    lockUntilCommit(db, kBallotLockClass, eventId);
}

} // namespace quorvel
