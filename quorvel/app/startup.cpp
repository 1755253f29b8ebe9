/*
 * Starts the program. It reads the command line and answers --help before any application object
 * exists. It then sets the data folder, checks the GBK encoder and takes the per-edition lock.
 * After that it connects to the database, upgrades the schema, logs in, wires the subsystems into
 * the main window and runs the event loop. From the connection on, each step runs only while
 * data.startAborted() is false, and an aborted start ends the run with status 0. The lock lives on
 * runQuorvel's stack and is reached through g_instanceLock, so that restartProgram can release it
 * before starting the new process.
 */
#include "startup.h"

#include "quorvelapplication.h"
#include "singleinstance.h"
#include "tdbsetform.h"

#include "core/ui/qttranslations.h"
#include "core/appversion.h"
#include "core/apppaths.h"
#include "core/confini.h"
#include "core/gbk.h"
#include "core/tempfolder.h"
#include "core/ui/messages.h"
#include "core/ui/tmesbarform.h"
#include "database/datamodule.h"
#include "database/dberror.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>

#include <cstdio>

#include "shell/ui/tmainform.h"
#include "subsystemwiring.h"

namespace quorvel {

namespace {

// Points at runQuorvel's lock only while that lock is alive; while it is null, restartProgram
// releases nothing.
SingleInstance *g_instanceLock = nullptr;

void trace(int debugLevel, int n)
{
    // A modal box, so start-up waits at each visible trace until the box is closed.
    if (traceVisible(debugLevel, n))
        QMessageBox::information(nullptr, QString(), QString::number(n));
}

} // namespace

StartOptions StartOptions::parse(const QStringList &arguments)
{
    StartOptions options;
    // Index 0 is the program path and is skipped.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        // The separate form takes the next argument only when one is left; a trailing --data-dir
        // falls through and becomes a login argument.
        if (arg == u"--data-dir" && i + 1 < arguments.size()) {
            options.dataDir = arguments.at(++i);
            continue;
        }
        if (arg.startsWith(QStringLiteral("--data-dir="))) {
            // 11 is the length of "--data-dir=", so "--data-dir=/srv/q" gives "/srv/q", and
            // "--data-dir=" alone gives an empty dataDir.
            options.dataDir = arg.mid(11);
            continue;
        }
        if (arg == u"--help" || arg == u"-h") {
            options.help = true;
            continue;
        }
        // Every other argument is kept in order as a login argument, so options may also appear
        // between the user name and the password.
        options.loginArguments << arg;
    }
    return options;
}

QString startUsage(bool netEdition)
{
    const QString program = netEdition ? QStringLiteral("quorvel-net") : QStringLiteral("quorvel");
    const QString database = netEdition
                                 ? QStringLiteral("the PostgreSQL database cvkh on the server set at the first start")
                                 : QStringLiteral("DB/cvkh.db in the data folder");
    return QStringLiteral("usage: %1 [--data-dir DIR] [USER [PASSWORD]]\n"
                          "  Starts the assessment management program; its data: %2.\n"
                          "  --data-dir DIR    the data folder (else QUORVEL_HOME, else the program folder when it is\n"
                          "                    writable, else ~/.local/share/Corvane/Quorvel)\n"
                          "  USER [PASSWORD]   log in as USER without the login dialog\n"
                          "  -h, --help        print this help and exit\n"
                          "Batch work and automation: quorvel-cli --help.\n")
        .arg(program, database);
}

void restartProgram()
{
    // The lock is released first, otherwise the new copy would find it still held by this process
    // and refuse to start.
    if (g_instanceLock)
        g_instanceLock->release();
    // The same arguments, minus the program path, are passed on, so a command-line login is
    // repeated.
    QProcess::startDetached(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
    QCoreApplication::exit(0);
}

void setApplicationIdentity()
{
    // No display name: the platform would append it to every window and message caption.
    QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Quorvel"));
}

int runQuorvel(int argc, char **argv, bool netEdition)
{
    // The usage is answered before anything starts: no display, no data folder, no database.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Parsed here from the raw argv only to spot --help before QuorvelApplication is created.
    if (StartOptions::parse(arguments).help) {
        std::fputs(startUsage(netEdition).toLocal8Bit().constData(), stdout);
        return 0;
    }
    QuorvelApplication app(argc, argv, netEdition);
    setApplicationIdentity();
    installQtChineseTranslations(&app);
    const StartOptions options = StartOptions::parse(QCoreApplication::arguments());
    // The data folder comes from --data-dir when it is given; otherwise AppPaths::resolve picks
    // the fallback.
    AppPaths::setAppPath(AppPaths::resolve(options.dataDir, QCoreApplication::applicationDirPath()));

    // 0. Password hashes read their text as GBK: without the encoder no one could log in.
    if (const Outcome gbk = checkGbkEncoder(); !gbk) {
        showError(nullptr, gbk.message);
        return 1;
    }

    // 1. One copy per edition.
    SingleInstance lock(netEdition);
    // Another running copy of this edition holds the lock: the message is shown and the run ends
    // with status 0.
    if (!lock.acquire()) {
        showInfo(nullptr, QStringLiteral("不能重复启动!"));
        return 0;
    }
    // Set only after the lock is acquired, so restartProgram never releases a lock this run does
    // not hold.
    g_instanceLock = &lock;

    // 2.-5. Dates are always written "yyyy-MM-dd" by the code; main window, wait window, data module.
    TDataM data(netEdition);
    TMainForm mainForm(netEdition, data);
    TMesBarForm wait;

    // 6. Connect, upgrade, bind the cadre source.
    if (netEdition) {
        // The first callback runs the server settings dialog and reports whether it was accepted;
        // the second shows the messages that connectNetwork passes it.
        data.connectNetwork(
            [&] {
                TDbSetForm dialog;
                // Rejecting first makes exec return false, so connectNetwork sees the dialog as
                // declined while the restart proceeds.
                QObject::connect(&dialog, &TDbSetForm::restartRequested, &dialog, [&dialog] {
                    dialog.reject();
                    restartProgram();
                });
                return dialog.exec() == QDialog::Accepted;
            },
            [](const QString &message) { showInfo(nullptr, message); });
    } else {
        const Outcome opened = data.connectSingleUser();
        if (!opened.ok)
            showError(nullptr, opened.message);
    }
    // The upgrade and the cadre binding run only after a successful connection; a database error
    // from either is shown and aborts the start.
    if (!data.startAborted()) {
        try {
            data.upgradeSchema();
            data.bindCadreSource();
        } catch (const DbError &error) {
            showError(nullptr, error.message());
            data.abortStart();
        }
    }
    // A cadre link problem is only reported; the start goes on.
    if (!data.startAborted() && !data.cadreLinkProblem().isEmpty())
        showInfo(nullptr, data.cadreLinkProblem());
    // 7. Login.
    if (!data.startAborted() && !mainForm.runStartupLogin(options.loginArguments))
        data.abortStart();

    // 9. First showing.
    const int debugLevel = readDebugLevel(AppPaths::confIniFile());
    if (data.startAborted())
        return 0;
    trace(debugLevel, 9998);
    if (QFileInfo::exists(AppPaths::homePicture()))
        mainForm.setHomePicture(AppPaths::homePicture());
    trace(debugLevel, 9997);
    // Left-over contents of the temporary folder are removed before the subsystems are wired.
    emptyAndRemoveFolder(AppPaths::tempFolder());
    // Relative paths used from here on resolve against the data folder.
    QDir::setCurrent(AppPaths::appPath());
    trace(debugLevel, 9996);
    // Opens the unit tree and the cadre page and shows the stored unit name on the home page.
    wireSubsystems(mainForm, data, netEdition);
    mainForm.setVersionText(versionText(), netEdition);
    trace(debugLevel, 9995);
    trace(debugLevel, 9994);
    trace(debugLevel, 9993);
    // Installed only now, so start-up errors above are shown by their own handlers and never lead
    // to the reconnect question.
    app.setConnectionLossHandler(&data);
    // When the user declines to reconnect, the main window closes without asking whether to quit.
    QObject::connect(&app, &QuorvelApplication::endRequested, &mainForm, &TMainForm::closeWithoutQuestion);
    trace(debugLevel, 9992);
    // Without a window manager (a virtual display) maximizing does nothing; take the screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        mainForm.setGeometry(screen->availableGeometry());
    mainForm.showMaximized();
    const int status = app.exec();
    // Connections are closed while the lock is still held; g_instanceLock is cleared because lock
    // is destroyed when this function returns.
    data.closeAll();
    g_instanceLock = nullptr;
    return status;
}

} // namespace quorvel
