#pragma once

#include "database/connectionsettings.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace quorvel {
class Database;
}

namespace quorvel::cli {

/// What a command receives: where the database is, and the words after the command's name.
struct CliContext
{
    QString dataDir;       // --data-dir
    QString pgConnInfo;    // --pg
    QStringList arguments; // after the command name

    bool hasDatabase() const { return !dataDir.isEmpty() || !pgConnInfo.isEmpty(); }
    /// The database file under the data folder, or the server database.
    ConnectionSettings connectionSettings() const;
    /// Opens that database; on failure prints "Cannot open the database …" and returns null.
    std::unique_ptr<Database> openDatabase() const;
};

/// One subcommand of quorvel-cli. Returns the process exit status; messages go to stdout
/// (results) and stderr (errors).
struct CliCommand
{
    QString name;
    QString usage;
    std::function<int(const CliContext &)> run;
    /// Paints text or pictures (fonts, PDF, PNG): such a command runs in a GUI application on
    /// the offscreen platform. Every other command starts without a GUI platform or fonts.
    bool draws = false;
};

/// Registers a command; call from a static object in the command's own file.
bool registerCommand(const CliCommand &command);
const QList<CliCommand> &commands();

void printOut(const QString &text);
void printError(const QString &text);

/// Prints "usage: " and the command's usage on standard error; gives the usage status, 2.
int printUsage(const QString &usage);

/// Reads a whole number above 0 (an id, a ballot number); false for anything else.
bool positiveNumber(const QString &text, int *value);

/// The lines of a list file typed by people (questions, posts, names, votes), decoded as the
/// program decodes text files; prints why not and gives false.
bool readListFile(const QString &path, QStringList *lines);

} // namespace quorvel::cli
