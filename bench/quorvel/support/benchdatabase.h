#pragma once

#include "database/database.h"

#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace quorvel::bench {

/// A fresh database of one engine for a benchmark (register database benchmarks once per engine
/// with BENCHMARK_CAPTURE(…, sqlite, DbEngine::Sqlite) and (…, postgres, DbEngine::Postgres)), removed when this object goes away: a file
/// in a temporary folder, or a new database on the server that QUORVEL_BENCH_PG names (a
/// connection string to a server where the benchmark may create databases).
class BenchDatabase
{
public:
    enum class Schema { Program, None };

    explicit BenchDatabase(DbEngine engine = DbEngine::Sqlite, Schema schema = Schema::Program);
    ~BenchDatabase();
    BenchDatabase(const BenchDatabase &) = delete;
    BenchDatabase &operator=(const BenchDatabase &) = delete;

    /// False when the database could not be made (no server named, a failed connection); the
    /// reason is error().
    bool ok() const { return m_db != nullptr; }
    const QString &error() const { return m_error; }
    Database &db() { return *m_db; }
    const ConnectionSettings &settings() const { return m_settings; }
    /// A second connection to the same database.
    std::unique_ptr<Database> openAnother() const;
    /// A path in a temporary folder of this database, for the files a benchmark reads or writes.
    QString filePath(const QString &name) const;

    /// Ends the benchmark with the reason when the database could not be made; true when it
    /// can go on.
    bool usableFor(benchmark::State &state) const;

private:
    QTemporaryDir m_dir;
    ConnectionSettings m_settings;
    ConnectionSettings m_server;
    std::unique_ptr<Database> m_db;
    QString m_error;
};

} // namespace quorvel::bench
