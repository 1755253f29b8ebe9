#pragma once

#include <QString>
#include <QStringView>
#include <QVariantList>

#include <functional>
#include <vector>

struct sqlite3_stmt;
struct pg_result;
class QSqlQuery;

namespace quorvel {

class Database;
struct LibPq;

/// One row of scanRows(), read in place: texts are views that stay valid until the next row.
class ScannedRow
{
public:
    /// The column's value as an integer (0 for NULL).
    qint64 integer(int column) const;
    /// The column's value as text (empty for NULL).
    QStringView text(int column) const;
    bool isNull(int column) const;

private:
    friend class RowScanner;
    sqlite3_stmt *m_statement = nullptr;
    const pg_result *m_result = nullptr;
    const LibPq *m_pq = nullptr;
    int m_row = 0;
    QSqlQuery *m_query = nullptr;
    mutable std::vector<QString> m_texts;
};

/// Reads a query's rows for counting many of them in memory: SQLite steps its native statement
/// and hands out texts without copying them; the server sends the whole result at once, read in
/// place through its client library. Values are bound (integers and texts). A failure throws
/// DbError.
void scanRows(const Database &db, const QString &sql, const QVariantList &params,
              const std::function<void(const ScannedRow &)> &visit);

} // namespace quorvel
