#include "snapshotread.h"

namespace quorvel {

SnapshotTransaction::SnapshotTransaction(Database &db)
    : m_outermost(!db.inTransaction())
    , m_transaction(db)
{
    // The level can be set only before the transaction's first statement, which is now.
    if (m_outermost && db.engine() == DbEngine::Postgres)
        db.execute(QStringLiteral("set transaction isolation level repeatable read"));
}

} // namespace quorvel
