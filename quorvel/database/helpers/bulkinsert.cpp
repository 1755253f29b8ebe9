#include "bulkinsert.h"

#include "database/database.h"
#include "database/dberror.h"

#include "libpq.h"
#include "sqlitehandle.h"

#include <QSqlQuery>

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

namespace quorvel {

using namespace Qt::StringLiterals;

class BulkInsert::Writer
{
public:
    virtual ~Writer() = default;
    virtual void addInteger(qint64 value) = 0;
    virtual void addText(QStringView text) = 0;
    virtual void addNull() = 0;
    virtual void numberKeys(const QString &keyColumn) { Q_UNUSED(keyColumn) }
    virtual void endRow() = 0;
    virtual void finish() = 0;
};

namespace {

// A load repeats the same few non-ASCII texts (a group's name on every row): the last one's
// UTF-8 is kept rather than encoded again for each row.
class LastWideText
{
public:
    const QByteArray &utf8(QStringView text)
    {
        if (text != m_text) {
            m_text = text.toString();
            m_utf8 = text.toUtf8();
        }
        return m_utf8;
    }

private:
    QString m_text;
    QByteArray m_utf8;
};

// ---- PostgreSQL: COPY … FROM STDIN in text format ------------------------------------------

// Data is handed to the server in pieces of about this size. The server reads a piece whole
// before it stores any of its rows: small pieces keep it busy while the next ones are written
// (32 KiB loaded 300,000 rows in 15 % less time than 256 KiB).
constexpr qsizetype kCopyChunk = 32 * 1024;

class CopyWriter final : public BulkInsert::Writer
{
public:
    CopyWriter(const Database &db, const QString &table, const QStringList &columns)
        : m_db(db)
        , m_table(table)
        , m_columns(columns)
        , m_sql(copyStatement(columns))
    {
        m_pq = LibPq::get();
        m_conn = serverConnection(db);
        if (!m_pq || !m_conn)
            throw DbError(u"The server's client library is not available for loading rows."_s, m_sql);
        m_buffer.reserve(kCopyChunk + 4096);
    }

    ~CopyWriter() override
    {
        if (m_copying) {
            // Leaves COPY mode with an error, so that the caller's rollback finds the
            // connection ready; the server discards the rows sent.
            m_pq->putCopyEnd(m_conn, "load abandoned");
            drainResults();
        }
    }

    void addInteger(qint64 value) override
    {
        separate();
        appendNumber(value);
    }

    void addText(QStringView text) override
    {
        separate();
        // Plain ASCII, the common case of answers and marks, is copied byte by byte.
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u >= 0x80) {
                appendEscaped(m_wide.utf8(text));
                return;
            }
        }
        for (const QChar c : text)
            appendEscapedByte(char(c.unicode()));
    }

    void addNull() override
    {
        separate();
        m_buffer += "\\N";
    }

    void numberKeys(const QString &keyColumn) override
    {
        Q_ASSERT(!m_copying && m_buffer.empty());
        // The lock and the sequence's new value need the right to change both; a login allowed
        // only to add rows leaves the numbering to the server.
        QSqlQuery found = m_db.query(u"select seq from (select pg_get_serial_sequence(?, ?) as seq) k "
                                     "where seq is not null and has_table_privilege(cast(? as text), 'UPDATE') "
                                     "and has_sequence_privilege(seq, 'UPDATE')"_s,
                                     {m_table, keyColumn, m_table});
        const QString sequence = found.next() ? found.value(0).toString() : QString();
        if (sequence.isEmpty())
            return;
        // Every other writer takes a lock this one conflicts with, and only writers of the
        // table draw from its sequence: while the lock is held the numbers are ours alone.
        m_db.execute(u"lock table "_s + m_table + u" in share row exclusive mode"_s);
        QSqlQuery next = m_db.query(u"select nextval(cast(? as regclass))"_s, {sequence});
        if (!next.next())
            throw DbError(u"The key sequence gave no number."_s, sequence);
        m_nextKey = next.value(0).toLongLong();
        m_lastSetKey = m_nextKey;
        m_sequence = sequence;
        m_sql = copyStatement(QStringList{keyColumn} + m_columns);
    }

    void endRow() override
    {
        m_buffer += '\n';
        m_rowStart = true;
        if (qsizetype(m_buffer.size()) >= kCopyChunk)
            send();
    }

    void finish() override
    {
        if (m_buffer.empty() && !m_copying)
            return;
        send();
        m_copying = false;
        if (m_pq->putCopyEnd(m_conn, nullptr) != 1)
            throw DbError(connectionError(), m_sql);
        const QString error = drainResults();
        if (!error.isEmpty())
            throw DbError(error, m_sql);
        // The sequence goes on after the last number used, before the lock is let go.
        if (!m_sequence.isEmpty() && m_nextKey - 1 > m_lastSetKey) {
            m_db.query(u"select setval(cast(? as regclass), ?)"_s, {m_sequence, m_nextKey - 1});
            m_lastSetKey = m_nextKey - 1;
        }
    }

private:
    QString copyStatement(const QStringList &columns) const
    {
        return u"copy "_s + m_table + u" ("_s + columns.join(u',') + u") from stdin"_s;
    }

    void separate()
    {
        if (!m_rowStart) {
            m_buffer += '\t';
            return;
        }
        m_rowStart = false;
        if (!m_sequence.isEmpty()) {
            appendNumber(m_nextKey++);
            m_buffer += '\t';
        }
    }

    // Written in place: a number per value is most of what a load formats.
    void appendNumber(qint64 value)
    {
        char digits[24];
        const auto written = std::to_chars(digits, digits + sizeof digits, value);
        m_buffer.append(digits, written.ptr - digits);
    }

    void appendEscapedByte(char b)
    {
        switch (b) {
        case '\\':
            m_buffer += "\\\\";
            break;
        case '\t':
            m_buffer += "\\t";
            break;
        case '\n':
            m_buffer += "\\n";
            break;
        case '\r':
            m_buffer += "\\r";
            break;
        default:
            m_buffer += b;
        }
    }

    // The special characters of the text format are ASCII, so UTF-8 is escaped byte by byte.
    void appendEscaped(const QByteArray &utf8)
    {
        for (const char b : utf8)
            appendEscapedByte(b);
    }

    void send()
    {
        if (!m_copying) {
            PGresult *result = m_pq->exec(m_conn, m_sql.toUtf8().constData());
            const bool ready = result && m_pq->resultStatus(result) == PGRES_COPY_IN;
            const QString error = ready ? QString() : resultError(result);
            m_pq->clear(result);
            if (!ready) {
                drainResults();
                throw DbError(error, m_sql);
            }
            m_copying = true;
        }
        if (!m_buffer.empty() && m_pq->putCopyData(m_conn, m_buffer.data(), int(m_buffer.size())) != 1)
            throw DbError(connectionError(), m_sql);
        m_buffer.clear(); // keeps its capacity
    }

    // Reads the results the connection still holds; returns the first error among them.
    QString drainResults()
    {
        QString error;
        while (PGresult *result = m_pq->getResult(m_conn)) {
            if (error.isEmpty() && m_pq->resultStatus(result) != PGRES_COMMAND_OK)
                error = resultError(result);
            m_pq->clear(result);
        }
        return error;
    }

    QString resultError(const PGresult *result) const { return m_pq->resultError(m_conn, result); }
    QString connectionError() const { return m_pq->connectionError(m_conn); }

    const Database &m_db;
    const LibPq *m_pq = nullptr;
    PGconn *m_conn = nullptr;
    QString m_table;
    QStringList m_columns;
    QString m_sql;
    // With numbered keys: the sequence, the number of the next row, the value last given to
    // the sequence (the first number drawn counts as given).
    QString m_sequence;
    qint64 m_nextKey = 0;
    qint64 m_lastSetKey = 0;
    std::string m_buffer; // appends of single bytes inline here, unlike QByteArray's
    LastWideText m_wide;
    bool m_rowStart = true;
    bool m_copying = false;
};

// ---- SQLite: multi-row inserts on the native handle ---------------------------------------

class SqliteWriter final : public BulkInsert::Writer
{
public:
    SqliteWriter(const Database &db, const QString &table, const QStringList &columns)
        : m_table(table)
        , m_columns(columns)
    {
        m_db = sqliteConnection(db);
        if (!m_db)
            throw DbError(u"The SQLite connection handle is not available."_s, statement(1));
        // Rows per statement: enough to spread the statement's own cost (and the key counter's
        // update, once a statement), within the library's limit of bound values.
        const int valueLimit = sqlite3_limit(m_db, SQLITE_LIMIT_VARIABLE_NUMBER, -1);
        m_batchRows = std::clamp(valueLimit / std::max(1, int(columns.size())), 1, 256);
        m_values.reserve(m_batchRows * columns.size());
        m_text.reserve(m_batchRows * columns.size() * 8);
        // A load of many rows writes more pages than the default cache holds; pages spilled
        // before the commit cost a journal sync and a second write each. The cache is made
        // large enough for the load and set back afterwards.
        m_cacheSize = pragmaValue("pragma cache_size");
        sqlite3_exec(m_db, "pragma cache_size=-65536", nullptr, nullptr, nullptr);
    }

    ~SqliteWriter() override
    {
        sqlite3_finalize(m_full);
        const QByteArray restore = "pragma cache_size=" + QByteArray::number(m_cacheSize);
        sqlite3_exec(m_db, restore.constData(), nullptr, nullptr, nullptr);
    }

    void addInteger(qint64 value) override { m_values.push_back({Value::Integer, value, 0, 0}); }

    // Texts are kept as UTF-8, the database's own encoding, so that SQLite stores them without
    // converting each one; plain ASCII, the common case of answers and marks, is narrowed in place.
    void addText(QStringView text) override
    {
        const qsizetype offset = m_text.size();
        const qsizetype size = text.size();
        m_text.resize(offset + size);
        char *out = m_text.data() + offset;
        for (qsizetype i = 0; i < size; ++i) {
            const char16_t u = text[i].unicode();
            if (u >= 0x80) {
                m_text.truncate(offset);
                m_text += m_wide.utf8(text);
                break;
            }
            out[i] = char(u);
        }
        m_values.push_back({Value::Text, 0, offset, m_text.size() - offset});
    }


    void addNull() override { m_values.push_back({Value::Null, 0, 0, 0}); }

    void endRow() override
    {
        if (++m_pendingRows < m_batchRows)
            return;
        if (!m_full)
            m_full = prepare(m_batchRows);
        run(m_full, m_batchRows);
    }

    void finish() override
    {
        if (m_pendingRows == 0)
            return;
        sqlite3_stmt *rest = prepare(m_pendingRows);
        try {
            run(rest, m_pendingRows);
        } catch (...) {
            sqlite3_finalize(rest);
            throw;
        }
        sqlite3_finalize(rest);
    }

private:
    struct Value
    {
        enum Kind : quint8 { Null, Integer, Text } kind;
        qint64 number;
        qsizetype offset;
        qsizetype length;
    };

    QString statement(int rows) const
    {
        QString marks = u"("_s;
        for (qsizetype c = 0; c < m_columns.size(); ++c)
            marks += c == 0 ? u"?"_s : u",?"_s;
        marks += u')';
        QString sql = u"insert into "_s + m_table + u" ("_s + m_columns.join(u',') + u") values "_s;
        for (int r = 0; r < rows; ++r) {
            if (r > 0)
                sql += u',';
            sql += marks;
        }
        return sql;
    }

    qint64 pragmaValue(const char *pragma) const
    {
        sqlite3_stmt *stmt = nullptr;
        qint64 value = 0;
        if (sqlite3_prepare_v2(m_db, pragma, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            value = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        return value;
    }

    sqlite3_stmt *prepare(int rows) const
    {
        const QByteArray sql = statement(rows).toUtf8();
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db)), statement(1));
        }
        return stmt;
    }

    void run(sqlite3_stmt *stmt, int rows)
    {
        Q_ASSERT(m_values.size() == size_t(rows) * size_t(m_columns.size()));
        static const char empty[] = "";
        const char *text = m_text.constData();
        int index = 1;
        int rc = SQLITE_OK;
        for (const Value &v : m_values) {
            switch (v.kind) {
            case Value::Null:
                rc = sqlite3_bind_null(stmt, index);
                break;
            case Value::Integer:
                rc = sqlite3_bind_int64(stmt, index, v.number);
                break;
            case Value::Text:
                // A null pointer would bind NULL: empty texts point at an empty literal.
                rc = sqlite3_bind_text(stmt, index, v.length > 0 ? text + v.offset : empty, int(v.length),
                                       SQLITE_STATIC);
                break;
            }
            if (rc != SQLITE_OK)
                break;
            ++index;
        }
        if (rc == SQLITE_OK)
            rc = sqlite3_step(stmt);
        const QString error = rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_reset(stmt);
        m_values.clear();
        m_text.resize(0); // keeps the buffer for the next batch
        m_pendingRows = 0;
        if (!error.isEmpty())
            throw DbError(error, statement(1));
    }

    sqlite3 *m_db = nullptr;
    QString m_table;
    QStringList m_columns;
    int m_batchRows = 1;
    sqlite3_stmt *m_full = nullptr;
    qint64 m_cacheSize = 0;
    std::vector<Value> m_values;
    QByteArray m_text;
    LastWideText m_wide;
    int m_pendingRows = 0;
};

} // namespace

BulkInsert::BulkInsert(Database &db, const QString &table, const QStringList &columns)
{
    if (db.engine() == DbEngine::Postgres)
        m_writer = std::make_unique<CopyWriter>(db, table, columns);
    else
        m_writer = std::make_unique<SqliteWriter>(db, table, columns);
}

BulkInsert::~BulkInsert() = default;

BulkInsert &BulkInsert::add(qint64 value)
{
    m_writer->addInteger(value);
    return *this;
}

BulkInsert &BulkInsert::add(QStringView text)
{
    m_writer->addText(text);
    return *this;
}

void BulkInsert::numberKeys(const QString &keyColumn)
{
    m_writer->numberKeys(keyColumn);
}

BulkInsert &BulkInsert::addNull()
{
    m_writer->addNull();
    return *this;
}

void BulkInsert::endRow()
{
    ++m_rows;
    m_writer->endRow();
}

void BulkInsert::finish()
{
    m_writer->finish();
}

} // namespace quorvel
