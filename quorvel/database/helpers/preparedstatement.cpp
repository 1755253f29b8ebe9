/*
 * Prepares a QSqlQuery once in the constructor, and run() executes it again with new positional
 * values; each failure becomes a DbError carrying the statement text.
 */
#include "preparedstatement.h"

#include "database/database.h"
#include "database/dberror.h"

#include <QSqlError>

namespace quorvel {

namespace {

QString errorText(const QSqlError &error)
{
    // The database's own message is preferred, with Qt's combined text used when it is empty.
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

} // namespace

PreparedStatement::PreparedStatement(const Database &db, const QString &sql)
    : m_query(db.handle())
    , m_sql(sql)
{
    // Forward-only, because batch writes never go back over their results.
    m_query.setForwardOnly(true);
    if (!m_query.prepare(sql))
        throw DbError(errorText(m_query.lastError()), sql);
}

void PreparedStatement::run(const QVariantList &values)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        m_query.bindValue(int(i), values.at(i));
    if (!m_query.exec())
        throw DbError(errorText(m_query.lastError()), m_sql);
}

} // namespace quorvel
