/*
 * Tests start-up pieces that run before or around the main window. They cover the per-edition
 * single-instance lock, command-line parsing and a "--help" run of the built program in a child
 * process. They also cover recognition of lost-connection messages, the server dialog's address
 * hint, the reconnect loop and the application name. Environment variables and the application
 * name set here are undone at the end of their tests, so later tests see the usual values.
 */
#include "app/singleinstance.h"
#include "app/startup.h"
#include "app/tdbsetform.h"
#include "database/connectionloss.h"

#include <QDir>
#include <QLabel>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel;

TEST(SingleInstance, RefusesASecondCopyOfTheSameEditionOnly)
{
    QTemporaryDir dir;
    // Set before any SingleInstance is built, so every instance below uses the temporary folder.
    qputenv("QUORVEL_LOCK_DIR", dir.path().toLocal8Bit());
    SingleInstance first(false);
    ASSERT_TRUE(first.acquire());
    SingleInstance second(false);
    // A second instance of the same edition is refused while the first holds the lock, but the
    // network edition (true) still acquires, so locks are per edition.
    EXPECT_FALSE(second.acquire());
    SingleInstance network(true);
    EXPECT_TRUE(network.acquire());
    first.release();
    // After release, the same object that was refused can acquire.
    EXPECT_TRUE(second.acquire());
    qunsetenv("QUORVEL_LOCK_DIR");
}

TEST(StartOptions, TakesTheDataFolderAndTheLoginArguments)
{
    // --data-dir takes the next argument; the remaining words become loginArguments in order.
    const StartOptions options =
        StartOptions::parse({QStringLiteral("quorvel"), QStringLiteral("--data-dir"), QStringLiteral("/d"),
                             QStringLiteral("admin"), QStringLiteral("pw")});
    EXPECT_EQ(options.dataDir, QStringLiteral("/d"));
    EXPECT_EQ(options.loginArguments, (QStringList{QStringLiteral("admin"), QStringLiteral("pw")}));
    // The program name alone gives no login arguments.
    EXPECT_TRUE(StartOptions::parse({QStringLiteral("quorvel")}).loginArguments.isEmpty());
}

// "--help" prints the usage and ends before the program starts: no window, no data
// folder, no database.
TEST(StartOptions, HelpPrintsTheUsageAndTouchesNothing)
{
    for (const char *option : {"--help", "-h"}) {
        const StartOptions options = StartOptions::parse({QStringLiteral("quorvel"), QString::fromLatin1(option)});
        EXPECT_TRUE(options.help) << option;
        EXPECT_TRUE(options.loginArguments.isEmpty()) << option;
    }
    // A plain user name does not set help.
    EXPECT_FALSE(StartOptions::parse({QStringLiteral("quorvel"), QStringLiteral("admin")}).help);

    QTemporaryDir home;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUORVEL_HOME"), home.path());
    // Without DISPLAY and on the offscreen platform, a program that starts its window anyway
    // reaches no display. QUORVEL_HOME points at an empty folder that must stay empty.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUORVEL_PROGRAM_PATH), {QStringLiteral("--help")});
    // Waits at most 30 seconds; a program that started instead of exiting is killed before the
    // assertion fails.
    const bool finished = program.waitForFinished(30000);
    if (!finished)
        program.kill(); // it started instead of answering
    ASSERT_TRUE(finished);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
    EXPECT_TRUE(out.startsWith(QStringLiteral("usage: quorvel [--data-dir DIR] [USER [PASSWORD]]")))
        << out.toStdString();
    // The home folder still being empty shows that no data folder or database was created.
    EXPECT_TRUE(QDir(home.path()).isEmpty()) << "the data folder was touched";
}

TEST(ConnectionLoss, RecognisesLostServerConnectionsOnly)
{
    // Driver messages for an unreachable or closed server count as lost connections; ordinary SQL
    // errors such as a missing column or a duplicate key do not.
    EXPECT_TRUE(isConnectionLoss(QStringLiteral("[DBNETLIB]SQL Server 不存在或访问被拒绝")));
    EXPECT_TRUE(isConnectionLoss(QStringLiteral("server closed the connection unexpectedly")));
    EXPECT_TRUE(isConnectionLoss(QStringLiteral("no connection to the server")));
    EXPECT_FALSE(isConnectionLoss(QStringLiteral("column \"xm\" does not exist")));
    EXPECT_FALSE(isConnectionLoss(QStringLiteral("duplicate key value violates unique constraint")));
}

// The server dialog shows the address format under the field. QUORVEL_SCREENSHOTS names a
// folder to keep a picture of it.
TEST(ServerDialog, ShowsTheAddressFormatUnderTheField)
{
    quorvel::TDbSetForm dialog;
    const auto *hint = dialog.findChild<QLabel *>(QStringLiteral("serverHint"));
    ASSERT_TRUE(hint);
    // 5432 is PostgreSQL's default port, shown as part of the address format.
    EXPECT_TRUE(hint->text().contains(QStringLiteral(":5432")));
    dialog.show();
    const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    if (!folder.isEmpty())
        dialog.grab().save(folder + QStringLiteral("/server-dialog.png"));
}

TEST(ConnectionLoss, ReconnectLoopAsksUntilAReopenSucceedsOrTheUserDeclines)
{
    struct Case
    {
        QList<bool> answers; // the user's answers to "重新连接吗？", in order
        QList<bool> reopens; // whether each reopen succeeds, in order
        bool reconnected;
        int questions;
    };
    // The second case gets three yes answers and reopens that fail, fail and succeed, so it asks
    // three times and reconnects. The third case asks again after one failed reopen, gets no, and
    // gives false after two questions. The last case declines at once, so no reopen is tried.
    const Case cases[] = {
        {{true}, {true}, true, 1},
        {{true, true, true}, {false, false, true}, true, 3},
        {{true, false}, {false}, false, 2},
        {{false}, {}, false, 1},
    };
    for (const Case &c : cases) {
        int asked = 0, reopened = 0;
        // value(i, false) makes running past either list count as a no or a failed reopen, so a
        // loop that asks too often ends instead of running forever.
        const bool reconnected = reconnectUntilDeclined([&] { return c.answers.value(asked++, false); },
                                                        [&] { return c.reopens.value(reopened++, false); });
        EXPECT_EQ(reconnected, c.reconnected);
        EXPECT_EQ(asked, c.questions);
    }
}

TEST(ApplicationIdentity, SetsNoDisplayNameThatCaptionsWouldCarry)
{
    // After setApplicationIdentity the application name is "Quorvel".
    setApplicationIdentity();
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Quorvel"));
    // Without a display name of its own the display name follows the application name, and the
    // platform appends nothing to window captions.
    QCoreApplication::setApplicationName(QStringLiteral("Probe"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Probe"));
    // Called again to restore the application name for later tests.
    setApplicationIdentity();
}
