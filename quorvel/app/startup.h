#pragma once

#include <QStringList>

namespace quorvel {

/// Command-line options of the program: --data-dir DIR, and the optional user name and
/// password (arguments 1 and 2) of a login without the dialog.
struct StartOptions
{
    QString dataDir;
    QStringList loginArguments;
    bool help = false; // --help or -h: print the usage and end, touching nothing

    static StartOptions parse(const QStringList &arguments);
};

/// The program's command-line usage, for the edition named.
QString startUsage(bool netEdition);

/// The organisation and program names that settings are kept under. Captions stay exactly the
/// program's own: no display name is set.
void setApplicationIdentity();

/// Runs the program: the start-up sequence, the main window, the event loop.
int runQuorvel(int argc, char **argv, bool netEdition);

/// Ends this run and starts the program again with the same arguments (after a restore or a
/// database install).
void restartProgram();

} // namespace quorvel
