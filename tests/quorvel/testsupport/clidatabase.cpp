/*
 * Builds the database that quorvel-cli is pointed at, for one engine. On PostgreSQL this is a
 * scratch database reached through a --pg connection string; otherwise it is an empty DB/cvkh.db
 * under the temporary folder, reached with --data-dir. In both cases the test's own connection
 * creates the schema before any command runs, and write drops input files into that same folder.
 */
#include "clidatabase.h"

#include "database/schema/schemacreator.h"

#include <QDir>
#include <QFile>

namespace quorvel::test {

CliDatabase::CliDatabase(DbEngine engine)
{
    if (engine == DbEngine::Postgres) {
        m_scratch = std::make_unique<ScratchDatabase>(engine);
        const ConnectionSettings &s = m_scratch->settings();
        // The connection string carries host, port, database name and user taken from the scratch
        // settings, and no password.
        m_location = {QStringLiteral("--pg"), QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
                                                  .arg(s.host)
                                                  .arg(s.port)
                                                  .arg(s.databaseName, s.user)};
        m_db = m_scratch->openAnother();
    } else {
        QDir(m_dir.path()).mkpath(QStringLiteral("DB"));
        const QString file = QDir(m_dir.path()).filePath(QStringLiteral("DB/cvkh.db"));
        // Creating the empty file first gives Database::open an existing, empty SQLite database at
        // the path the tool expects.
        QFile(file).open(QIODevice::WriteOnly);
        QString error;
        m_db = Database::open(ConnectionSettings::sqlite(file), &error);
        // --data-dir names the folder, not the file; the DB/cvkh.db layout under it must match
        // what the constructor just created.
        m_location = {QStringLiteral("--data-dir"), m_dir.path()};
    }
    createSchema(*m_db);
}

CliDatabase::~CliDatabase()
{
    m_db.reset(); // before the scratch database is dropped
}

QString CliDatabase::write(const QString &name, const QByteArray &bytes) const
{
    const QString path = QDir(m_dir.path()).filePath(name);
    QFile file(path);
    // WriteOnly truncates, so writing the same name again replaces the earlier contents.
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

} // namespace quorvel::test
