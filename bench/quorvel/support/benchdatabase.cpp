/*
 * Gives each benchmark its own database: an SQLite file in the temporary folder m_dir, or a newly
 * named PostgreSQL database created through a connection to the server that QUORVEL_BENCH_PG
 * names. When setup fails, m_db stays null and m_error holds the reason, which usableFor turns
 * into a skipped benchmark. The destructor closes this object's connection and then drops the
 * PostgreSQL database.
 */
#include "benchdatabase.h"

#include "database/connectionsettings.h"
#include "database/dberror.h"
#include "database/schema/schemacreator.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace quorvel::bench {

using namespace Qt::StringLiterals;

BenchDatabase::BenchDatabase(DbEngine engine, Schema schema)
{
    if (engine == DbEngine::Sqlite) {
        m_settings = ConnectionSettings::sqlite(QDir(m_dir.path()).filePath(u"bench.db"_s));
        if (schema == Schema::Program) {
            // The program schema comes from the empty template file; when that fails, m_error is
            // already set.
            if (!createEmptyTemplateFile(m_settings.filePath, &m_error))
                return;
        } else {
            QFile file(m_settings.filePath);
            file.open(QIODevice::WriteOnly); // an empty file is an empty SQLite database
        }
        m_db = Database::open(m_settings, &m_error);
        return;
    }
    const QByteArray server = qgetenv("QUORVEL_BENCH_PG");
    if (server.isEmpty()) {
        m_error = u"QUORVEL_BENCH_PG names no server"_s;
        return;
    }
    // The process id plus this counter keep names apart within one process and between concurrent
    // runs; for process 4242, the third object gets quorvel_bench_4242_2.
    static QAtomicInt counter;
    m_server = ConnectionSettings::fromConnInfo(QString::fromLocal8Bit(server));
    m_settings = m_server;
    m_settings.databaseName =
        u"quorvel_bench_%1_%2"_s.arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
    try {
        auto admin = Database::open(m_server, &m_error);
        if (!admin)
            return;
        // Dropping first clears a database of the same name left behind by an earlier run.
        admin->execute(u"drop database if exists "_s + m_settings.databaseName);
        admin->execute(u"create database "_s + m_settings.databaseName);
        auto db = Database::open(m_settings, &m_error);
        if (db && schema == Schema::Program)
            createSchema(*db);
        m_db = std::move(db);
    } catch (const DbError &e) {
        m_error = e.message();
    }
}

BenchDatabase::~BenchDatabase()
{
    // The connection must be closed first, because PostgreSQL will not drop a database that still
    // has open connections.
    m_db.reset();
    // The SQLite file goes away together with m_dir, which QTemporaryDir removes.
    if (m_settings.engine != DbEngine::Postgres || m_settings.databaseName.isEmpty())
        return;
    QString error;
    if (auto admin = Database::open(m_server, &error)) {
        try {
            admin->execute(u"drop database if exists "_s + m_settings.databaseName);
        } catch (const DbError &) {
        }
    }
}

std::unique_ptr<Database> BenchDatabase::openAnother() const
{
    QString error;
    // The error text is discarded, so a failed open returns only null.
    return Database::open(m_settings, &error);
}

QString BenchDatabase::filePath(const QString &name) const
{
    return QDir(m_dir.path()).filePath(name);
}

bool BenchDatabase::usableFor(benchmark::State &state) const
{
    if (ok())
        return true;
    state.SkipWithError(m_error.toStdString().c_str());
    return false;
}

} // namespace quorvel::bench
