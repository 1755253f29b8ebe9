/*
 * Runs the sheet-dump command in a child process and checks its JSON output. The output gives the
 * used range as "rows" and "cols", then "cells" as [row, column, text] triples, with 1-based
 * positions and only non-empty cells listed. sheetDump collects the status and the whole output
 * after the child exits. The last test instead drains standard output in chunks while the child
 * runs, keeping a byte count plus the first and last bytes, and then asks the system for the
 * child's peak memory.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include "testfiles.h"

#include <gtest/gtest.h>

using quorvel::test::writeTestFile;

namespace {

// out stays raw bytes so the JSON can be parsed or compared exactly; err is decoded and trimmed.
struct DumpRun
{
    int status = -1;
    QByteArray out;
    QString err;
};

// Prepends the subcommand to the given arguments and waits up to 60 seconds. An abnormal exit is
// reported as -1 so it never matches an expected status.
DumpRun sheetDump(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(QUORVEL_CLI_PATH), QStringList{QStringLiteral("sheet-dump")} + arguments);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            QString::fromUtf8(process.readAllStandardError()).trimmed()};
}


} // namespace

TEST(SheetDump, PrintsTheCellsAnImportSees)
{
    QTemporaryDir dir;
    // The .xls file holds comma-separated text, which the dump reads as a 5-row, 4-column sheet.
    // The doubled quote inside quotes becomes one quote, and the quoted newline stays inside one
    // cell. The empty fourth line still counts as a row, and ",,,末列" puts its text in column 4.
    const QString path = writeTestFile(dir, QStringLiteral("名单.xls"),
                                   "姓名,备注\r\n张三,\"引号\"\"与\\反斜杠\"\r\n,\"两\nè行\"\r\n\r\n,,,末列\r\n");
    const DumpRun all = sheetDump({path});
    ASSERT_EQ(all.status, 0) << all.err.toStdString();
    // In the expected JSON, a quote and a backslash inside a cell come out escaped as \" and \\,
    // and a newline as \n.
    EXPECT_EQ(
        QString::fromUtf8(all.out),
        QStringLiteral("{\"rows\": 5, \"cols\": 4, \"cells\": [[1, 1, \"姓名\"], [1, 2, \"备注\"], [2, 1, \"张三\"], "
                       "[2, 2, \"引号\\\"与\\\\反斜杠\"], [3, 2, \"两\\nè行\"], [5, 4, \"末列\"]]}\n"));

    // Limits keep the cells within them; the used range still covers the sheet.
    const DumpRun limited =
        sheetDump({path, QStringLiteral("--rows"), QStringLiteral("2"), QStringLiteral("--cols"), QStringLiteral("1")});
    // --rows 2 --cols 1 drops cells beyond row 2 or column 1, yet rows and cols still report the
    // whole 5 by 4 range.
    ASSERT_EQ(limited.status, 0);
    EXPECT_EQ(QString::fromUtf8(limited.out),
              QStringLiteral("{\"rows\": 5, \"cols\": 4, \"cells\": [[1, 1, \"姓名\"], [2, 1, \"张三\"]]}\n"));

    // A real workbook: the output is JSON that other tools read.
    const DumpRun real =
        sheetDump({QString::fromUtf8(REAL_SPREADSHEETS) + QStringLiteral("/testEXCEL_3.xls")});
    ASSERT_EQ(real.status, 0) << real.err.toStdString();
    // Parsing with QJsonDocument checks that the output is valid JSON; the counts 35, 10 and 183
    // belong to that workbook.
    const QJsonObject dump = QJsonDocument::fromJson(real.out).object();
    EXPECT_EQ(dump.value(QStringLiteral("rows")).toInt(), 35);
    EXPECT_EQ(dump.value(QStringLiteral("cols")).toInt(), 10);
    const QJsonArray cells = dump.value(QStringLiteral("cells")).toArray();
    EXPECT_EQ(cells.size(), 183);
    EXPECT_EQ(
        cells.first().toArray(),
        QJsonArray({1, 1, QStringLiteral("Table C-13--Lemons: Utilization of production, by State, 1977/78 to date")}));
}

// A missing file and a file that starts with PNG bytes are refused with status 1 and the message
// prefixes shown. Each malformed argument list exits 2, including a missing or zero row count, a
// non-numeric column count, a sheet number and two files. No failing run writes to standard
// output.
TEST(SheetDump, RefusesBadFilesAndArguments)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("无此文件.xls"));
    const DumpRun refused = sheetDump({missing});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.out.isEmpty());
    EXPECT_TRUE(refused.err.startsWith(QStringLiteral("文件不存在："))) << refused.err.toStdString();

    // The explicit length of 11 keeps the embedded zero bytes, where a C-string constructor would
    // stop.
    const QString picture = writeTestFile(dir, QStringLiteral("picture.xls"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11));
    const DumpRun notSheet = sheetDump({picture});
    EXPECT_EQ(notSheet.status, 1);
    EXPECT_TRUE(notSheet.err.startsWith(QStringLiteral("文件不是Excel电子表格："))) << notSheet.err.toStdString();

    const QString good = writeTestFile(dir, QStringLiteral("good.xls"), "a,b\n");
    const QList<QStringList> usage = {
        {},
        {good, QStringLiteral("--rows")},
        {good, QStringLiteral("--rows"), QStringLiteral("0")},
        {good, QStringLiteral("--cols"), QStringLiteral("abc")},
        {good, QStringLiteral("--sheet"), QStringLiteral("2")},
        {good, good},
    };
    for (const QStringList &arguments : usage) {
        const DumpRun run = sheetDump(arguments);
        EXPECT_EQ(run.status, 2) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_FALSE(run.err.isEmpty());
    }
}

// Cells sharing one huge string make an output hundreds of times the file's size: it is
// written as it goes, so the program's memory stays that of the sheet read.
TEST(SheetDump, WritesAHugeOutputAsItGoes)
{
    // The command is run directly because collecting the whole output, as sheetDump does, would
    // hold hundreds of megabytes in this process.
    QProcess process;
    process.start(QStringLiteral(QUORVEL_CLI_PATH),
                  {QStringLiteral("sheet-dump"),
                   QString::fromUtf8(REAL_SPREADSHEETS) + QStringLiteral("/more/poc-shared-strings.xlsx"),
                   QStringLiteral("--rows"), QStringLiteral("200"), QStringLiteral("--cols"), QStringLiteral("60")});
    QByteArray head;
    QByteArray tail;
    qint64 size = 0;
    // take drains whatever the child has written so far and adds its size to the count. It fills
    // head up to 64 bytes and keeps the last 16 bytes seen in tail. For example, a 10-byte tail
    // followed by a 20-byte chunk keeps that chunk's last 16 bytes.
    auto take = [&] {
        const QByteArray chunk = process.readAllStandardOutput();
        size += chunk.size();
        if (head.size() < 64)
            head += chunk.left(64 - head.size());
        tail = (tail + chunk).right(16);
    };
    // Reading while the child runs keeps the pipe from filling up, so the child can go on writing.
    // The take after the loop picks up any output left at exit.
    while (process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(1000);
        take();
    }
    take();
    ASSERT_EQ(process.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(head.startsWith("{\"rows\": ")) << head.toStdString();
    EXPECT_TRUE(head.contains("\"cells\": [[1, 1, \"")) << head.toStdString();
    EXPECT_TRUE(tail.endsWith("\"]]}\n")) << tail.toStdString();
    // More than 600 million bytes must arrive, far more than the 200 MiB memory limit below could
    // hold at once.
    EXPECT_GT(size, 600'000'000);
    // The largest child this test waited for is the command above.
    rusage usage{};
    // For RUSAGE_CHILDREN, ru_maxrss is the largest peak among waited-for children, in KiB on
    // Linux, so 200 * 1024 caps it at 200 MiB.
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
    EXPECT_LT(usage.ru_maxrss, 200 * 1024) << "peak memory in KiB";
}
