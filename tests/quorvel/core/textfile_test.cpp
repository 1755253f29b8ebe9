/*
 * Tests TextFile's decoding, reading, line splitting and suffix matching. decode must turn UTF-8
 * with or without a byte-order mark, and GBK, into the same text, and must refuse binary content
 * with a message that names the file. read applies an optional size limit, and a refusal names the
 * file and its size in megabytes. lines treats \n, \r\n and \r all as breaks.
 */
#include "testfiles.h"

#include <gtest/gtest.h>

using quorvel::test::writeTestFile;

#include "core/gbk.h"
#include "core/textfile.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace quorvel;

namespace {


} // namespace

TEST(TextFile, DecodesUtf8WithAndWithoutMarkAndGbk)
{
    const QString expected = QStringLiteral("甲\n乙");
    // The same two-line text in three encodings must decode to exactly the expected value, so the
    // byte-order mark must not survive as a character.
    const struct
    {
        const char *label;
        QByteArray bytes;
    } cases[] = {
        {"utf-8", expected.toUtf8()},
        {"utf-8 with mark", QByteArray("\xEF\xBB\xBF") + expected.toUtf8()},
        {"gbk", toGbk(expected)},
    };
    for (const auto &c : cases) {
        QString text;
        const Outcome outcome = TextFile::decode(c.bytes, QStringLiteral("a.txt"), &text);
        EXPECT_TRUE(outcome.ok) << c.label;
        EXPECT_EQ(text, expected) << c.label;
    }
}

TEST(TextFile, RefusesBytesThatAreNotText)
{
    // A fixed seed of 7 makes the bytes the same on every run, and bounded(1, 256) gives values
    // from 1 to 255.
    QByteArray random(4096, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char &byte : random)
        byte = char(generator.bounded(1, 256)); // no NUL: the encoding check alone must refuse it
    // This is otherwise plain ASCII text with a single NUL byte, so the NUL alone must be enough
    // to refuse it.
    const QByteArray withNul = QByteArray("A$B\n", 4) + QByteArray(1, '\0') + QByteArray("C\n");
    for (const QByteArray &bytes : {random, withNul}) {
        QString text;
        const Outcome outcome = TextFile::decode(bytes, QStringLiteral("选票.txt"), &text);
        EXPECT_FALSE(outcome.ok);
        EXPECT_TRUE(outcome.message.contains(QStringLiteral("选票.txt"))) << outcome.message.toStdString();
    }
}

TEST(TextFile, RefusesAFileOverTheLimitNamingItsSize)
{
    QTemporaryDir dir;
    // This is 3,145,728 bytes against a 2 MB limit; since the message must read "3.0 MB", the size
    // is given in units of 1024 × 1024 with one decimal.
    const QString path = writeTestFile(dir, QStringLiteral("big.txt"), QByteArray(3 * 1024 * 1024, 'A'));
    QString text;
    const Outcome outcome = TextFile::read(path, &text, 2 * 1024 * 1024);
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.message.contains(QStringLiteral("big.txt")));
    EXPECT_TRUE(outcome.message.contains(QStringLiteral("3.0 MB"))) << outcome.message.toStdString();
    // With no limit argument, the same file is read in full.
    EXPECT_TRUE(TextFile::read(path, &text).ok);
    EXPECT_EQ(text.size(), 3 * 1024 * 1024);
}

TEST(TextFile, SplitsLinesKeepingBlankOnesAndDroppingTheFinalBreak)
{
    const struct
    {
        QString text;
        QStringList lines;
    } cases[] = {
        {QString(), {}},
        {QStringLiteral("\n"), {QString()}},
        {QStringLiteral("\n甲\n乙\n"), {QString(), QStringLiteral("甲"), QStringLiteral("乙")}},
        {QStringLiteral("a\r\nb\rc"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {QStringLiteral("a\n\nb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TextFile::lines(c.text), c.lines) << c.text.toStdString();
}

TEST(TextFile, ComparesSuffixesWithoutCase)
{
    EXPECT_TRUE(TextFile::hasSuffix(QStringLiteral("handover.Txt"), QStringLiteral(".txt")));
    EXPECT_TRUE(TextFile::hasSuffix(QStringLiteral("A.TXT"), QStringLiteral(".txt")));
    // The match is only at the very end of the name, so a ".txt" followed by another suffix does
    // not count.
    EXPECT_FALSE(TextFile::hasSuffix(QStringLiteral("a.txt.xlsx"), QStringLiteral(".txt")));
}
