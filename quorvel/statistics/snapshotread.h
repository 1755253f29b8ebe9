#pragma once

#include "database/database.h"

namespace quorvel {

/// A transaction whose reads all see one consistent state of the database, however many other
/// computers write meanwhile: repeatable read on the server (a SQLite transaction is that
/// already). Inside a caller's transaction it joins that one as it stands.
class SnapshotTransaction
{
public:
    explicit SnapshotTransaction(Database &db);
    void commit() { m_transaction.commit(); }

private:
    bool m_outermost; // set before the transaction begins
    Transaction m_transaction;
};

} // namespace quorvel
