#pragma once

#include "database/database.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvel {
inline void PrintTo(DbEngine engine, std::ostream *os)
{
    *os << (engine == DbEngine::Sqlite ? "Sqlite" : "Postgres");
}
} // namespace quorvel

namespace quorvel::test {

/// The engines a database test runs on: SQLite always, PostgreSQL when QUORVEL_TEST_PG holds a
/// connection string to a server where the test may create databases.
std::vector<DbEngine> availableEngines();
std::string engineName(const ::testing::TestParamInfo<DbEngine> &info);

/// A fresh, empty database of one engine, removed when this object goes away: a file in a
/// temporary folder, or a new database on the test server.
class ScratchDatabase
{
public:
    explicit ScratchDatabase(DbEngine engine);
    ~ScratchDatabase();

    Database &db() { return *m_db; }
    const ConnectionSettings &settings() const { return m_settings; }
    /// A second connection to the same database.
    std::unique_ptr<Database> openAnother() const;
    /// Folder private to this database (the data folder for SQLite).
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    ConnectionSettings m_settings;
    ConnectionSettings m_admin;
    std::unique_ptr<Database> m_db;
};

/// Settings of the test server's maintenance database, from QUORVEL_TEST_PG.
ConnectionSettings testServerSettings();

} // namespace quorvel::test
