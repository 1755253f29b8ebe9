#pragma once

#include <QString>

namespace quorvel {

/// The program's data folder (`AppPath`) and the fixed names inside it. The folder is the one
/// given by --data-dir or QUORVEL_HOME; otherwise the program folder when it is writable (a
/// portable install, not one under /usr), else the user's data folder.
class AppPaths
{
public:
    /// Decides the folder from the command-line value, the environment and the program folder.
    /// An installed program's folder (one with "../share/quorvel" beside it) is never chosen.
    static QString resolve(const QString &dataDirArgument, const QString &programDir);

    /// Sets the folder for the run (created when missing).
    static void setAppPath(const QString &folder);
    /// The folder, with a trailing separator, as every file name below is relative to it.
    static QString appPath();

    static QString dbFolder();          // "DB"
    static QString databaseFile();      // "DB/cvkh.db"
    static QString emptyTemplateFile(); // "DB/KhEmpty.db"
    static QString tempFolder();        // "Temp"
    static QString confIniFile();       // "CONF.ini"
    static QString homePicture();       // "back.jpg"
    static QString file(const QString &relative);

    /// A file the program ships beside itself (the user manual, templates): looked for in the
    /// data folder, beside the program, then in the installed data folders
    /// (".../share/quorvel"). Empty when none holds it.
    static QString shippedFile(const QString &relative);
    /// The user manual's start page, "manual/index.html".
    static QString userManualFile();
};

} // namespace quorvel
