/*
 * Checks writeSheetJson on a tab-separated text file saved under an .xls name and read through
 * SpreadsheetReader. With limits of 2 rows and 2 columns the exact output bytes are compared. With
 * wide limits the output is parsed back by QJsonDocument and checked cell by cell. A device that
 * fails its writes must make the writer return false. dumpOf opens the reader and writes the JSON
 * with the same limits, so the output holds only cells inside them.
 */
#include "core/office/sheetjsonwriter.h"
#include "core/office/spreadsheetreader.h"
#include "testzip.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray dumpOf(const QString &path, int maxRows, int maxColumns)
{
    SpreadsheetReader reader;
    EXPECT_TRUE(reader.open(path, maxRows, maxColumns)) << reader.errorString().toStdString();
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    EXPECT_TRUE(writeSheetJson(reader, maxRows, maxColumns, out));
    return out.data();
}

// A device that takes a few bytes and then refuses.
class FullDevice : public QIODevice
{
public:
    FullDevice() { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    // writeData returns -1 on every call, so the writer's first write fails and writeSheetJson has
    // to report false.
    qint64 writeData(const char *, qint64) override { return -1; }
};

} // namespace

// Escapes, cells beyond the limits, empty cells and a text longer than one output chunk
// (written apart from the chunk) all come out as the JSON a parser reads back.
TEST(SheetJsonWriter, WritesEveryKeptCellAsJson)
{
    QTemporaryDir dir;
    const QByteArray longText = QByteArray(1'500'000, 'x') + "\"尾";
    const QString path = dir.filePath(QStringLiteral("表.xls"));
    ASSERT_TRUE(writeFile(path, "a\t\"q\"\"\\\"\t\xe2\x80\xa8\r\n\t\x0bz\tout\r\n" + longText + "\t" + longText + "\r\n"));

    EXPECT_EQ(dumpOf(path, 2, 2),
              QByteArray("{\"rows\": 3, \"cols\": 3, \"cells\": [[1, 1, \"a\"], [1, 2, \"q\\\"\\\\\"], "
                         "[2, 2, \"\\u000bz\"]]}\n"));

    const QByteArray all = dumpOf(path, 999, 512);
    ASSERT_TRUE(all.endsWith("]}\n"));
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(all, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonArray cells = json.value(QStringLiteral("cells")).toArray();
    // The seven non-empty cells come in row order: (1,1), (1,2), (1,3), (2,2), (2,3), (3,1) and
    // (3,2). Index 2 is therefore the U+2028 cell, and indexes 5 and 6 are the long texts.
    ASSERT_EQ(cells.size(), 7);
    EXPECT_EQ(cells[2].toArray(), QJsonArray({1, 3, QString(QChar(0x2028))}));
    EXPECT_EQ(cells[5].toArray(), QJsonArray({3, 1, QString::fromUtf8(longText)}));
    EXPECT_EQ(cells[6].toArray(), QJsonArray({3, 2, QString::fromUtf8(longText)}));

    SpreadsheetReader reader;
    ASSERT_TRUE(reader.open(path));
    FullDevice full;
    EXPECT_FALSE(writeSheetJson(reader, 999, 512, full));
}
