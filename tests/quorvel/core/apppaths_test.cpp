/*
 * Checks how AppPaths picks the data folder and derives files from it. resolve prefers an explicit
 * folder, then QUORVEL_HOME, then the program's own folder. The program folder is used only if it
 * exists and has no share/quorvel sibling beside it. setAppPath fixes the folder that appPath,
 * databaseFile, shippedFile and userManualFile then build on.
 */
#include "core/apppaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel;

TEST(AppPaths, PrefersTheArgumentThenTheEnvironmentThenAWritableProgramFolder)
{
    QTemporaryDir program;
    QTemporaryDir home;
    // Clearing the variable first keeps a value from the caller's shell from deciding the result.
    qunsetenv("QUORVEL_HOME");
    EXPECT_EQ(AppPaths::resolve(home.path(), program.path()), QDir(home.path()).absolutePath());
    EXPECT_EQ(AppPaths::resolve(QString(), program.path()), QDir(program.path()).absolutePath());
    qputenv("QUORVEL_HOME", home.path().toLocal8Bit());
    EXPECT_EQ(AppPaths::resolve(QString(), program.path()), QDir(home.path()).absolutePath());
    qunsetenv("QUORVEL_HOME");
    // A program folder that does not exist is not chosen; which fallback replaces it is left
    // unchecked.
    EXPECT_NE(AppPaths::resolve(QString(), QStringLiteral("/nonexistent/folder")),
              QStringLiteral("/nonexistent/folder"));

    AppPaths::setAppPath(home.path());
    // appPath ends with a slash, so databaseFile is a plain concatenation, as in
    // <folder>/DB/cvkh.db.
    EXPECT_TRUE(AppPaths::appPath().endsWith(QLatin1Char('/')));
    EXPECT_EQ(AppPaths::databaseFile(), AppPaths::appPath() + QStringLiteral("DB/cvkh.db"));
}

TEST(AppPaths, AnInstalledProgramFolderIsNotTheDataFolderEvenWhenWritable)
{
    // The layout of a package: <prefix>/bin beside <prefix>/share/quorvel.
    QTemporaryDir prefix;
    ASSERT_TRUE(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    qunsetenv("QUORVEL_HOME");
    // A bare bin folder with no share/quorvel sibling is still the data folder. Once that sibling
    // exists, resolve picks a folder outside the whole prefix.
    EXPECT_EQ(AppPaths::resolve(QString(), bin), QDir(bin).absolutePath());
    ASSERT_TRUE(QDir(prefix.path()).mkpath(QStringLiteral("share/quorvel")));
    const QString chosen = AppPaths::resolve(QString(), bin);
    EXPECT_NE(chosen, QDir(bin).absolutePath());
    EXPECT_FALSE(chosen.startsWith(QDir(prefix.path()).absolutePath()));
}

TEST(AppPaths, FindsShippedFilesInTheDataFolderFirst)
{
    QTemporaryDir dir;
    AppPaths::setAppPath(dir.path());
    // A shipped file that is missing gives an empty string rather than a path.
    EXPECT_TRUE(AppPaths::shippedFile(QStringLiteral("manual/no-such-page.html")).isEmpty());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("manual")));
    QFile page(dir.filePath(QStringLiteral("manual/index.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    // Once manual/index.html exists in the data folder, userManualFile returns its absolute path.
    EXPECT_EQ(AppPaths::userManualFile(), QFileInfo(page.fileName()).absoluteFilePath());
}
