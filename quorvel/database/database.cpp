/*
 * Wraps one named Qt SQL connection to SQLite or PostgreSQL. open creates it under a unique name.
 * Every statement goes through prepareAndBind, which binds values, converts SQLite dates and
 * throws DbError on failure. The destructor closes and removes the connection. Transactions nest
 * through a depth counter: only the outermost begin and commit reach the driver, and an inner
 * rollback marks the whole transaction to be rolled back at the outer commit. Column lists are
 * cached per connection and dropped on schema statements, rollback and reopen. Transaction ties a
 * begin and its rollback to a scope.
 */
#include "database.h"

#include "dberror.h"
#include "sqlfunctions.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

namespace quorvel {

namespace {

QString nextConnectionName()
{
    // The atomic counter gives connections opened on different threads distinct names:
    // quorvel-db-0, quorvel-db-1 and so on.
    static QAtomicInt counter;
    return QStringLiteral("quorvel-db-%1").arg(counter.fetchAndAddRelaxed(1));
}

QString errorText(const QSqlError &error)
{
    // Prefers the server's own message, then Qt's combined text, then the driver's text.
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    return text;
}

} // namespace

Database::Database(const ConnectionSettings &settings, const QString &connectionName, QDate today)
    : m_settings(settings)
    , m_connectionName(connectionName)
    , m_dialect(settings.engine, today)
{
}

Database::~Database()
{
    {
        // The handle is scoped so it is released before removeDatabase, which Qt warns about while
        // a copy of the connection is still alive.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

std::unique_ptr<Database> Database::open(const ConnectionSettings &settings, QString *error, QDate today)
{
    std::unique_ptr<Database> db(new Database(settings, nextConnectionName(), today));
    QString message;
    // On failure the unique_ptr destroys the object, and its destructor removes the half-made
    // connection.
    if (!db->openConnection(&message)) {
        if (error)
            *error = message;
        return nullptr;
    }
    return db;
}

bool Database::openConnection(QString *error)
{
    const bool sqlite = m_settings.engine == DbEngine::Sqlite;
    // On reopen, the existing named connection is reused instead of being added a second time.
    QSqlDatabase db =
        QSqlDatabase::contains(m_connectionName)
            ? QSqlDatabase::database(m_connectionName, false)
            : QSqlDatabase::addDatabase(sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), m_connectionName);
    // Invalid when the Qt driver for the engine cannot be loaded.
    if (!db.isValid()) {
        *error = QStringLiteral("The database driver is not available.");
        return false;
    }
    if (sqlite) {
        if (!QFileInfo::exists(m_settings.filePath)) {
            // SQLite would create an empty file; a missing database is an error for the caller.
            *error = QStringLiteral("The database file \"%1\" does not exist.").arg(m_settings.filePath);
            return false;
        }
        db.setDatabaseName(m_settings.filePath);
        // Waits up to 5000 ms on a locked file before a statement fails as busy.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    } else {
        db.setHostName(m_settings.host);
        db.setPort(m_settings.port);
        db.setDatabaseName(m_settings.databaseName);
        db.setUserName(m_settings.user);
        db.setPassword(m_settings.password);
        // A timeout below 1 is raised to 1 second.
        db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(qMax(1, m_settings.connectTimeoutSeconds)));
    }
    if (!db.open()) {
        *error = errorText(db.lastError());
        return false;
    }
    if (sqlite) {
        // A file that is not a database fails on its first read, before anything is written.
        QSqlQuery probe(db);
        // sqlite_master exists in every SQLite database, so this fails only when the file is not
        // one.
        if (!probe.exec(QStringLiteral("select count(*) from sqlite_master"))) {
            *error = errorText(probe.lastError());
            db.close();
            return false;
        }
        // Releases the probe's result before the next statement runs.
        probe.finish();
        // The result is not checked. Foreign-key enforcement is off for this connection only.
        probe.exec(QStringLiteral("pragma foreign_keys=off"));
    }
    // SQLite's functions live in this connection only; on a server they would be created in the
    // database, which is not ours to change when it belongs to another system. The statements
    // that run there use none of them (the dialect writes the age and emptiness tests inline).
    QString functionError;
    const bool createsInDatabase = m_settings.engine == DbEngine::Postgres;
    // PostgreSQL with otherSystem skips registration, while SQLite always registers. A failed
    // registration closes the connection and fails the open.
    if (!(createsInDatabase && m_settings.otherSystem)
        && !registerSqlFunctions(db, m_settings.engine, &functionError)) {
        *error = functionError;
        db.close();
        return false;
    }
    return true;
}

QSqlDatabase Database::handle() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

bool Database::isOpen() const
{
    return handle().isOpen();
}

bool Database::reopen(QString *error)
{
    {
        QSqlDatabase db = handle();
        if (db.isOpen())
            db.close();
    }
    // A closed connection loses any open transaction, so the nesting depth, the abandon mark and
    // the cached columns start fresh.
    m_transactionDepth = 0;
    m_rollbackOnly = false;
    m_columnCache.clear();
    QString message;
    const bool ok = openConnection(&message);
    if (!ok && error)
        *error = message;
    return ok;
}

QVariant Database::toBindable(const QVariant &value) const
{
    // Server connections and null values pass through unchanged.
    if (m_settings.engine != DbEngine::Sqlite || value.isNull())
        return value;
    // SQLite keeps dates as text; one format keeps comparisons and sorting right.
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // A midnight time is stored as a bare yyyy-MM-dd date, so it compares equal to date-only
        // values.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::Bool:
        // Booleans are stored as 1 or 0.
        return value.toBool() ? 1 : 0;
    default:
        return value;
    }
}

void Database::prepareAndBind(QSqlQuery &query, const QString &sql, const QVariantList &params) const
{
    // Any alter, create or drop statement clears the whole cache. The check uses the first six
    // characters, lower-cased, after trimming.
    if (!m_columnCache.isEmpty()) {
        const QString start = sql.trimmed().left(6).toLower();
        if (start.startsWith(u"alter") || start.startsWith(u"create") || start.startsWith(u"drop"))
            m_columnCache.clear();
    }
    // Forward-only results can only be stepped with next, never sought backwards.
    query.setForwardOnly(true);
    bool ok;
    // Without parameters the text runs unprepared. With parameters, each value is converted by
    // toBindable and bound by position.
    if (params.isEmpty()) {
        ok = query.exec(sql);
    } else {
        ok = query.prepare(sql);
        if (ok) {
            for (const QVariant &value : params)
                query.addBindValue(toBindable(value));
            ok = query.exec();
        }
    }
    // The failing SQL travels with the error.
    if (!ok)
        throw DbError(errorText(query.lastError()), sql);
}

QSqlQuery Database::query(const QString &sql, const QVariantList &params) const
{
    QSqlQuery q(handle());
    prepareAndBind(q, sql, params);
    return q;
}

int Database::execute(const QString &sql, const QVariantList &params) const
{
    QSqlQuery q(handle());
    prepareAndBind(q, sql, params);
    // The count of rows changed, or -1 when the driver cannot tell.
    return q.numRowsAffected();
}

QVariant Database::scalar(const QString &sql, const QVariantList &params) const
{
    QSqlQuery q = query(sql, params);
    // No row gives a null QVariant, which toInt turns into 0.
    if (!q.next())
        return {};
    return q.value(0);
}

qint64 Database::insert(const QString &table, const QStringList &columns, const QVariantList &values,
                        const QString &keyColumn) const
{
    // Each column needs exactly one value. This is checked only in debug builds.
    Q_ASSERT(columns.size() == values.size());
    QStringList marks;
    marks.reserve(columns.size());
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    // An empty column list inserts a row of defaults.
    QString sql = columns.isEmpty() ? QStringLiteral("insert into %1 default values").arg(table)
                                    : QStringLiteral("insert into %1 (%2) values (%3)")
                                          .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    // PostgreSQL hands back the key through returning keyColumn. SQLite reads lastInsertId and
    // ignores keyColumn.
    if (m_settings.engine == DbEngine::Postgres) {
        sql += QStringLiteral(" returning ") + keyColumn;
        QSqlQuery q = query(sql, values);
        if (!q.next())
            throw DbError(QStringLiteral("The new row's key was not returned."), sql);
        return q.value(0).toLongLong();
    }
    QSqlQuery q(handle());
    prepareAndBind(q, sql, values);
    return q.lastInsertId().toLongLong();
}

bool Database::tableExists(const QString &table) const
{
    if (m_settings.engine == DbEngine::Sqlite) {
        // SQLite compares names case-insensitively. On the server the name is lower-cased, since
        // unquoted identifiers are stored in lower case there.
        return scalar(QStringLiteral("select count(*) from sqlite_master where type='table' and lower(name)=lower(?)"),
                      {table})
                   .toInt()
               > 0;
    }
    return scalar(QStringLiteral("select count(*) from information_schema.tables "
                                 "where table_schema=current_schema() and table_name=lower(?)"),
                  {table})
               .toInt()
           > 0;
}

QStringList Database::columnNames(const QString &table) const
{
    // The cache is keyed by the lower-case name, so Tb and tb share one entry.
    const QString key = table.toLower();
    if (const auto cached = m_columnCache.constFind(key); cached != m_columnCache.constEnd())
        return *cached;
    QStringList names;
    if (m_settings.engine == DbEngine::Sqlite) {
        // Pragma arguments cannot be bound; the table name comes from the code.
        QSqlQuery q = query(QStringLiteral("pragma table_info(%1)").arg(table));
        while (q.next())
            names << q.value(1).toString();
    } else {
        QSqlQuery q = query(QStringLiteral("select column_name from information_schema.columns "
                                           "where table_schema=current_schema() and table_name=lower(?) "
                                           "order by ordinal_position"),
                            {table});
        while (q.next())
            names << q.value(0).toString();
    }
    // An unknown table caches an empty list as well, which stays until a schema statement, a
    // rollback or a reopen clears it.
    m_columnCache.insert(key, names);
    return names;
}

bool Database::columnExists(const QString &table, const QString &column) const
{
    return columnNames(table).contains(column, Qt::CaseInsensitive);
}

bool Database::indexExists(const QString &index) const
{
    const QString sql = m_settings.engine == DbEngine::Sqlite
                            ? QStringLiteral("select count(*) from sqlite_master where type='index' and "
                                             "lower(name)=lower(?)")
                            : QStringLiteral("select count(*) from pg_indexes where schemaname=current_schema() and "
                                             "indexname=lower(?)");
    return scalar(sql, {index}).toInt() > 0;
}

void Database::beginTransaction()
{
    // Only the outermost begin opens a driver transaction. Begin, begin, commit, commit reaches
    // the driver with one begin and one commit.
    if (m_transactionDepth++ > 0)
        return;
    // Each new outer transaction starts without an abandon mark.
    m_rollbackOnly = false;
    if (!handle().transaction())
        throw DbError(errorText(handle().lastError()), QStringLiteral("begin"));
}

void Database::commit()
{
    Q_ASSERT(m_transactionDepth > 0);
    if (--m_transactionDepth > 0)
        return;
    // An earlier inner rollback makes the outer commit roll back and throw instead of committing.
    if (m_rollbackOnly) {
        handle().rollback();
        throw DbError(QStringLiteral("The change was abandoned by an inner failure."), QStringLiteral("commit"));
    }
    // A failed commit is rolled back so the connection is not left inside a broken transaction,
    // and then the error is thrown.
    if (!handle().commit()) {
        const QString message = errorText(handle().lastError());
        handle().rollback();
        throw DbError(message, QStringLiteral("commit"));
    }
}

void Database::rollback()
{
    Q_ASSERT(m_transactionDepth > 0);
    // An inner rollback only sets the mark, and the outermost level acts on it.
    if (--m_transactionDepth > 0) {
        m_rollbackOnly = true;
        return;
    }
    m_rollbackOnly = false;
    // Schema changes made inside the transaction are undone, so cached columns may no longer hold.
    m_columnCache.clear();
    handle().rollback();
}

Transaction::Transaction(Database &db)
    : m_db(db)
{
    m_db.beginTransaction();
}

Transaction::~Transaction()
{
    // A Transaction left without commit, through an exception or an early return, rolls back at
    // the end of its scope.
    if (!m_done)
        m_db.rollback();
}

void Transaction::commit()
{
    // Marked done before committing, so a commit that throws is not followed by a second rollback
    // from the destructor, since the failure path has already rolled back and lowered the depth.
    m_done = true;
    m_db.commit();
}

} // namespace quorvel
