#include "clicommand.h"

#include "core/appversion.h"
#include "core/credentialstore.h"
#include "core/gbk.h"
#include "database/changelog/changelogrecord.h"

#include <QGuiApplication>

#include <algorithm>
#include <memory>

#include <cstdio>

using namespace quorvel;
using namespace quorvel::cli;

namespace {

// Headless runs have no session runtime folder; Qt's note about it is noise on a command line.
void quietMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    std::fputs(qFormatLogMessage(type, context, message).toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
}

QString usageText()
{
    QString text = QStringLiteral("Usage: quorvel-cli [--data-dir DIR | --pg CONNINFO] COMMAND [ARGS]\n"
                                  "       quorvel-cli --version | --help\n\n"
                                  "Without --data-dir or --pg the data folder is QUORVEL_HOME.\n\nCommands:");
    for (const CliCommand &command : commands())
        text += QStringLiteral("\n  ") + command.usage;
    return text;
}

// A usage error: what is wrong first, then the usage text, exit status 2.
int usageError(const QString &problem)
{
    if (!problem.isEmpty())
        printError(problem);
    printError(usageText());
    return 2;
}

// The application object the command needs: a GUI application (offscreen unless a platform is
// given) for commands that draw, otherwise a core application, which loads no platform plugin
// and no fonts.
std::unique_ptr<QCoreApplication> makeApplication(bool draws, int &argc, char **argv)
{
    if (!draws)
        return std::make_unique<QCoreApplication>(argc, argv);
    // Drawing needs no display: the pictures go to files.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(quietMessages);
    // The words as given: a GUI application takes its own options (such as "-style") out of
    // argv, and the commands have options of those names too (recommend-result --style).
    QStringList given;
    for (int i = 1; i < argc; ++i)
        given << QString::fromLocal8Bit(argv[i]);

    // The options before the command; --version and --help answer without any start-up work.
    CliContext context;
    QStringList args = given;
    QString commandName;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (arg == u"--version") {
            printOut(versionText());
            return 0;
        }
        if (arg == u"--help" || arg == u"-h") {
            printOut(usageText());
            return 0;
        }
        if (arg == u"--data-dir" || arg == u"--pg") {
            if (args.isEmpty())
                return usageError(QStringLiteral("%1 needs a value").arg(arg));
            (arg == u"--data-dir" ? context.dataDir : context.pgConnInfo) = args.takeFirst();
            continue;
        }
        if (arg.startsWith(u'-'))
            return usageError(QStringLiteral("Unknown option: %1").arg(arg));
        commandName = arg;
        break;
    }
    context.arguments = args;
    if (commandName.isEmpty())
        return usageError(QStringLiteral("No command given."));
    if (!context.dataDir.isEmpty() && !context.pgConnInfo.isEmpty()) {
        printError(QStringLiteral("Give either --data-dir or --pg, not both."));
        return 2;
    }
    if (context.dataDir.isEmpty() && context.pgConnInfo.isEmpty())
        context.dataDir = qEnvironmentVariable("QUORVEL_HOME");
    const auto command = std::find_if(commands().begin(), commands().end(),
                                      [&commandName](const CliCommand &c) { return c.name == commandName; });
    if (command == commands().end())
        return usageError(QStringLiteral("Unknown command: %1").arg(commandName));

    const std::unique_ptr<QCoreApplication> app = makeApplication(command->draws, argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quorvel"));
    QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
    CredentialStore::setMemoryOnly(true);
    // Changes made here are logged as the operating-system user's, through this tool.
    setChangeLogUser(operatingSystemUser() + QStringLiteral(" (quorvel-cli)"));
    if (const Outcome gbk = checkGbkEncoder(); !gbk) {
        printError(gbk.message);
        return 1;
    }
    return command->run(context);
}
