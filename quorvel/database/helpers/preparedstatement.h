#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace quorvel {

class Database;

/// A statement prepared once and run many times with new values (result rows written in a
/// batch). A failure throws DbError with the statement's text.
class PreparedStatement
{
public:
    PreparedStatement(const Database &db, const QString &sql);
    void run(const QVariantList &values);
    QSqlQuery &query() { return m_query; }

private:
    QSqlQuery m_query;
    QString m_sql;
};

} // namespace quorvel
