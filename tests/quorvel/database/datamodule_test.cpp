/*
 * Tests the start-up data module TDataM against a temporary application folder. The single-user
 * tests cover creating the SQLite file from the empty template, refusing a file that is not a
 * database, and choosing the cadre source between the main database and a linked one. Other tests
 * cover server address parsing, the default login, and keeping the server password out of the
 * settings file. The network connection loop and server install run only when QUORVEL_TEST_PG is
 * set. Each fixture test points AppPaths and the registry file into a fresh QTemporaryDir, so it
 * starts with no database and inherits no settings.
 */
#include "core/apppaths.h"
#include "core/credentialstore.h"
#include "core/registry.h"
#include "database/datamodule.h"
#include "database/helpers/confstore.h"
#include "database/schema/schemacreator.h"
#include "database/serverinstall.h"
#include "testdatabase.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// Gives every test its own empty application folder and registry file, and is also the base of the
// network fixture below.
class DataModuleFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must run before any TDataM is built, because databaseFile, dbFolder and
        // emptyTemplateFile are all resolved under this path.
        AppPaths::setAppPath(m_dir.path());
        setRegistryFile(m_dir.filePath(QStringLiteral("registry.ini")));
        // Puts CredentialStore in memory-only mode for the test run; the password test below
        // relies on reading back what ServerLogin::store saved.
        CredentialStore::setMemoryOnly(true);
    }
    // gtest calls TearDown before the fixture is destroyed, so the registry is detached while
    // m_dir still exists.
    void TearDown() override { setRegistryFile(QString()); }

    // Removed with its contents when the fixture is destroyed, after each test.
    QTemporaryDir m_dir;
};

// Row count of tb_department; the cadre tests use it to tell which database a Database reference
// points at.
int departmentCount(Database &db)
{
    return db.scalar(QStringLiteral("select count(*) from tb_department")).toInt();
}

} // namespace

TEST_F(DataModuleFixture, FirstStartCreatesTheDatabaseFromTheTemplate)
{
    // Precondition: the fresh folder holds no database, so the start below must create it.
    ASSERT_FALSE(QFile::exists(AppPaths::databaseFile()));
    // The single-user tests construct TDataM with false and the network tests with true.
    TDataM data(false);
    ASSERT_TRUE(data.connectSingleUser().ok);
    EXPECT_FALSE(data.startAborted());
    EXPECT_TRUE(QFile::exists(AppPaths::emptyTemplateFile()));
    EXPECT_TRUE(QFile::exists(AppPaths::databaseFile()));
    // The version check after upgradeSchema expects 2.29, the same value schema_test.cpp reads
    // from a new database.
    data.upgradeSchema();
    EXPECT_EQ(ConfGet(data.main(), QStringLiteral("考核系统"), QStringLiteral("Version")), QStringLiteral("2.29"));

    // A second start keeps what the first one stored.
    data.main().execute(QStringLiteral("insert into tb_department (name,parentID) values (?,0)"),
                        {QStringLiteral("组织部")});
    // Releases this module's connections so the second TDataM opens the same file.
    data.closeAll();
    TDataM again(false);
    ASSERT_TRUE(again.connectSingleUser().ok);
    // One row, not zero, shows the second start reused the existing file instead of copying the
    // template again.
    EXPECT_EQ(departmentCount(again.main()), 1);
}

TEST_F(DataModuleFixture, AFileThatIsNotADatabaseAbortsTheStartAndStaysAsItWas)
{
    QDir().mkpath(AppPaths::dbFolder());
    QFile file(AppPaths::databaseFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 2048 bytes of 'z' form no SQLite header, so opening the file must fail.
    file.write(QByteArray(2048, 'z'));
    file.close();
    TDataM data(false);
    const Outcome outcome = data.connectSingleUser();
    EXPECT_FALSE(outcome.ok);
    // The message must name the database file and carry the driver's "not a database" text.
    EXPECT_TRUE(outcome.message.contains(QStringLiteral("cvkh.db"))) << outcome.message.toStdString();
    EXPECT_TRUE(outcome.message.contains(QStringLiteral("not a database"))) << outcome.message.toStdString();
    EXPECT_TRUE(data.startAborted());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes read back are identical, so the failed start neither deleted nor replaced the
    // file.
    EXPECT_EQ(file.readAll(), QByteArray(2048, 'z'));
}

// bindCadreSource rereads the Pellmire settings on every call, so each block changes a setting,
// rebinds, and checks which database cadreSource now returns.
TEST_F(DataModuleFixture, CadreSourceFollowsTheLinkAndFallsBackSilently)
{
    TDataM data(false);
    ASSERT_TRUE(data.connectSingleUser().ok);
    Database &main = data.main();
    main.execute(QStringLiteral("insert into tb_department (name,parentID) values (?,0)"),
                 {QStringLiteral("本系统单位")});

    // Disabled: the program's own units.
    data.bindCadreSource();
    EXPECT_FALSE(data.cadreLinkEnabled());
    // Address equality: with the link disabled, cadreSource is the main Database object itself.
    EXPECT_EQ(&data.cadreSource(), &main);

    // Enabled, pointing at a database file that does not exist: still the own units, no error.
    ConfSet(main, QStringLiteral("Pellmire"), QStringLiteral("启用"), QStringLiteral("1"));
    ConfSet(main, QStringLiteral("Pellmire"), QStringLiteral("数据库类型"), QStringLiteral("1"));
    ConfSet(main, QStringLiteral("Pellmire"), QStringLiteral("数据库路径"),
            m_dir.filePath(QStringLiteral("missing.db")));
    data.bindCadreSource();
    EXPECT_TRUE(data.cadreLinkEnabled());
    // A path to a missing file leaves ADOCGB null, and the count of 1 shows cadreSource fell back
    // to main.
    EXPECT_EQ(data.ADOCGB(), nullptr);
    EXPECT_EQ(departmentCount(data.cadreSource()), 1);

    // Enabled, pointing at a linked database of this program's kind: its units.
    const QString linkFile = m_dir.filePath(QStringLiteral("cadre.db"));
    QString error;
    // createEmptyTemplateFile gives a database with this program's schema, so the link passes the
    // table check that foreign.db fails below.
    ASSERT_TRUE(createEmptyTemplateFile(linkFile, &error)) << error.toStdString();
    {
        // Scoped so this connection is gone before bindCadreSource opens the same file.
        auto link = Database::open(ConnectionSettings::sqlite(linkFile), &error);
        link->execute(QStringLiteral("insert into tb_department (name,parentID) values (?,0),(?,0)"),
                      {QStringLiteral("甲"), QStringLiteral("乙")});
    }
    ConfSet(main, QStringLiteral("Pellmire"), QStringLiteral("数据库路径"), linkFile);
    data.bindCadreSource();
    ASSERT_NE(data.ADOCGB(), nullptr);
    // Two rows: the rows inserted into cadre.db, not the single row in main.
    EXPECT_EQ(departmentCount(data.cadreSource()), 2);

    // Server link that cannot be reached: the own units again.
    ConfSet(main, QStringLiteral("Pellmire"), QStringLiteral("数据库类型"), QStringLiteral("2"));
    // Type 2 switches to a server link, and this address cannot be reached, so binding falls back
    // without throwing.
    ConfSet(main, QStringLiteral("Pellmire"), QStringLiteral("服务器"), QStringLiteral("/nonexistent-socket-folder:1"));
    data.bindCadreSource();
    EXPECT_EQ(data.ADOCGB(), nullptr);
    EXPECT_EQ(departmentCount(data.cadreSource()), 1);
}

TEST_F(DataModuleFixture, ALinkWithoutCadreTablesIsNotUsedAndSaysWhy)
{
    TDataM data(false);
    ASSERT_TRUE(data.connectSingleUser().ok);
    Database &main = data.main();
    const QString foreignFile = m_dir.filePath(QStringLiteral("foreign.db"));
    {
        // Builds, outside the Database class, a SQLite file whose only table is "other".
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
        raw.setDatabaseName(foreignFile);
        ASSERT_TRUE(raw.open());
        QSqlQuery(raw).exec(QStringLiteral("create table other (x int)"));
        raw.close();
    }
    // Called after the block, once raw is destroyed; Qt warns if a connection is removed while a
    // handle to it still exists.
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
    ConfSet(main, QStringLiteral("Pellmire"), QStringLiteral("启用"), QStringLiteral("1"));
    ConfSet(main, QStringLiteral("Pellmire"), QStringLiteral("数据库类型"), QStringLiteral("1"));
    ConfSet(main, QStringLiteral("Pellmire"), QStringLiteral("数据库路径"), foreignFile);

    data.bindCadreSource(); // must not throw
    EXPECT_TRUE(data.cadreLinkEnabled());
    EXPECT_EQ(data.ADOCGB(), nullptr);
    EXPECT_EQ(&data.cadreSource(), &main);
    // The stored problem text names the first cadre table the link lacks.
    EXPECT_TRUE(data.cadreLinkProblem().contains(QStringLiteral("tb_department")))
        << data.cadreLinkProblem().toStdString();

    // Disabling the link and rebinding must clear the problem text left by the failed binding.
    ConfSet(main, QStringLiteral("Pellmire"), QStringLiteral("启用"), QStringLiteral("0"));
    data.bindCadreSource();
    EXPECT_TRUE(data.cadreLinkProblem().isEmpty());
}

TEST_F(DataModuleFixture, EmptyServerSettingsTakeTheDefaults)
{
    // No server settings exist in the fresh registry, so every field takes its default.
    const ServerLogin login = ServerLogin::fromSettings();
    EXPECT_EQ(login.server, QStringLiteral("."));
    EXPECT_EQ(login.user, QStringLiteral("sa"));
    EXPECT_EQ(login.password, QStringLiteral("#mxqv@ofrel"));
    const ConnectionSettings local = login.settingsFor(QStringLiteral("cvkh"));
    // The server "." means the local default, which settingsFor maps to an empty host.
    EXPECT_TRUE(local.host.isEmpty());
    EXPECT_EQ(local.databaseName, QStringLiteral("cvkh"));
    const ConnectionSettings remote =
        ServerLogin{QStringLiteral("db.example:6543"), QStringLiteral("u"), QStringLiteral("p")}.settingsFor(
            QStringLiteral("cvkh"));
    // A "host:port" text is split into host and numeric port.
    EXPECT_EQ(remote.host, QStringLiteral("db.example"));
    EXPECT_EQ(remote.port, 6543);
}

// The server dialog's address: "host:port" in the forms users type, and a wrong port refused.
TEST(ServerAddress, HostAndPortAsTyped)
{
    // Each case gives a typed address, whether checkServerText accepts it, and the host and port
    // settingsFor must produce. Surrounding spaces are trimmed, "." gives an empty host, and 5432
    // fills a missing port. A bracketed IPv6 address is unwrapped, a bare one with several colons
    // is all host, and a socket path keeps its trailing port. Port text that is not a number,
    // ports 0 and 70000, and an empty host are refused.
    const struct
    {
        const char *text;
        bool ok;
        const char *host;
        int port;
    } cases[] = {
        {"192.168.1.10", true, "192.168.1.10", 5432},
        {"192.168.1.10:6543", true, "192.168.1.10", 6543},
        {" db.example : 6543 ", true, "db.example", 6543},
        {".", true, "", 5432},
        {".:6000", true, "", 6000},
        {"[fe80::1]:6000", true, "fe80::1", 6000},
        {"fe80::1", true, "fe80::1", 5432},
        {"/tmp/pg/socket:55444", true, "/tmp/pg/socket", 55444},
        {"db.example:abc", false, "", 0},
        {"db.example:0", false, "", 0},
        {"db.example:70000", false, "", 0},
        {":5432", false, "", 0},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        const Outcome checked = ServerLogin::checkServerText(text);
        EXPECT_EQ(checked.ok, c.ok) << c.text;
        // A refused text must carry a message for the dialog; settingsFor is checked only for
        // accepted texts.
        if (!c.ok) {
            EXPECT_FALSE(checked.message.isEmpty()) << c.text;
            continue;
        }
        const ConnectionSettings s =
            ServerLogin{text, QStringLiteral("u"), QString()}.settingsFor(QStringLiteral("cvkh"));
        EXPECT_EQ(s.host, QString::fromLatin1(c.host)) << c.text;
        EXPECT_EQ(s.port, c.port) << c.text;
    }
}

// Reads the raw ini after store: the server name is there, but no part of the password, while
// fromSettings still returns it, so the password is read from somewhere other than that file.
TEST_F(DataModuleFixture, ServerPasswordNeverLandsInTheSettingsFile)
{
    ServerLogin::store(QStringLiteral("srv"), QStringLiteral("admin"), QStringLiteral("s3cret!"));
    QFile ini(m_dir.filePath(QStringLiteral("registry.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray content = ini.readAll();
    EXPECT_TRUE(content.contains("srv"));
    EXPECT_FALSE(content.contains("s3cret"));
    EXPECT_EQ(ServerLogin::fromSettings().password, QStringLiteral("s3cret!"));
}

// Runs the network tests against a real server and skips them unless QUORVEL_TEST_PG is set.
class NetworkDataModuleTest : public DataModuleFixture
{
protected:
    void SetUp() override
    {
        // Base SetUp runs first so the temporary folder and registry exist even when the test is
        // then skipped.
        DataModuleFixture::SetUp();
        if (qgetenv("QUORVEL_TEST_PG").isEmpty())
            GTEST_SKIP() << "QUORVEL_TEST_PG is not set";
        m_server = test::testServerSettings();
        // The program's own database name on the test server.
        m_serverText = m_server.host + QStringLiteral(":") + QString::number(m_server.port);
    }

    ConnectionSettings m_server;
    QString m_serverText;
};

TEST_F(NetworkDataModuleTest, ConnectionLoopAsksAgainUntilTheServerAnswersOrTheUserCancels)
{
    // Nothing reachable is stored: the first try fails, the dialog is shown, a wrong entry gives
    // the second message, and cancelling aborts the start.
    RegWrite(QStringLiteral("DBServer"), QStringLiteral("/nonexistent-socket-folder:1"));
    QStringList messages;
    int dialogs = 0;
    // The first callback is the dialog; returning true asks for another try with whatever it
    // stored, and false cancels. The second callback receives each message shown before a dialog.
    TDataM aborted(true);
    const Outcome cancelled = aborted.connectNetwork(
        [&] {
            ++dialogs;
            if (dialogs == 1) {
                // On the first dialog this stores another unreachable address and retries, which
                // yields the second message; the second dialog cancels.
                ServerLogin::store(QStringLiteral("/still-nonexistent:2"), m_server.user, QString());
                return true;
            }
            return false;
        },
        [&](const QString &m) { messages << m; });
    EXPECT_FALSE(cancelled.ok);
    EXPECT_TRUE(aborted.startAborted());
    // Exactly two dialogs: one after the stored address fails, one after the entered address
    // fails.
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(messages, (QStringList{QStringLiteral("服务器未启动或连接失败,请重新输入数据库服务器地址"),
                                     QStringLiteral("连接失败,请重新输入数据库服务器地址")}));

    // The dialog installs the database on the right server, then the loop connects.
    ServerLogin good{m_serverText, m_server.user, m_server.password};
    // installServerDatabase creates the program's database on the good server and reports that a
    // restart is needed.
    const Outcome installed = installServerDatabase(good);
    ASSERT_TRUE(installed.ok) << installed.message.toStdString();
    EXPECT_EQ(installed.message, QStringLiteral("数据库安装完成，软件需要重启!"));
    TDataM data(true);
    const Outcome connected = data.connectNetwork(
        [&] {
            // This dialog stores the good login, so the retry after the first failure connects.
            ServerLogin::store(good.server, good.user, good.password);
            return true;
        },
        [&](const QString &) {});
    ASSERT_TRUE(connected.ok);
    EXPECT_FALSE(data.startAborted());
    EXPECT_EQ(ConfGet(data.main(), QStringLiteral("考核系统"), QStringLiteral("Version")), QStringLiteral("2.29"));
    data.closeAll();

    // Installing again replaces the database: rows added since are gone.
    {
        TDataM again(true);
        ServerLogin::store(good.server, good.user, good.password);
        // The good login is already stored, so the connection succeeds and a dialog that would
        // cancel is never needed.
        ASSERT_TRUE(again.connectNetwork([] { return false; }, [](const QString &) {}).ok);
        again.main().execute(QStringLiteral("insert into tb_department (name,parentID) values (?,0)"),
                             {QStringLiteral("x")});
    }
    // Reinstalling over the existing database must drop the row just inserted.
    ASSERT_TRUE(installServerDatabase(good).ok);
    {
        TDataM again(true);
        ASSERT_TRUE(again.connectNetwork([] { return false; }, [](const QString &) {}).ok);
        // Zero rows shows the reinstall replaced the database rather than keeping it.
        EXPECT_EQ(departmentCount(again.main()), 0);
    }
    // An unreachable server yields the install failure message instead of a connection error.
    const Outcome unreachable =
        installServerDatabase(ServerLogin{QStringLiteral("/nonexistent:1"), QStringLiteral("u"), QStringLiteral("p")});
    EXPECT_EQ(unreachable.message, QStringLiteral("安装失败，服务器不存在或连接用户名、口令错误"));
}
