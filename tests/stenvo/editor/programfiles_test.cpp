/*
 * Tests how the program takes the template to open from its command line, where it looks for
 * shipped help pages, and that --help prints the usage and exits without opening a window. The
 * last test starts the built program as a child process.
 */
#include "programfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace stenvo;

TEST(ProgramFiles, TheTemplateToOpenIsTheFirstArgumentThatIsNotAnOption)
{
    // The first entry is the program name; options are skipped, later paths are ignored, and file
    // URLs become local paths with percent escapes decoded and a host kept as a // prefix.
    const std::pair<QStringList, QString> cases[] = {
        {{QStringLiteral("stenvo")}, QString()},
        {{QStringLiteral("stenvo"), QStringLiteral("sheet.tpl")}, QStringLiteral("sheet.tpl")},
        {{QStringLiteral("stenvo"), QStringLiteral("--reverse"), QStringLiteral("/tmp/a b.tpl")},
         QStringLiteral("/tmp/a b.tpl")},
        {{QStringLiteral("stenvo"), QStringLiteral("/tmp/1.tpl"), QStringLiteral("/tmp/2.tpl")},
         QStringLiteral("/tmp/1.tpl")},
        {{QStringLiteral("stenvo"), QStringLiteral("file:///tmp/%E6%B5%8B%E8%AF%84.tpl")},
         QStringLiteral("/tmp/测评.tpl")},
        {{QStringLiteral("stenvo"), QStringLiteral("file://server/share/x.tpl")},
         QStringLiteral("//server/share/x.tpl")},
    };
    for (const auto &[arguments, expected] : cases)
        EXPECT_EQ(templateFromArguments(arguments), expected) << arguments.join(u' ').toStdString();
}

TEST(ProgramFiles, HelpPagesAreFoundBesideTheProgramOrInTheInstalledDataFolder)
{
    QTemporaryDir prefix;
    const QDir root(prefix.path());
    // A temporary prefix laid out with bin beside share/stenvo/help, the way an installed program
    // finds its data.
    ASSERT_TRUE(root.mkpath(QStringLiteral("bin")) && root.mkpath(QStringLiteral("share/stenvo/help")));
    const QString bin = root.filePath(QStringLiteral("bin"));
    const QString page = QStringLiteral("help/help_tpl.html");
    // Nowhere: the path beside the program, so that the message names where it was looked for.
    EXPECT_EQ(shippedFile(bin, page), QDir(bin).filePath(page));

    QFile installed(root.filePath(QStringLiteral("share/stenvo/") + page));
    ASSERT_TRUE(installed.open(QIODevice::WriteOnly));
    installed.close();
    // Once the page exists under share/stenvo, that copy is returned, compared here after
    // cleanPath.
    EXPECT_EQ(shippedFile(bin, page), QDir::cleanPath(installed.fileName()));

    ASSERT_TRUE(QDir(bin).mkpath(QStringLiteral("help")));
    QFile beside(QDir(bin).filePath(page));
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    beside.close();
    // A copy beside the program wins over the installed one.
    EXPECT_EQ(shippedFile(bin, page), beside.fileName());
}

// "--help" prints the usage and ends without a window; a template argument does not ask for it.
TEST(ProgramFiles, HelpPrintsTheUsageInsteadOfStarting)
{
    EXPECT_TRUE(helpRequested({QStringLiteral("stenvo"), QStringLiteral("--help")}));
    EXPECT_TRUE(helpRequested({QStringLiteral("stenvo"), QStringLiteral("a.tpl"), QStringLiteral("-h")}));
    EXPECT_FALSE(helpRequested({QStringLiteral("stenvo"), QStringLiteral("a.tpl")}));
    EXPECT_FALSE(helpRequested({QStringLiteral("--help")})); // the program's own name

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Offscreen so the child can start without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(STENVO_PROGRAM_PATH), {QStringLiteral("--help")});
    // Waits up to 30 seconds; a program that opened a window would not finish and is killed before
    // the assertion fails.
    const bool finished = program.waitForFinished(30000);
    if (!finished)
        program.kill(); // it opened its window instead of answering
    ASSERT_TRUE(finished);
    EXPECT_EQ(program.exitCode(), 0);
    // Output is decoded with the local 8-bit encoding and must start with the usage line.
    const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
    EXPECT_TRUE(out.startsWith(QStringLiteral("usage: stenvo [TEMPLATE.tpl]"))) << out.toStdString();
}
