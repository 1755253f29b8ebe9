/*
 * Tests the .xls path of SpreadsheetReader on workbooks assembled record by record with testxls
 * and wrapped in a compound document. featureWorkbook covers every cell record, a split shared
 * string table, an embedded chart and a chart sheet placed first. The other tests cover BIFF5 code
 * pages, finding the first worksheet, refusals with an Error and a message, and row and column
 * limits. Written cell positions are 0-based, while cellText is 1-based.
 */
#include "core/office/spreadsheetreader.h"
#include "testxls.h"
#include "testzip.h"

#include <QDate>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace testxls;

namespace {

struct ExpectedCell
{
    int row;
    int column;
    const char *text;
};

QString writeXls(const QTemporaryDir &dir, const QString &name, const QByteArray &data)
{
    const QString path = dir.filePath(name);
    EXPECT_TRUE(writeFile(path, data));
    return path;
}

// Stores the stream under Workbook by default; the BIFF5 test names it Book.
QByteArray workbookFile(const QByteArray &stream, const QString &streamName = QStringLiteral("Workbook"))
{
    return compoundDocument({{streamName, stream}});
}

// Day count from 1899-12-30, the base of spreadsheet date serials; 2024-03-05 gives 45356.
double serial(QDate date)
{
    return static_cast<double>(QDate(1899, 12, 30).daysTo(date));
}

QByteArray formula(int row, int column, int xf, const QByteArray &result)
{
    const QByteArray expression = QByteArray::fromHex("1E0100"); // any formula; its cached value is read
    // The cell, the 8-byte cached result, six zero bytes, then the expression with its length.
    return record(0x0006, cell(row, column, xf) + result + u16(0) + u32(0) + u16(static_cast<int>(expression.size()))
                              + expression);
}

// An 8-byte result laid out as kind, a zero, value, three zeros and 0xFFFF in the last two bytes.
// In featureWorkbook, kind 0 takes its text from a later record, kind 1 with value 1 reads TRUE,
// kind 2 with 0x07 reads #DIV/0!, and kind 3 reads empty.
QByteArray specialResult(int kind, int value = 0)
{
    return QByteArray(1, static_cast<char>(kind)) + QByteArray(1, 0) + QByteArray(1, static_cast<char>(value))
           + QByteArray(3, 0) + u16(0xFFFF);
}

void expectCells(const SpreadsheetReader &reader, const std::vector<ExpectedCell> &cells)
{
    for (const ExpectedCell &c : cells)
        EXPECT_EQ(reader.cellText(c.row, c.column), QString::fromUtf8(c.text)) << c.row << "," << c.column;
}

const QString longMixed = QString(300, u'a') + QStringLiteral("张三") + QString(300, u'b');

// A BIFF8 workbook that uses every cell record, a shared string table cut into
// small CONTINUE records, and a chart sheet before the worksheet.
QByteArray featureWorkbook()
{
    // A 64-byte record limit spreads the table over several CONTINUE records; index 4 is never
    // used by any cell.
    const QByteArray sst = sharedStringTable(
        {QStringLiteral("姓名"), QStringLiteral("Zhang"), longMixed, QString(), QStringLiteral("unused")}, 64);
    QByteArray sheet = record(0x0200, u32(0) + u32(50) + u16(0) + u16(20) + u16(0)); // DIMENSIONS, larger than used
    // Row 0 uses shared strings 0, 2, 3 and 99, that is 姓名, longMixed, an empty string and no
    // string; the last two read as empty.
    sheet += record(0x00FD, cell(0, 0, 15) + u32(0));
    sheet += record(0x00FD, cell(0, 1, 15) + u32(2));
    sheet += record(0x00FD, cell(0, 2, 15) + u32(3));  // an empty string
    sheet += record(0x00FD, cell(0, 3, 15) + u32(99)); // no such string
    sheet += record(0x0204, cell(1, 0, 15) + unicodeString(QStringLiteral("李四")));
    // XF 16 has the built-in format 14 and XF 17 the custom format 164, so both serials read as
    // dates.
    sheet += record(0x0203, cell(1, 1, 16) + f64(serial(QDate(2024, 3, 5))));
    sheet += record(0x0203, cell(1, 2, 17) + f64(serial(QDate(2024, 3, 6))));
    sheet += record(0x0203, cell(1, 3, 15) + f64(85.5));
    // rkInteger(90) is 362, which reads back as 90.
    sheet += record(0x027E, cell(2, 0, 15) + u32(rkInteger(90)));
    sheet += record(0x027E, cell(2, 1, 15) + u32((12345u << 2) | 0x03)); // 123.45 as hundredths
    // Row 3, first column 0, three XF and RK pairs, last column 2: the cells read 1, -2 and a date
    // serial under XF 16.
    sheet += record(0x00BD, u16(3) + u16(0) + u16(15) + u32(rkInteger(1)) + u16(15) + u32(rkInteger(-2)) + u16(16)
                                + u32(rkInteger(static_cast<int>(serial(QDate(2000, 1, 31))))) + u16(2));
    sheet += record(0x00BE, u16(4) + u16(0) + u16(15) + u16(15) + u16(15) + u16(2)); // MULBLANK
    // Row 5 holds one formula of each cached result kind; the kind 0 formula takes its text from
    // the record after SHRFMLA.
    sheet += formula(5, 0, 15, f64(3.5));
    sheet += formula(5, 1, 15, specialResult(0));
    sheet += record(0x04BC, QByteArray(10, '\0')); // SHRFMLA between a formula and its text
    sheet += record(0x0207, unicodeString(QStringLiteral("公式文本")));
    sheet += formula(5, 2, 15, specialResult(1, 1));
    sheet += formula(5, 3, 15, specialResult(2, 0x07));
    sheet += formula(5, 4, 15, specialResult(3));
    // A value byte and a flag byte: 0 with 0 reads FALSE, and 0x2A with 1 reads #N/A.
    sheet += record(0x0205, cell(6, 0, 15) + QByteArray(1, 0) + QByteArray(1, 0));
    sheet += record(0x0205, cell(6, 1, 15) + QByteArray(1, 0x2A) + QByteArray(1, 1));
    sheet += record(0x0201, cell(8, 8, 15)); // a formatted blank counts for nothing
    // An embedded chart: its records belong to the chart, not to the sheet's cells.
    sheet += record(0x0809, u16(0x0600) + u16(0x0020) + u32(0) + u32(0) + u32(0));
    sheet += record(0x0203, cell(30, 30, 15) + f64(1));
    // This EOF closes only the embedded chart; the sheet's own EOF is added by workbookStream.
    sheet += record(0x000A);
    // The chart sheet comes first and holds a value at (40,40). Only the worksheet is read, so
    // (41,41) stays empty.
    return workbookStream(standardGlobals(), {{2, record(0x0203, cell(40, 40, 15) + f64(7))}, {0, sheet}}, sst);
}

} // namespace

TEST(XlsReader, ReadsEveryCellRecordAsShown)
{
    QTemporaryDir dir;
    const QString path = writeXls(dir, QStringLiteral("人员.xls"), workbookFile(featureWorkbook()));
    SpreadsheetReader reader;
    ASSERT_TRUE(reader.open(path)) << reader.errorString().toStdString();
    // Rows 1 to 7 hold text, while (9,9) is only a formatted blank and the chart cells do not
    // count. Row 6's fifth cell is empty, so the columns end at 4.
    EXPECT_EQ(reader.rowCount(), 7);
    EXPECT_EQ(reader.columnCount(), 4);
    expectCells(reader,
                {
                    {1, 1, "姓名"},       {1, 3, ""},           {1, 4, ""},   {2, 1, "李四"},   {2, 2, "2024-03-05"},
                    {2, 3, "2024-03-06"}, {2, 4, "85.5"},       {3, 1, "90"}, {3, 2, "123.45"}, {4, 1, "1"},
                    {4, 2, "-2"},         {4, 3, "2000-01-31"}, {5, 1, ""},   {6, 1, "3.5"},    {6, 2, "公式文本"},
                    {6, 3, "TRUE"},       {6, 4, "#DIV/0!"},    {6, 5, ""},   {7, 1, "FALSE"},  {7, 2, "#N/A"},
                    {9, 9, ""},           {31, 31, ""},         {41, 41, ""},
                });
    // The string cut three times between records, its pieces narrow and wide.
    EXPECT_EQ(reader.cellText(1, 2), longMixed);
}

TEST(XlsReader, ReadsBiff5TextInItsCodePage)
{
    QStringEncoder gbk("GBK");
    ASSERT_TRUE(gbk.isValid());
    const QByteArray name = gbk.encode(QStringLiteral("张三"));
    // BIFF5 strings are a 2-byte byte count followed by bytes in the workbook's code page, with no
    // flag byte.
    const QByteArray cells = record(0x0204, cell(0, 0, 15) + u16(static_cast<int>(name.size())) + name)
                             + record(0x0203, cell(0, 1, 17) + f64(serial(QDate(1980, 3, 1))));
    const QByteArray latin = "caf\xE9";
    QByteArray withoutCodePage = standardGlobals(5);
    withoutCodePage.remove(0, 6); // the CODEPAGE record: GBK is assumed
    // The same globals with their first six-byte record replaced by code page 1252.
    QByteArray western = record(0x0042, u16(1252)) + standardGlobals(5).mid(6);
    const struct
    {
        const char *name;
        QByteArray globals;
        QByteArray cells;
        const char *first;
    } cases[] = {
        {"gbk.xls", standardGlobals(5), cells, "张三"},
        {"no-codepage.xls", withoutCodePage, cells, "张三"},
        {"western.xls", western, record(0x0204, cell(0, 0, 15) + u16(4) + latin), "café"},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        const QByteArray stream = workbookStream(c.globals, {{0, c.cells}}, {}, 5);
        SpreadsheetReader reader;
        // BIFF5 streams are stored under the name Book.
        ASSERT_TRUE(reader.open(writeXls(dir, QString::fromUtf8(c.name), workbookFile(stream, QStringLiteral("Book")))))
            << c.name << ": " << reader.errorString().toStdString();
        EXPECT_EQ(reader.cellText(1, 1), QString::fromUtf8(c.first)) << c.name;
    }
    SpreadsheetReader reader;
    // gbk.xls, written by the first case, is opened again to read its date under XF 17.
    ASSERT_TRUE(reader.open(dir.filePath(QStringLiteral("gbk.xls"))));
    EXPECT_EQ(reader.cellText(1, 2), QStringLiteral("1980-03-01"));
}

TEST(XlsReader, FindsTheFirstWorksheetWhereverItLies)
{
    const QByteArray worksheet = record(0x0204, cell(0, 0, 15) + unicodeString(QStringLiteral("第一张")));
    const QByteArray second = record(0x0204, cell(0, 0, 15) + unicodeString(QStringLiteral("第二张")));
    QTemporaryDir dir;
    // In chart-first the chart sheet holds 第二张, and wrong-offset points the first BOUNDSHEET at
    // byte 7; each case must still yield 第一张.
    const struct
    {
        const char *name;
        QList<Sheet> sheets;
    } cases[] = {
        {"in-order.xls", {{0, worksheet}, {0, second}}},
        {"chart-first.xls", {{2, second}, {0, worksheet}, {0, second}}},
        {"wrong-offset.xls", {{0, worksheet, true}, {0, second}}},
    };
    for (const auto &c : cases) {
        SpreadsheetReader reader;
        ASSERT_TRUE(reader.open(
            writeXls(dir, QString::fromUtf8(c.name), workbookFile(workbookStream(standardGlobals(), c.sheets)))))
            << c.name << ": " << reader.errorString().toStdString();
        EXPECT_EQ(reader.cellText(1, 1), QStringLiteral("第一张")) << c.name;
    }
}

TEST(XlsReader, RefusesWhatItCannotReadWithAMessage)
{
    const QByteArray good = workbookStream(standardGlobals(), {{0, record(0x0203, cell(0, 0, 15) + f64(1))}});
    QByteArray truncated = good;
    truncated.chop(6); // the last record's length now runs past the stream
    // One extra record placed ahead of the standard globals makes this the case that must give
    // Encrypted.
    const QByteArray encrypted =
        workbookStream(record(0x002F, u16(1) + QByteArray(52, '\x11')) + standardGlobals(), {{0, {}}});
    // A bare record stream written to the file without any compound document around it.
    const QByteArray biff4Workbook = record(0x0409, u16(0) + u16(0x0100) + u16(0)) + record(0x000A);

    using Error = SpreadsheetReader::Error;
    // Each case also gives a fragment its message must contain, beside the file name.
    const struct
    {
        const char *name;
        QByteArray data;
        Error error;
        const char *says;
    } cases[] = {
        {"document.xls", compoundDocument({{QStringLiteral("WordDocument"), QByteArray(600, 'x')}}),
         Error::NotSpreadsheet, "不是Excel电子表格"},
        {"no-bof.xls", workbookFile(QByteArray(600, '\x01')), Error::Corrupt, "损坏"},
        {"truncated.xls", workbookFile(truncated), Error::Corrupt, "损坏"},
        {"charts-only.xls", workbookFile(workbookStream(standardGlobals(), {{2, {}}})), Error::NotSpreadsheet,
         "不是Excel电子表格"},
        {"encrypted.xls", workbookFile(encrypted), Error::Encrypted, "密码"},
        {"biff4-workbook.xls", biff4Workbook, Error::NotSpreadsheet, "Excel 2.x–4.x"},
        {"damaged-container.xls", workbookFile(good).left(700), Error::Corrupt, "损坏"},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        SpreadsheetReader reader;
        EXPECT_FALSE(reader.open(writeXls(dir, name, c.data))) << c.name;
        EXPECT_EQ(reader.error(), c.error) << c.name << ": " << reader.errorString().toStdString();
        EXPECT_TRUE(reader.errorString().contains(QString::fromUtf8(c.says))) << reader.errorString().toStdString();
        EXPECT_TRUE(reader.errorString().contains(name)) << reader.errorString().toStdString();
        EXPECT_EQ(reader.rowCount(), 0);
    }
}

TEST(XlsReader, LimitsKeepOnlyTheCellsAskedForAndTheStringsTheyUse)
{
    QStringList strings;
    QByteArray sheet;
    constexpr int rows = 3000;
    for (int row = 0; row < rows; ++row) {
        strings.append(QStringLiteral("人员%1").arg(row + 1));
        sheet += record(0x00FD, cell(row, 0, 15) + u32(static_cast<std::uint32_t>(row)));
        sheet += record(0x027E, cell(row, 1, 15) + u32(rkInteger(row + 1)));
    }
    strings.append(QString());
    // The last string, index 3000, is empty, so row 3006 gets no cell and rowCount stays at 3000.
    sheet += record(0x00FD, cell(rows + 5, 0, 15) + u32(static_cast<std::uint32_t>(rows))); // empty: no cell
    sheet += record(0x00FD, cell(10, 6, 15) + u32(0)); // beyond the column limit, still used
    QTemporaryDir dir;
    const QString path =
        writeXls(dir, QStringLiteral("big.xls"),
                 workbookFile(workbookStream(standardGlobals(), {{0, sheet}}, sharedStringTable(strings))));
    SpreadsheetReader reader;
    // With limits 100 and 2, the cell in column 6 still widens columnCount to 7, but its text is
    // dropped, so (11,7) reads empty.
    ASSERT_TRUE(reader.open(path, 100, 2)) << reader.errorString().toStdString();
    EXPECT_EQ(reader.rowCount(), rows);
    EXPECT_EQ(reader.columnCount(), 7);
    expectCells(reader, {{1, 1, "人员1"}, {100, 1, "人员100"}, {100, 2, "100"}, {101, 1, ""}, {11, 7, ""}});

    SpreadsheetReader all;
    ASSERT_TRUE(all.open(path));
    int mismatches = 0;
    for (int row = 1; row <= rows; ++row) {
        if (all.cellText(row, 1) != QStringLiteral("人员%1").arg(row) || all.cellText(row, 2) != QString::number(row))
            ++mismatches;
    }
    EXPECT_EQ(mismatches, 0);
}
