#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>

namespace quorvel {

class Database;

/// Loads many rows into one table inside the caller's open transaction, far faster than a
/// statement per row: the server takes them through COPY … FROM STDIN on the connection's own
/// client handle, SQLite through multi-row inserts prepared once on its native handle. Values
/// never reach statement text; table and column names come from the code.
///
/// Add a row's values in column order, then endRow(); finish() writes what is left. Between the
/// first row and finish() the connection runs no other statement (the server is in COPY mode).
/// A failure throws DbError; the caller's transaction then rolls back, so nothing of a failed
/// load is kept. Create it inside the transaction: an unfinished load is abandoned when the
/// object goes away, before the transaction's own rollback.
class BulkInsert
{
public:
    BulkInsert(Database &db, const QString &table, const QStringList &columns);
    ~BulkInsert();
    BulkInsert(const BulkInsert &) = delete;
    BulkInsert &operator=(const BulkInsert &) = delete;

    BulkInsert &add(qint64 value);
    BulkInsert &add(int value) { return add(qint64(value)); }
    /// A text value; a null string is stored as an empty text, not as NULL.
    BulkInsert &add(QStringView text);
    BulkInsert &add(const QString &text) { return add(QStringView(text)); }
    BulkInsert &addNull();
    /// Gives the rows the next numbers of `keyColumn`'s sequence in the load itself, instead of
    /// the server drawing them one row at a time (a tenth of a large load's time there). Call it
    /// before the first row, without a value for the key among the columns. On the server it
    /// locks the table against other writers until the transaction ends, so that nobody else
    /// draws from the sequence meanwhile; SQLite numbers rows at no cost and is left to do so,
    /// as is a server table whose key has no sequence or that the login may only add rows to.
    void numberKeys(const QString &keyColumn);
    void endRow();
    /// Writes the rows not yet written and ends the load. Rows added afterwards start a new one.
    void finish();

    /// Rows handed over so far (written, or waiting for finish()).
    qint64 rowCount() const { return m_rows; }

    class Writer;

private:
    std::unique_ptr<Writer> m_writer;
    qint64 m_rows = 0;
};

} // namespace quorvel
