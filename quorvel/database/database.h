#pragma once

#include "connectionsettings.h"
#include "dialect.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace quorvel {

/// One open connection to the program's database (or to a linked database) with the dialect
/// of its engine. Statements take their values as bound parameters ("?" placeholders); a
/// failing statement throws DbError, so a caller that does nothing special lets the error reach
/// the window that started the work.
class Database
{
public:
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    /// Opens the database the settings name. Returns null and sets *error when it cannot be
    /// opened, or when a file is there that is not a database (the file is left untouched).
    static std::unique_ptr<Database> open(const ConnectionSettings &settings, QString *error,
                                          QDate today = QDate::currentDate());

    DbEngine engine() const { return m_settings.engine; }
    const Dialect &dialect() const { return m_dialect; }
    const ConnectionSettings &settings() const { return m_settings; }
    QSqlDatabase handle() const;
    bool isOpen() const;
    /// Closes and opens the connection again (after a lost server connection).
    bool reopen(QString *error);

    /// Runs a statement and returns the positioned-before-first, forward-only result.
    QSqlQuery query(const QString &sql, const QVariantList &params = {}) const;
    /// Runs a statement that returns no rows; gives the number of rows it changed.
    int execute(const QString &sql, const QVariantList &params = {}) const;
    /// First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &params = {}) const;
    /// Inserts one row and returns the key the database assigned in keyColumn.
    qint64 insert(const QString &table, const QStringList &columns, const QVariantList &values,
                  const QString &keyColumn) const;

    bool tableExists(const QString &table) const;
    bool columnExists(const QString &table, const QString &column) const;
    /// True when an index of that name (case-insensitive) exists.
    bool indexExists(const QString &index) const;
    /// Column names of a table in their stored order (remembered until the next statement that
    /// changes the schema).
    QStringList columnNames(const QString &table) const;

    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return m_transactionDepth > 0; }

private:
    Database(const ConnectionSettings &settings, const QString &connectionName, QDate today);
    bool openConnection(QString *error);
    void prepareAndBind(QSqlQuery &query, const QString &sql, const QVariantList &params) const;
    QVariant toBindable(const QVariant &value) const;

    ConnectionSettings m_settings;
    QString m_connectionName;
    Dialect m_dialect;
    int m_transactionDepth = 0;
    bool m_rollbackOnly = false;
    mutable QHash<QString, QStringList> m_columnCache;
};

/// Runs the statements of one change together: commits on commit(), rolls back when it goes
/// out of scope otherwise. Nested scopes join the outermost transaction.
class Transaction
{
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    Database &m_db;
    bool m_done = false;
};

} // namespace quorvel
