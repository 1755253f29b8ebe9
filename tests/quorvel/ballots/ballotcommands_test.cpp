/*
 * Runs the command-line program's import-ballots and export-ballots commands against a scratch
 * ballot database, once for each available engine. For Postgres the fixture passes a --pg
 * connection string. For any other engine it links the scratch file into a data folder and passes
 * --data-dir. The round-trip test appends, replaces and exports ballots. The error test expects
 * status 2 for bad usage and 1 for failures, with no ballot stored and no output file written.
 */
#include "ballotfixture.h"
#include "clirun.h"
#include "database/database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

class BallotCommandsTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    BallotDatabase base{GetParam()};
    QTemporaryDir files;
    // The first sheet's id as text, or "0" when the fixture has no sheet.
    QString sheet = QString::number(base.sheets().value(0));

    // The global options that reach the scratch database: a data folder whose "DB/cvkh.db" is
    // the scratch file, or the scratch database on the test server.
    QStringList database()
    {
        const ConnectionSettings &s = base.scratch().settings();
        // The connection string carries the scratch database's host, port, database name and user.
        if (GetParam() == DbEngine::Postgres)
            return {u"--pg"_s,
                    u"host=%1 port=%2 dbname=%3 user=%4"_s.arg(s.host).arg(s.port).arg(s.databaseName, s.user)};
        QDir(files.path()).mkpath(u"data/DB"_s);
        // A link rather than a copy, so the command changes the very file the fixture reads back.
        QFile::link(s.filePath, QDir(files.path()).filePath(u"data/DB/cvkh.db"_s));
        return {u"--data-dir"_s, QDir(files.path()).filePath(u"data"_s)};
    }

    QString file(const QString &name, const QByteArray &bytes = {})
    {
        const QString path = QDir(files.path()).filePath(name);
        // A default-constructed QByteArray is null, so file(name) only gives a path, while a
        // non-null empty array would create an empty file.
        if (!bytes.isNull()) {
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        return path;
    }
};

TEST_P(BallotCommandsTest, ImportThenExportRoundTrip)
{
    const QStringList db = database();
    base.storeBallots({u"A"_s, u"B"_s});
    // With the category from the file, "1ABC" gives ABC in category 1 and "9DD" is skipped as an
    // invalid category. "$3$A*B$" loses its dollars and gives A*B in category 3, so the two stored
    // ballots follow the existing two as numbers 3 and 4.
    const QString in = file(u"in.txt"_s, "1ABC\r\n9DD\r\n$3$A*B$\r\n");
    CliResult r = runCli(db
                         + QStringList{u"import-ballots"_s, u"--sheet"_s, sheet, in, u"--category"_s, u"from-file"_s,
                                       u"--invalid"_s, u"skip"_s});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, u"Stored 2 ballots in sheet %1 as numbers 3-4 (1 lines skipped)"_s.arg(sheet));
    EXPECT_EQ(base.ballots(), (QStringList{u"1:A:1"_s, u"2:B:1"_s, u"3:ABC:1"_s, u"4:A*B:3"_s}));

    // With a fixed category 2 and --replace, each whole line (leading digit included) becomes the
    // marks, "9DD" is kept, and numbering restarts at 1.
    r = runCli(db + QStringList{u"import-ballots"_s, u"--sheet"_s, sheet, in, u"--category"_s, u"2"_s, u"--replace"_s});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(base.ballots(), (QStringList{u"1:1ABC:2"_s, u"2:9DD:2"_s, u"3:3A*B:2"_s}));

    const QString out = file(u"out.txt"_s);
    r = runCli(db + QStringList{u"export-ballots"_s, u"--sheet"_s, sheet, out});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Each exported line is the category digit followed by the marks, for example 2 then 1ABC,
    // ended by CRLF.
    EXPECT_EQ(written.readAll(), QByteArray("21ABC\r\n29DD\r\n23A*B\r\n"));
}

TEST_P(BallotCommandsTest, ErrorsWriteNothing)
{
    const QStringList db = database();
    base.storeBallots({u"A"_s});
    const QString in = file(u"in.txt"_s, "1A\n");
    struct Case
    {
        QStringList arguments;
        int status;
    };
    // Status 2 marks bad usage (missing or invalid category, unknown option); status 1 marks a
    // failure (unknown sheet, missing input, unwritable output).
    const QList<Case> cases{
        {{u"import-ballots"_s, u"--sheet"_s, sheet, in}, 2},                                    // no category
        {{u"import-ballots"_s, u"--sheet"_s, sheet, in, u"--category"_s, u"5"_s}, 2},           // bad category
        {{u"import-ballots"_s, u"--sheet"_s, sheet, in, u"--category"_s, u"1"_s, u"--x"_s}, 2}, // unknown option
        {{u"import-ballots"_s, u"--sheet"_s, u"9999"_s, in, u"--category"_s, u"1"_s}, 1},       // unknown sheet
        {{u"import-ballots"_s, u"--sheet"_s, sheet, file(u"none.txt"_s), u"--category"_s, u"1"_s}, 1},
        {{u"export-ballots"_s, u"--sheet"_s, u"9999"_s, file(u"o.txt"_s)}, 1},
        {{u"export-ballots"_s, u"--sheet"_s, sheet, file(u"no/such/folder/o.txt"_s)}, 1},
    };
    for (const Case &c : cases) {
        const CliResult r = runCli(db + c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments.join(u' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
    // After every failing call the sheet still holds only its original ballot and no output file
    // exists.
    EXPECT_EQ(base.ballots(), QStringList{u"1:A:1"_s});
    EXPECT_FALSE(QFile::exists(file(u"o.txt"_s)));
}

// Runs the suite once per engine that availableEngines reports, with test names from engineName.
INSTANTIATE_TEST_SUITE_P(Engines, BallotCommandsTest, ::testing::ValuesIn(availableEngines()), engineName);
