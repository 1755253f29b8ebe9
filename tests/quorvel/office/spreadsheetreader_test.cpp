/*
 * Tests SpreadsheetReader on .xlsx packages built in memory with makeZip, on .xls fixtures from
 * OFFICE_TEST_DATA and on workbooks written by GridExporter. featureWorkbook wraps a given
 * sheet1.xml in a fixed package of workbook, relationships, styles, shared strings and a second
 * worksheet, so each test varies only the first worksheet. The tests cover cell text as shown, the
 * used range from rowCount and columnCount, refusals with an Error and a message naming the file,
 * and the row and column limits passed to open.
 */
#include "core/office/gridexporter.h"
#include "core/office/spreadsheetreader.h"
#include "testzip.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Folder holding the fixtures people.xls, protected.xls and encrypted.xlsx, given at build time as
// a UTF-8 path.
const QString dataFolder = QString::fromUtf8(OFFICE_TEST_DATA);

// Root relationships of a package whose officeDocument target is the given part; pointing it at a
// word part gives a package that holds no workbook.
QByteArray packageRelationships(const char *target)
{
    return QByteArray(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target=")")
           + target + "\"/></Relationships>";
}

// A workbook as other spreadsheet programs write it: a chart sheet before the
// first worksheet, a prefixed worksheet namespace, rows and cells without
// references, rich and phonetic shared strings, every cell type.
ZipEntries featureWorkbook(const QByteArray &sheetXml)
{
    // The chart sheet is listed first, so the reader must skip it and read 人员 (rId1,
    // worksheets/sheet1.xml). 其他 is reached through an absolute target that starts with a slash.
    const QByteArray workbook = R"(<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<workbookPr/><sheets><sheet name="图表" sheetId="3" r:id="rId3"/><sheet name="人员" sheetId="1" r:id="rId1"/><sheet name="其他" sheetId="2" r:id="rId4"/></sheets></workbook>)";
    const QByteArray rels = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet" Target="chartsheets/sheet1.xml"/>
<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet2.xml"/>
<Relationship Id="rId5" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
</Relationships>)";
    // Cell style indexes 1 to 4 pick formats 164, 14, 22 and 2. featureSheet expects s=1 and s=2
    // to read as dates, s=3 as a date with a time, and s=4 as 85.5.
    const QByteArray styles = R"(<?xml version="1.0" encoding="UTF-8"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="1"><numFmt numFmtId="164" formatCode="yyyy\-mm\-dd"/></numFmts>
<cellXfs count="5"><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="14"/><xf numFmtId="22"/><xf numFmtId="2"/></cellXfs>
</styleSheet>)";
    // Entries by index: 0 is plain text; 1 is two rich runs read together as 张三, without the
    // phonetic zhang; 2 has an escaped carriage return read as a\rb; 3 keeps its spaces; 4 is
    // empty; 5 holds an entity.
    const QByteArray strings = R"(<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="6" uniqueCount="6">
<si><t>姓名</t></si>
<si><r><rPr><b/></rPr><t>张</t></r><r><t>三</t></r><rPh sb="0" eb="1"><t>zhang</t></rPh></si>
<si><t>a_x000D_b</t></si>
<si><t xml:space="preserve"> 空格 </t></si>
<si/>
<si><t>李四 &amp; 王五</t></si>
</sst>)";
    // Its only cell sits at row 100, so an empty cellText(100, 1) shows that only the first
    // worksheet is loaded.
    const QByteArray otherSheet =
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="100"><c r="A100"><v>1</v></c></row></sheetData></worksheet>)";
    return {{QStringLiteral("_rels/.rels"), packageRelationships("xl/workbook.xml")},
            {QStringLiteral("xl/workbook.xml"), workbook},
            {QStringLiteral("xl/_rels/workbook.xml.rels"), rels},
            {QStringLiteral("xl/styles.xml"), styles},
            {QStringLiteral("xl/sharedStrings.xml"), strings},
            {QStringLiteral("xl/worksheets/sheet1.xml"), sheetXml},
            {QStringLiteral("xl/worksheets/sheet2.xml"), otherSheet}};
}

// The dimension claims A1:G7, yet the used range is 5 by 5. Row 3 has no r attribute and neither
// do its cells, so it follows row 2 and its cells fill A3 to D3. G5 has a style but no value, and
// row 7 holds only a merge.
const QByteArray featureSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:dimension ref="A1:G7"/><x:sheetData>
<x:row r="1"><x:c r="A1" t="s"><x:v>0</x:v></x:c><x:c r="B1" t="inlineStr"><x:is><x:t>出生日期</x:t></x:is></x:c><x:c r="C1" t="s"><x:v>5</x:v></x:c><x:c r="D1" t="b"><x:v>1</x:v></x:c><x:c r="E1" t="b"><x:v>0</x:v></x:c></x:row>
<x:row r="2"><x:c r="A2" t="s"><x:v>1</x:v></x:c><x:c r="B2" s="1"><x:v>45356</x:v></x:c><x:c r="C2" s="2"><x:v>45357</x:v></x:c><x:c r="D2"><x:v>90</x:v></x:c><x:c r="E2" s="4"><x:v>85.5</x:v></x:c></x:row>
<x:row><x:c t="str"><x:f>A1</x:f><x:v>姓名</x:v></x:c><x:c s="3"><x:v>45356.5</x:v></x:c><x:c t="e"><x:v>#N/A</x:v></x:c><x:c t="d"><x:v>2024-03-05T00:00:00Z</x:v></x:c></x:row>
<x:row r="5"><x:c r="A5" t="s"><x:v>3</x:v></x:c><x:c r="B5" t="s"><x:v>4</x:v></x:c><x:c r="C5" t="s"><x:v>2</x:v></x:c><x:c r="G5" s="1"/></x:row>
<x:row r="7" spans="1:3"/>
</x:sheetData><x:mergeCells count="1"><x:mergeCell ref="A7:B7"/></x:mergeCells></x:worksheet>)";

// Writes data to name inside dir and returns the path; a failed write shows up through
// EXPECT_TRUE, but the path is still returned.
QString writeTemp(const QTemporaryDir &dir, const QString &name, const QByteArray &data)
{
    const QString path = dir.filePath(name);
    EXPECT_TRUE(writeFile(path, data));
    return path;
}

} // namespace

TEST(SpreadsheetReader, ReadsXlsxCellsAsShown)
{
    QTemporaryDir dir;
    const QString path = writeTemp(dir, QStringLiteral("人员.xlsx"), makeZip(featureWorkbook(featureSheet)));
    SpreadsheetReader reader;
    ASSERT_TRUE(reader.open(path)) << reader.errorString().toStdString();
    EXPECT_TRUE(reader.isOpen());
    EXPECT_EQ(reader.rowCount(), 5); // the empty row 7 and the styled G5 count for nothing
    // Column G holds only a styled blank, so E is the last column with text.
    EXPECT_EQ(reader.columnCount(), 5);
    // Rows and columns are 1-based. Row 4 has no cells, rows 6 and 100 lie outside this sheet's
    // data, and row or column 0 reads as empty.
    const struct
    {
        int row;
        int column;
        const char *text;
    } cells[] = {
        {1, 1, "姓名"},       {1, 2, "出生日期"},   {1, 3, "李四 & 王五"},
        {1, 4, "TRUE"},       {1, 5, "FALSE"},      {2, 1, "张三"},
        {2, 2, "2024-03-05"}, {2, 3, "2024-03-06"}, {2, 4, "90"},
        {2, 5, "85.5"},       {3, 1, "姓名"},       {3, 2, "2024-03-05 12:00:00"},
        {3, 3, "#N/A"},       {3, 4, "2024-03-05"}, {4, 1, ""},
        {5, 1, " 空格 "},     {5, 2, ""},           {5, 3, "a\rb"},
        {5, 7, ""},           {6, 1, ""},           {100, 1, ""},
        {0, 1, ""},           {1, 0, ""},
    };
    for (const auto &c : cells)
        EXPECT_EQ(reader.cellText(c.row, c.column), QString::fromUtf8(c.text)) << c.row << "," << c.column;
}

TEST(SpreadsheetReader, ReadsXlsFixture)
{
    SpreadsheetReader reader;
    ASSERT_TRUE(reader.open(dataFolder + QStringLiteral("/people.xls"))) << reader.errorString().toStdString();
    // The file's own dimensions reach row 7 and column 6 for a formatted blank cell.
    EXPECT_EQ(reader.rowCount(), 5);
    EXPECT_EQ(reader.columnCount(), 4);
    // (3,2), (3,3) and (4,1) are blank cells inside the fixture's data.
    const struct
    {
        int row;
        int column;
        const char *text;
    } cells[] = {
        {1, 1, "姓名"},       {1, 2, "性别"}, {1, 3, "出生年月"}, {1, 4, "分数"}, {2, 1, "张三"}, {2, 2, "男"},
        {2, 3, "2024-03-05"}, {2, 4, "90"},   {3, 1, "李四"},     {3, 2, ""},     {3, 3, ""},     {3, 4, "85.5"},
        {4, 1, ""},           {5, 1, "王五"}, {5, 4, "100"},      {7, 6, ""},
    };
    for (const auto &c : cells)
        EXPECT_EQ(reader.cellText(c.row, c.column), QString::fromUtf8(c.text)) << c.row << "," << c.column;
}

TEST(SpreadsheetReader, RefusesBadFilesWithAMessage)
{
    QTemporaryDir dir;
    GridDescription grid;
    grid.addColumn(QStringLiteral("姓名"));
    for (int row = 0; row < 200; ++row)
        grid.rows.append({QStringLiteral("干部%1").arg(row)});
    // A valid .xlsx of 201 rows. It is cut in half for the truncated case, and every case reopens
    // it before trying its own file.
    const QString exported = dir.filePath(QStringLiteral("exported.xlsx"));
    GridExporter exporter;
    ASSERT_TRUE(exporter.write(grid, exported));
    const QByteArray xlsx = readFile(exported);
    const QByteArray xls = readFile(dataFolder + QStringLiteral("/people.xls"));
    // One row beyond what a single item may take (16 MB), compressed to little in the archive.
    ZipEntries hugeRow = featureWorkbook(
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>)"
        + QByteArray(17 * 1024 * 1024, 'x') + "</t></is></c></row></sheetData></worksheet>");
    // A1's c element is not closed before </row>, so the worksheet XML is malformed and must give
    // Corrupt.
    ZipEntries badXml = featureWorkbook(
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1"><v>1</v></row></sheetData></worksheet>)");
    // A package that opens as a zip but whose officeDocument is a word document rather than a
    // workbook.
    const ZipEntries wordDocument = {
        {QStringLiteral("_rels/.rels"), packageRelationships("word/document.xml")},
        {QStringLiteral("word/document.xml"), "<w:document xmlns:w=\"w\"><w:body/></w:document>"}};

    using Error = SpreadsheetReader::Error;
    // missing.xlsx is never written and gives FileNotFound. The PNG header is built with an
    // explicit length of 16 so that its NUL bytes are kept.
    const struct
    {
        const char *name;
        QByteArray data;
        bool create;
        Error error;
    } cases[] = {
        {"missing.xlsx", {}, false, Error::FileNotFound},
        {"empty.xlsx", {}, true, Error::NotSpreadsheet},
        {"notes.xls", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), true, Error::NotSpreadsheet},
        {"document.xlsx", makeZip(wordDocument), true, Error::NotSpreadsheet},
        {"truncated.xlsx", xlsx.left(xlsx.size() / 2), true, Error::Corrupt},
        {"huge-row.xlsx", makeZip(hugeRow), true, Error::Corrupt},
        {"bad-xml.xlsx", makeZip(badXml), true, Error::Corrupt},
        {"truncated.xls", xls.left(1500), true, Error::Corrupt},
        {"protected.xls", readFile(dataFolder + QStringLiteral("/protected.xls")), true, Error::Encrypted},
        {"encrypted.xlsx", readFile(dataFolder + QStringLiteral("/encrypted.xlsx")), true, Error::Encrypted},
    };
    // Nine cases write a file, and exported.xlsx makes the tenth; that is the count the final
    // check expects to find in dir.
    for (const auto &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        const QString path = c.create ? writeTemp(dir, name, c.data) : dir.filePath(name);
        SpreadsheetReader reader;
        ASSERT_TRUE(reader.open(exported)); // a failed open must also drop what was read before
        EXPECT_FALSE(reader.open(path)) << c.name;
        EXPECT_EQ(reader.error(), c.error) << c.name << ": " << reader.errorString().toStdString();
        EXPECT_FALSE(reader.isOpen());
        EXPECT_EQ(reader.rowCount(), 0);
        EXPECT_TRUE(reader.cellText(2, 1).isEmpty());
        EXPECT_TRUE(reader.errorString().contains(name)) << reader.errorString().toStdString();
    }
    // Nothing was extracted next to the files.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 10);
}

TEST(SpreadsheetReader, LimitsKeepOnlyTheRowsAskedFor)
{
    // Large enough for the worksheet and the string table to arrive in several chunks.
    QTemporaryDir dir;
    // Three columns under a header row. The third column is empty except on every seventh data
    // row, where it holds x.
    GridDescription grid;
    grid.addColumn(QStringLiteral("序号"));
    grid.addColumn(QStringLiteral("姓名"));
    grid.addColumn(QStringLiteral("备注"));
    constexpr int rows = 30000;
    for (int row = 1; row <= rows; ++row)
        grid.rows.append(
            {QString::number(row), QStringLiteral("测试人员%1").arg(row), row % 7 ? QString() : QStringLiteral("x")});
    const QString path = dir.filePath(QStringLiteral("big.xlsx"));
    GridExporter exporter;
    ASSERT_TRUE(exporter.write(grid, path));

    SpreadsheetReader all;
    ASSERT_TRUE(all.open(path)) << all.errorString().toStdString();
    // 30000 data rows plus the header row give 30001.
    EXPECT_EQ(all.rowCount(), rows + 1);
    EXPECT_EQ(all.columnCount(), 3);
    int mismatches = 0;
    for (int row = 1; row <= rows; ++row) {
        // Sheet row row + 1 holds data row row, because row 1 is the header.
        if (all.cellText(row + 1, 1) != QString::number(row)
            || all.cellText(row + 1, 2) != QStringLiteral("测试人员%1").arg(row)
            || all.cellText(row + 1, 3) != (row % 7 ? QString() : QStringLiteral("x")))
            ++mismatches;
    }
    EXPECT_EQ(mismatches, 0);

    SpreadsheetReader limited;
    // Limits of 100 rows and 2 columns keep only sheet rows 1 to 100 in columns 1 and 2.
    ASSERT_TRUE(limited.open(path, 100, 2));
    EXPECT_EQ(limited.rowCount(), rows + 1); // the used range still covers the sheet
    EXPECT_EQ(limited.columnCount(), 3);
    // Sheet row 100 is data row 99, so it reads 测试人员99. Row 101 lies past the row limit. (8,3) is
    // data row 7's x, which lies past the column limit.
    EXPECT_EQ(limited.cellText(100, 2), QStringLiteral("测试人员99"));
    EXPECT_TRUE(limited.cellText(101, 2).isEmpty());
    EXPECT_TRUE(limited.cellText(8, 3).isEmpty());
}

TEST(SpreadsheetReader, ReadsLenientXlsx)
{
    QTemporaryDir dir;
    // A cell that refers to a missing shared string reads as empty; the others read on.
    ZipEntries badIndex = featureWorkbook(
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1" t="s"><v>99</v></c><c r="B1" t="s"><v>0</v></c><c r="C1" t="s"><v>x</v></c></row><row r="2"><c r="A2" t="s"><v>99</v></c></row></sheetData></worksheet>)");
    SpreadsheetReader reader;
    ASSERT_TRUE(reader.open(writeTemp(dir, QStringLiteral("bad-index.xlsx"), makeZip(badIndex))))
        << reader.errorString().toStdString();
    // Index 99 lies past the six shared strings, so A1 reads empty while B1 still reads entry 0.
    EXPECT_EQ(reader.cellText(1, 1), QString());
    EXPECT_EQ(reader.cellText(1, 2), QStringLiteral("姓名"));
    EXPECT_EQ(reader.cellText(1, 3), QString());
    // Row 2 holds only the bad index, and A1 and C1 read empty, so the used range is row 1 and
    // columns up to B.
    EXPECT_EQ(reader.rowCount(), 1);
    EXPECT_EQ(reader.columnCount(), 2);
    // Inconsistent archives and duplicate entries: see realspreadsheets_test.cpp.
}
