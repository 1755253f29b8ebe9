/*
 * Runs a query and passes each row to a callback through one reused ScannedRow, using the fastest
 * reader the connection allows: the native SQLite statement, then the client library on the server
 * driver's connection, and otherwise a plain QSqlQuery. ScannedRow reads from whichever source is
 * set, checking the statement, the result and the query in that order. Texts are decoded into
 * per-column buffers that are reused for every row, so a view from text() changes when the row
 * moves on or when the same column is read again.
 */
#include "rowscan.h"

#include "database/database.h"
#include "database/dberror.h"
#include "libpq.h"
#include "sqlitehandle.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>

#include <sqlite3.h>

#include <charconv>
#include <memory>

namespace quorvel {

qint64 ScannedRow::integer(int column) const
{
    if (m_statement)
        return sqlite3_column_int64(m_statement, column);
    if (m_result) {
        const char *value = m_pq->getvalue(m_result, m_row, column);
        const int length = m_pq->getlength(m_result, m_row, column);
        qint64 number = 0;
        // The whole value must parse: "12" gives 12, while "12.5" stops at the dot and falls
        // through.
        const auto parsed = std::from_chars(value, value + length, number);
        if (parsed.ec == std::errc() && parsed.ptr == value + length)
            return number;
        // Not an integer column: a boolean, or a decimal rounded as a variant would round it.
        if (length == 1 && (value[0] == 't' || value[0] == 'f'))
            return value[0] == 't' ? 1 : 0;
        return qRound64(QByteArrayView(value, length).toDouble());
    }
    return m_query->value(column).toLongLong();
}

QStringView ScannedRow::text(int column) const
{
    // The buffer list grows to cover the column the first time it is read, and later rows reuse
    // it.
    if (m_texts.size() <= size_t(column))
        m_texts.resize(column + 1);
    QString &text = m_texts[column];
    // Both engines hand out UTF-8 (the file's and the connection's encoding): it is decoded into
    // the column's own buffer, which keeps its room from row to row, rather than into a new
    // string the library or a variant allocates for every value.
    QByteArrayView utf8;
    if (m_statement) {
        const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        // SQLite gives a null pointer for NULL, which becomes an empty view; the byte count is
        // read after the text so that it measures the UTF-8 form.
        utf8 = QByteArrayView(data, data ? sqlite3_column_bytes(m_statement, column) : 0);
    } else if (m_result) {
        utf8 = QByteArrayView(m_pq->getvalue(m_result, m_row, column), m_pq->getlength(m_result, m_row, column));
    } else {
        // The fallback path stores the variant's text in the buffer, so its view has the same
        // lifetime as on the other paths.
        text = m_query->value(column).toString();
        return text;
    }
    // UTF-8 never yields more UTF-16 units than it has bytes, so sizing to the byte count is
    // enough; the text is then cut to what the decoder wrote.
    text.resize(utf8.size());
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QChar *end = decoder.appendToBuffer(text.data(), utf8);
    text.resize(end - text.constData());
    return text;
}

bool ScannedRow::isNull(int column) const
{
    if (m_statement)
        return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
    if (m_result)
        return m_pq->getisnull(m_result, m_row, column) != 0;
    return m_query->isNull(column);
}

namespace {

QString sqliteError(sqlite3_stmt *statement)
{
    // The message comes from the connection that owns the statement, and it describes the last
    // failure there.
    return QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(statement)));
}

} // namespace

// The only friend of ScannedRow, it sets the row's private source fields; each engine has its own
// static scan.
class RowScanner
{
public:
    static void scanSqlite(sqlite3 *handle, const QString &sql, const QVariantList &params,
                           const std::function<void(const ScannedRow &)> &visit);
    static void scanServer(const LibPq &pq, PGconn *conn, const QString &sql, const QVariantList &params,
                           const std::function<void(const ScannedRow &)> &visit);
    static void scanQuery(const Database &db, const QString &sql, const QVariantList &params,
                          const std::function<void(const ScannedRow &)> &visit);
};

void RowScanner::scanSqlite(sqlite3 *handle, const QString &sql, const QVariantList &params,
                            const std::function<void(const ScannedRow &)> &visit)
{
    ScannedRow row;
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
        // The message is read before finalize, so that it still describes the failure to prepare.
        const QString error = QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_finalize(statement);
        throw DbError(error, sql);
    }
    // The statement is finalised however the scan ends, also when visit throws.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> owner(statement, sqlite3_finalize);
    for (int i = 0; i < int(params.size()); ++i) {
        const QVariant &value = params.at(i);
        int rc;
        if (value.isNull()) {
            // SQLite numbers parameters from 1, while params counts from 0.
            rc = sqlite3_bind_null(statement, i + 1);
        } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong
                   || value.typeId() == QMetaType::UInt || value.typeId() == QMetaType::Bool) {
            // Integers and Booleans bind as 64-bit integers (true as 1); everything else, doubles
            // and dates included, binds as its UTF-8 text.
            rc = sqlite3_bind_int64(statement, i + 1, value.toLongLong());
        } else {
            const QByteArray utf8 = value.toString().toUtf8(); // copied by SQLite (transient)
            rc = sqlite3_bind_text(statement, i + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK)
            throw DbError(sqliteError(statement), sql);
    }
    // The row points at the statement only after every value has been bound.
    row.m_statement = statement;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        visit(row);
    // Anything other than SQLITE_DONE after the last row is a failure, even when some rows were
    // already visited.
    if (rc != SQLITE_DONE)
        throw DbError(sqliteError(statement), sql);
}

void RowScanner::scanServer(const LibPq &pq, PGconn *conn, const QString &sql, const QVariantList &params,
                            const std::function<void(const ScannedRow &)> &visit)
{
    const QByteArray statement = numberedPlaceholders(sql);
    // Values go as texts whose type the server infers from the statement, as the driver's own
    // prepared statements send them.
    std::vector<QByteArray> values;
    std::vector<const char *> pointers;
    values.reserve(params.size());
    for (const QVariant &value : params) {
        // A null value keeps an empty slot so that indexes stay aligned; its pointer is null,
        // which the server takes as SQL NULL.
        if (value.isNull())
            values.emplace_back();
        else if (value.typeId() == QMetaType::Bool)
            values.emplace_back(value.toBool() ? "true" : "false");
        else
            values.push_back(value.toString().toUtf8());
    }
    // The pointers are taken in a second pass, once values has all its entries.
    for (qsizetype i = 0; i < params.size(); ++i)
        pointers.push_back(params.at(i).isNull() ? nullptr : values[size_t(i)].constData());
    // Null types, lengths and formats send every value as text for the server to type, and the
    // final 0 asks for text results.
    PGresult *result = pq.execParams(conn, statement.constData(), int(pointers.size()), nullptr, pointers.data(),
                                     nullptr, nullptr, 0);
    // The result is freed however the scan ends, also when visit throws.
    const std::unique_ptr<PGresult, decltype(pq.clear)> owner(result, pq.clear);
    // A null result, for example after a lost connection, also fails; resultError then uses the
    // connection's message.
    if (!result || pq.resultStatus(result) != PGRES_TUPLES_OK)
        throw DbError(pq.resultError(conn, result), sql);
    ScannedRow row;
    row.m_result = result;
    row.m_pq = &pq;
    const int rows = pq.ntuples(result);
    // The whole result is already in memory, and m_row indexes it directly.
    for (row.m_row = 0; row.m_row < rows; ++row.m_row)
        visit(row);
}

void RowScanner::scanQuery(const Database &db, const QString &sql, const QVariantList &params,
                           const std::function<void(const ScannedRow &)> &visit)
{
    ScannedRow row;
    // Not forward-only: the server's driver then takes the result in one piece rather than
    // row by row.
    QSqlQuery query(db.handle());
    query.setForwardOnly(false);
    // A failed prepare is not thrown here: binding still runs, exec is skipped by ok, and
    // lastError then reports the prepare failure.
    bool ok = query.prepare(sql);
    for (const QVariant &value : params)
        query.addBindValue(value);
    ok = ok && query.exec();
    if (!ok) {
        const QSqlError error = query.lastError();
        throw DbError(
            error.databaseText().trimmed().isEmpty() ? error.text().trimmed() : error.databaseText().trimmed(), sql);
    }
    row.m_query = &query;
    while (query.next())
        visit(row);
}

void scanRows(const Database &db, const QString &sql, const QVariantList &params,
              const std::function<void(const ScannedRow &)> &visit)
{
    // The server path needs both the library and the connection; when either is missing, the scan
    // falls back to QSqlQuery.
    if (sqlite3 *handle = sqliteConnection(db)) {
        RowScanner::scanSqlite(handle, sql, params, visit);
        return;
    }
    const LibPq *pq = LibPq::get();
    if (PGconn *conn = serverConnection(db); pq && conn) {
        RowScanner::scanServer(*pq, conn, sql, params, visit);
        return;
    }
    RowScanner::scanQuery(db, sql, params, visit);
}

} // namespace quorvel
