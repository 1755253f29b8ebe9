#include "rowscan.h"

#include "database/database.h"
#include "database/dberror.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

namespace quorvel {

qint64 ScannedRow::integer(int column) const
{
    if (m_statement)
        return sqlite3_column_int64(m_statement, column);
    return m_query->value(column).toLongLong();
}

QStringView ScannedRow::text(int column) const
{
    if (m_statement) {
        const auto *data = static_cast<const char16_t *>(sqlite3_column_text16(m_statement, column));
        if (!data)
            return {};
        return QStringView(data, sqlite3_column_bytes16(m_statement, column) / 2);
    }
    if (m_texts.size() <= size_t(column))
        m_texts.resize(column + 1);
    m_texts[column] = m_query->value(column).toString();
    return m_texts[column];
}

bool ScannedRow::isNull(int column) const
{
    if (m_statement)
        return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
    return m_query->isNull(column);
}

namespace {

QString sqliteError(sqlite3_stmt *statement)
{
    return QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(statement)));
}

} // namespace

class RowScanner
{
public:
    static void scanSqlite(sqlite3 *handle, const QString &sql, const QVariantList &params,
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
        const QString error = QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_finalize(statement);
        throw DbError(error, sql);
    }
    // The statement is finalised however the scan ends, also when visit throws.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> owner(statement, sqlite3_finalize);
    std::vector<QByteArray> texts; // bound texts live until the statement has run
    for (int i = 0; i < int(params.size()); ++i) {
        const QVariant &value = params.at(i);
        int rc;
        if (value.isNull()) {
            rc = sqlite3_bind_null(statement, i + 1);
        } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong
                   || value.typeId() == QMetaType::UInt || value.typeId() == QMetaType::Bool) {
            rc = sqlite3_bind_int64(statement, i + 1, value.toLongLong());
        } else {
            texts.push_back(value.toString().toUtf8());
            rc = sqlite3_bind_text(statement, i + 1, texts.back().constData(), int(texts.back().size()),
                                   SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK)
            throw DbError(sqliteError(statement), sql);
    }
    row.m_statement = statement;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        visit(row);
    if (rc != SQLITE_DONE)
        throw DbError(sqliteError(statement), sql);
}

void RowScanner::scanQuery(const Database &db, const QString &sql, const QVariantList &params,
                           const std::function<void(const ScannedRow &)> &visit)
{
    ScannedRow row;
    // Not forward-only: the server's driver then takes the result in one piece rather than
    // row by row.
    QSqlQuery query(db.handle());
    query.setForwardOnly(false);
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
    if (db.engine() == DbEngine::Sqlite) {
        const QVariant handle = db.handle().driver()->handle();
        if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
            RowScanner::scanSqlite(*static_cast<sqlite3 *const *>(handle.data()), sql, params, visit);
            return;
        }
    }
    RowScanner::scanQuery(db, sql, params, visit);
}

} // namespace quorvel
