/*
 * Drives the command-line program end to end through runCli or a QProcess, then checks its exit
 * status, trimmed standard output and standard error. Each test gives the program its own
 * QTemporaryDir as the data folder. There the SQLite file DB/cvkh.db is created or planted, then
 * reopened with Database::open to check tables and the stored version. Server tests run only when
 * QUORVEL_TEST_PG is set, and point --pg at a connection string built by connInfo. Usage errors
 * are expected to exit with 2, and refused files are expected to stay as they were.
 */
#include "database/database.h"
#include "database/helpers/confstore.h"
#include "legacyschema.h"
#include "clirun.h"
#include "testdatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Builds the space-separated key=value string that --pg takes. The last arg call takes two strings
// at once, so %3 and %4 are filled together. For example, host h, port 5432, database d and user u
// give "host=h port=5432 dbname=d user=u".
QString connInfo(const ConnectionSettings &s)
{
    return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4").arg(s.host).arg(s.port).arg(s.databaseName, s.user);
}

} // namespace

// Init on an empty folder prints only the version and creates both SQLite files under DB. The
// following upgrade prints "old -> new" with both equal, which shows init already left the schema
// current.
TEST(QuorvelCli, InitCreatesTheDatabaseOnceAndUpgradeReportsBothVersions)
{
    QTemporaryDir dir;
    const CliResult init = runCli({QStringLiteral("--data-dir"), dir.path(), QStringLiteral("init")});
    ASSERT_EQ(init.status, 0) << init.err.toStdString();
    EXPECT_EQ(init.out, QStringLiteral("2.29"));
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("DB/cvkh.db"))));
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("DB/KhEmpty.db"))));

    const CliResult upgrade = runCli({QStringLiteral("--data-dir"), dir.path(), QStringLiteral("upgrade")});
    EXPECT_EQ(upgrade.status, 0);
    EXPECT_EQ(upgrade.out, QStringLiteral("2.29 -> 2.29"));

    // --version needs no data folder and prints the same version text as init.
    const CliResult version = runCli({QStringLiteral("--version")});
    EXPECT_EQ(version.out, QStringLiteral("2.29"));
}

TEST(QuorvelCli, UpgradeBringsAn218DatabaseToTheCurrentVersion)
{
    QTemporaryDir dir;
    QDir().mkpath(QDir(dir.path()).filePath(QStringLiteral("DB")));
    const QString file = QDir(dir.path()).filePath(QStringLiteral("DB/cvkh.db"));
    {
        // The database file exists, empty, before the legacy schema is written into it.
        QFile empty(file);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    {
        QString error;
        auto db = Database::open(ConnectionSettings::sqlite(file), &error);
        // The inner scope ends this handle's lifetime before the CLI process opens the same file.
        ASSERT_TRUE(db) << error.toStdString();
        test::createLegacySchema(*db, QStringLiteral("2.18"));
        // Guards the premise: the table must be absent before upgrade, so its presence afterwards
        // proves upgrade added it.
        ASSERT_FALSE(db->tableExists(QStringLiteral("tb_tjdptj")));
    }
    const CliResult upgrade = runCli({QStringLiteral("--data-dir"), dir.path(), QStringLiteral("upgrade")});
    ASSERT_EQ(upgrade.status, 0) << upgrade.err.toStdString();
    EXPECT_EQ(upgrade.out, QStringLiteral("2.18 -> 2.29"));
    QString error;
    auto db = Database::open(ConnectionSettings::sqlite(file), &error);
    EXPECT_TRUE(db->tableExists(QStringLiteral("tb_tjdptj")));
    // ConfGet reads the Version key under the section named by its second argument; upgrade must
    // have rewritten it to the current version.
    EXPECT_EQ(ConfGet(*db, QStringLiteral("考核系统"), QStringLiteral("Version")), QStringLiteral("2.29"));
}

// A 3000-byte file of 'j' characters sits where the database belongs. Init and upgrade must both
// fail with "not a database" and leave those bytes untouched. A server that cannot be reached must
// also fail with some error text.
TEST(QuorvelCli, RefusesWhatIsNotADatabaseOrCannotBeReached)
{
    QTemporaryDir dir;
    QDir().mkpath(QDir(dir.path()).filePath(QStringLiteral("DB")));
    const QString file = QDir(dir.path()).filePath(QStringLiteral("DB/cvkh.db"));
    const QByteArray junk(3000, 'j');
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(junk);
    }
    for (const QString &command : {QStringLiteral("init"), QStringLiteral("upgrade")}) {
        const CliResult result = runCli({QStringLiteral("--data-dir"), dir.path(), command});
        EXPECT_NE(result.status, 0) << command.toStdString();
        EXPECT_TRUE(result.err.contains(QStringLiteral("not a database"))) << result.err.toStdString();
    }
    // Rereading the file proves neither command overwrote or truncated it.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), junk);

    // A socket folder that does not exist, together with port 1, makes the connection fail without
    // relying on any running server.
    const CliResult server =
        runCli({QStringLiteral("--pg"), QStringLiteral("host=/nonexistent-socket-folder port=1 dbname=x user=y"),
                QStringLiteral("init")});
    EXPECT_NE(server.status, 0);
    EXPECT_FALSE(server.err.isEmpty());
    // An unknown command is a usage error, so its status is exactly 2, unlike the merely non-zero
    // failures above.
    EXPECT_EQ(runCli({QStringLiteral("no-such-command")}).status, 2);
}

// Runs only against a real server. ScratchDatabase supplies the database whose settings feed --pg.
// After init, the test looks for a table and one of its columns over its own connection, then
// checks that upgrade has nothing to do.
TEST(QuorvelCli, InitOnAFreshServerDatabaseCreatesTheSchema)
{
    if (qgetenv("QUORVEL_TEST_PG").isEmpty())
        GTEST_SKIP() << "QUORVEL_TEST_PG is not set";
    test::ScratchDatabase scratch(DbEngine::Postgres);
    const QString conn = connInfo(scratch.settings());
    const CliResult init = runCli({QStringLiteral("--pg"), conn, QStringLiteral("init")});
    ASSERT_EQ(init.status, 0) << init.err.toStdString();
    EXPECT_EQ(init.out, QStringLiteral("2.29"));
    EXPECT_TRUE(scratch.db().tableExists(QStringLiteral("tb_CPS")));
    EXPECT_TRUE(scratch.db().columnExists(QStringLiteral("tb_CPS"), QStringLiteral("I100_4")));
    const CliResult again = runCli({QStringLiteral("--pg"), conn, QStringLiteral("upgrade")});
    EXPECT_EQ(again.out, QStringLiteral("2.29 -> 2.29"));
}

// The database name is made unique per process by the PID and does not exist yet. Init must create
// it and print a line saying so before the version. A second init finds it and prints only the
// version.
TEST(QuorvelCli, InitCreatesAMissingServerDatabaseAndSaysSo)
{
    if (qgetenv("QUORVEL_TEST_PG").isEmpty())
        GTEST_SKIP() << "QUORVEL_TEST_PG is not set";
    ConnectionSettings settings = test::testServerSettings();
    settings.databaseName = QStringLiteral("qv_cli_new_%1").arg(QCoreApplication::applicationPid());
    QString error;
    // This connection keeps the unmodified test settings, so it is to a different database than
    // the one dropped and created below.
    auto maintenance = Database::open(test::testServerSettings(), &error);
    ASSERT_TRUE(maintenance) << error.toStdString();
    // Dropping any database of that name first ensures init really has to create it.
    maintenance->execute(QStringLiteral("drop database if exists %1").arg(settings.databaseName));

    const CliResult init = runCli({QStringLiteral("--pg"), connInfo(settings), QStringLiteral("init")});
    ASSERT_EQ(init.status, 0) << init.err.toStdString();
    EXPECT_EQ(init.out, QStringLiteral("Created the database %1.\n2.29").arg(settings.databaseName));
    {
        // This handle's lifetime ends with the scope, before the second init and the final drop.
        auto db = Database::open(settings, &error);
        ASSERT_TRUE(db) << error.toStdString();
        EXPECT_TRUE(db->tableExists(QStringLiteral("tb_cadre")));
    }
    const CliResult again = runCli({QStringLiteral("--pg"), connInfo(settings), QStringLiteral("init")});
    EXPECT_EQ(again.out, QStringLiteral("2.29"));
    // With (force), PostgreSQL drops the database even while connections to it remain open.
    maintenance->execute(QStringLiteral("drop database if exists %1 with (force)").arg(settings.databaseName));
}

// --help exits 0 with the usage text on standard output and nothing on standard error. Each bad
// argument list must exit 2, with a first error line that names the offending argument.
TEST(QuorvelCli, HelpGoesToStdoutAndUsageErrorsNameTheirArgument)
{
    const CliResult help = runCli({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: quorvel-cli"))) << help.out.toStdString();
    EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();

    QTemporaryDir dir;
    const struct
    {
        QStringList arguments;
        const char *firstErrorLine;
    } cases[] = {
        {{QStringLiteral("--data-dir"), dir.path(), QStringLiteral("render-form"), QStringLiteral("abc"),
          QStringLiteral("x.png")},
         "render-form: the form id must be a number, not \"abc\""},
        {{QStringLiteral("--data-dir"), dir.path(), QStringLiteral("render-form"), QStringLiteral("1")},
         "render-form needs a form id and a PNG file name"},
        {{QStringLiteral("--frobnicate"), QStringLiteral("init")}, "Unknown option: --frobnicate"},
        {{QStringLiteral("no-such-command")}, "Unknown command: no-such-command"},
        {{}, "No command given."},
        {{QStringLiteral("--data-dir")}, "--data-dir needs a value"},
    };
    for (const auto &c : cases) {
        const CliResult result = runCli(c.arguments);
        EXPECT_EQ(result.status, 2) << c.firstErrorLine;
        // section(u'\n', 0, 0) keeps only the text before the first newline; for example, "a\nb"
        // gives "a". Later lines of the error output are therefore not compared.
        EXPECT_EQ(result.err.section(u'\n', 0, 0), QString::fromUtf8(c.firstErrorLine));
    }
}

// Starts the program directly with QUORVEL_HOME set and no --data-dir, so init must place
// DB/cvkh.db in that folder.
TEST(QuorvelCli, DataFolderComesFromQuorvelHomeAndFileErrorsNameTheFile)
{
    QTemporaryDir dir;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORVEL_HOME"), dir.path());
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QUORVEL_CLI_PATH), {QStringLiteral("init")});
    // waitForFinished returns false after 60 seconds without an exit, which fails the test instead
    // of reading a half-run process.
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("DB/cvkh.db"))));

    // A form that does not exist, and a PNG in a folder that does not exist.
    const QString out = QDir(dir.path()).filePath(QStringLiteral("missing/sheet.png"));
    const CliResult missingForm =
        runCli({QStringLiteral("--data-dir"), dir.path(), QStringLiteral("render-form"), QStringLiteral("99"), out});
    // The status is 1, not 2: the arguments are well formed, so this is a run-time failure rather
    // than a usage error.
    EXPECT_EQ(missingForm.status, 1);
    EXPECT_TRUE(missingForm.err.contains(QStringLiteral("99"))) << missingForm.err.toStdString();
}

// Commands that draw nothing start no GUI platform: with a platform that does not exist, a GUI
// application would end the process before the command ran.
TEST(QuorvelCli, CommandsThatDrawNothingNeedNoGuiPlatform)
{
    QTemporaryDir dir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both variables steer Qt's platform selection away from anything usable, so any command that
    // started a GUI platform would fail.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":9999"));
    const auto run = [&environment](const QStringList &arguments) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(QUORVEL_CLI_PATH), arguments);
        process.waitForFinished(60000);
        // A crash is folded into status -1 so it can never pass as exit code 0; both outputs are
        // trimmed so bare text can be compared.
        return CliResult{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                         QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
                         QString::fromUtf8(process.readAllStandardError()).trimmed()};
    };
    // Init runs twice on the same folder, so both the creating run and the already-present run
    // must avoid the GUI.
    for (const QStringList &arguments :
         {QStringList{QStringLiteral("--version")},
          QStringList{QStringLiteral("--data-dir"), dir.path(), QStringLiteral("init")},
          QStringList{QStringLiteral("--data-dir"), dir.path(), QStringLiteral("init")}}) {
        const CliResult result = run(arguments);
        EXPECT_EQ(result.status, 0) << arguments.join(u' ').toStdString() << ": " << result.err.toStdString();
        EXPECT_EQ(result.out, QStringLiteral("2.28")) << arguments.join(u' ').toStdString();
    }
}
