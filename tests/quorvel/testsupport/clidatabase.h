#pragma once

#include "clirun.h"
#include "testdatabase.h"

#include "database/schema/schemacreator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace quorvel::test {

/// A database with the current schema that quorvel-cli reaches: "DB/cvkh.db" under a data folder
/// of its own, or a scratch database on the test server. The folder also holds the files a test
/// hands to the command. Header only, as clirun.h: the test program names the tool in
/// QUORVEL_CLI_PATH.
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

inline CliDatabase::CliDatabase(DbEngine engine)
{
    if (engine == DbEngine::Postgres) {
        m_scratch = std::make_unique<ScratchDatabase>(engine);
        const ConnectionSettings &s = m_scratch->settings();
        m_location = {QStringLiteral("--pg"), QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
                                                  .arg(s.host)
                                                  .arg(s.port)
                                                  .arg(s.databaseName, s.user)};
        m_db = m_scratch->openAnother();
    } else {
        QDir(m_dir.path()).mkpath(QStringLiteral("DB"));
        const QString file = QDir(m_dir.path()).filePath(QStringLiteral("DB/cvkh.db"));
        QFile(file).open(QIODevice::WriteOnly);
        QString error;
        m_db = Database::open(ConnectionSettings::sqlite(file), &error);
        m_location = {QStringLiteral("--data-dir"), m_dir.path()};
    }
    createSchema(*m_db);
}

inline CliDatabase::~CliDatabase()
{
    m_db.reset(); // before the scratch database is dropped
}

inline QString CliDatabase::write(const QString &name, const QByteArray &bytes) const
{
    const QString path = QDir(m_dir.path()).filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

} // namespace quorvel::test
