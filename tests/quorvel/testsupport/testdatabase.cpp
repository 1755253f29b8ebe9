/*
 * Sets up the scratch databases the tests run on. SQLite is an empty file in a temporary folder.
 * PostgreSQL is a uniquely named database created through an admin connection described by
 * QUORVEL_TEST_PG and dropped again in the destructor. The engine list handed to parameterised
 * tests always holds SQLite and adds PostgreSQL only when that variable is non-empty.
 */
#include <gtest/gtest.h>

#include "testdatabase.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace quorvel::test {

ConnectionSettings testServerSettings()
{
    return ConnectionSettings::fromConnInfo(QString::fromLocal8Bit(qgetenv("QUORVEL_TEST_PG")));
}

std::vector<DbEngine> availableEngines()
{
    std::vector<DbEngine> engines{DbEngine::Sqlite};
    if (!qgetenv("QUORVEL_TEST_PG").isEmpty())
        engines.push_back(DbEngine::Postgres);
    return engines;
}

std::string engineName(const ::testing::TestParamInfo<DbEngine> &info)
{
    return info.param == DbEngine::Sqlite ? "Sqlite" : "Postgres";
}

ScratchDatabase::ScratchDatabase(DbEngine engine)
{
    QString error;
    if (engine == DbEngine::Sqlite) {
        m_settings = ConnectionSettings::sqlite(QDir(m_dir.path()).filePath(QStringLiteral("test.db")));
        QFile file(m_settings.filePath);
        file.open(QIODevice::WriteOnly); // an empty file is an empty SQLite database
        file.close();
    } else {
        static QAtomicInt counter;
        m_admin = testServerSettings();
        m_settings = m_admin;
        // The process id plus a per-process counter keeps names apart across parallel test
        // programs and across several scratch databases in one run. For example, the second one in
        // process 4242 is quorvel_test_4242_1.
        m_settings.databaseName = QStringLiteral("quorvel_test_%1_%2")
                                      .arg(QCoreApplication::applicationPid())
                                      .arg(counter.fetchAndAddRelaxed(1));
        auto admin = Database::open(m_admin, &error);
        if (!admin)
            throw std::runtime_error("test server: " + error.toStdString());
        // A leftover database of the same name from an earlier run is removed first, so create
        // does not fail on it.
        admin->execute(QStringLiteral("drop database if exists ") + m_settings.databaseName);
        admin->execute(QStringLiteral("create database ") + m_settings.databaseName);
    }
    m_db = Database::open(m_settings, &error);
    if (!m_db)
        throw std::runtime_error("scratch database: " + error.toStdString());
}

ScratchDatabase::~ScratchDatabase()
{
    // The scratch connection is closed first, because PostgreSQL refuses to drop a database that
    // still has open connections.
    m_db.reset();
    if (m_settings.engine == DbEngine::Postgres) {
        QString error;
        if (auto admin = Database::open(m_admin, &error)) {
            try {
                admin->execute(QStringLiteral("drop database if exists ") + m_settings.databaseName);
            } catch (...) {
            }
        }
    }
}

std::unique_ptr<Database> ScratchDatabase::openAnother() const
{
    QString error;
    // Each call opens a new connection; a failure gives an empty pointer, and the error text is
    // dropped.
    return Database::open(m_settings, &error);
}

} // namespace quorvel::test
