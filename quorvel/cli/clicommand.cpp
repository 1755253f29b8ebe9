/*
 * Shared plumbing for the command-line subcommands: resolving and opening the database a context
 * names, a registry that command files fill from their static initializers, and helpers for
 * output, numbers and list files. A server connection string takes precedence over the data
 * folder's SQLite file. The output helpers write UTF-8, add a newline and flush at once, so each
 * line appears as soon as it is printed.
 */
#include "clicommand.h"

#include "core/apppaths.h"
#include "core/textfile.h"
#include "database/database.h"

#include <QDir>

#include <cstdio>

namespace quorvel::cli {

ConnectionSettings CliContext::connectionSettings() const
{
    if (!pgConnInfo.isEmpty())
        return ConnectionSettings::fromConnInfo(pgConnInfo);
    return ConnectionSettings::sqlite(QDir(dataDir).filePath(QStringLiteral("DB/cvkh.db")));
}

std::unique_ptr<Database> CliContext::openDatabase() const
{
    QString error;
    auto db = Database::open(connectionSettings(), &error);
    if (!db)
        printError(QStringLiteral("Cannot open the database %1: %2").arg(connectionSettings().describe(), error));
    return db;
}

namespace {
// A function-local static is built on first use, so registrations from other files' static
// initializers find the list ready whatever order those files initialize in.
QList<CliCommand> &registry()
{
    static QList<CliCommand> list;
    return list;
}
} // namespace

bool registerCommand(const CliCommand &command)
{
    registry().append(command);
    return true;
}

const QList<CliCommand> &commands()
{
    return registry();
}

void printOut(const QString &text)
{
    std::fputs(text.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void printError(const QString &text)
{
    std::fputs(text.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

int printUsage(const QString &usage)
{
    printError(QStringLiteral("usage: ") + usage);
    return 2;
}

bool positiveNumber(const QString &text, int *value)
{
    // Example: "0", "-3" and "12x" all give false; *value is written even when false is returned.
    bool ok = false;
    *value = text.toInt(&ok);
    return ok && *value > 0;
}

bool readListFile(const QString &path, QStringList *lines)
{
    // Lists are typed by people: far below this.
    constexpr qint64 maxListBytes = 16 * 1024 * 1024;
    QString text;
    if (const Outcome read = TextFile::read(path, &text, maxListBytes); !read) {
        printError(read.message);
        return false;
    }
    *lines = TextFile::lines(text);
    return true;
}

} // namespace quorvel::cli
