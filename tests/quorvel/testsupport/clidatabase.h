#pragma once

#include "clirun.h"
#include "testdatabase.h"

#include <QTemporaryDir>

#include <memory>

namespace quorvel::test {

/// A database with the current schema that quorvel-cli reaches: "DB/cvkh.db" under a data folder
/// of its own, or a scratch database on the test server. The folder also holds the files a test
/// hands to the command.
class CliDatabase
{
public:
    explicit CliDatabase(DbEngine engine);
    ~CliDatabase();

    Database &db() { return *m_db; }
    QString folder() const { return m_dir.path(); }
    /// The options that point quorvel-cli at this database ("--data-dir …" or "--pg …").
    QStringList arguments() const { return m_location; }
    /// Writes a file into the folder and returns its path.
    QString write(const QString &name, const QByteArray &bytes) const;

    /// Runs quorvel-cli (the test target's QUORVEL_CLI_PATH) on this database.
    CliResult run(const QStringList &words) const { return runCli(m_location + words); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ScratchDatabase> m_scratch;
    std::unique_ptr<Database> m_db;
    QStringList m_location;
};

} // namespace quorvel::test
