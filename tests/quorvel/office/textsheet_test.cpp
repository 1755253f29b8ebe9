/*
 * Tests that SpreadsheetReader reads HTML tables, XML Spreadsheet workbooks and delimited text
 * saved under .xls names, and that it refuses inputs holding no table. Each case is written to a
 * temporary file and opened, then checked by its row and column counts and by cell text at 1-based
 * positions.
 */
#include "core/office/spreadsheetreader.h"
#include "testzip.h"

#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray gbk(const char *utf8)
{
    // Encodes UTF-8 source text as GBK; the HTML case declares it as gb2312 in its meta tag, and
    // the tab case relies on it undeclared.
    QStringEncoder encoder("GBK");
    return encoder.encode(QString::fromUtf8(utf8));
}

QByteArray utf16WithMark(const char *utf8)
{
    QStringEncoder encoder(QStringEncoder::Utf16LE);
    // A little-endian byte order mark followed by UTF-16LE text.
    return QByteArray("\xFF\xFE", 2) + encoder.encode(QString::fromUtf8(utf8));
}

struct TextCase
{
    const char *name;
    QByteArray data;
    int rows;
    int columns;
    std::vector<std::tuple<int, int, const char *>> cells;
};

} // namespace

// Systems that export "Excel" files often write an HTML table, an XML workbook or
// delimited text under an .xls name; each reads as the worksheet it shows.
TEST(TextSheets, ReadTablesSavedUnderAnXlsName)
{
    // Tables inside script and comments are ignored, and so is the second table. colspan 2 leaves
    // (1,2) empty and rowspan 2 takes (2,3), so a b moves to column 4. br becomes a newline, runs
    // of spaces collapse, and &nbsp; reads as empty.
    const QByteArray html = gbk(R"(<html><head><meta http-equiv="Content-Type" content="text/html; charset=gb2312">
<style>td { color: red; }</style><script>var s = "<table><tr><td>no</td></tr></table>";</script></head>
<body><!-- <table><tr><td>comment</td></tr></table> -->
<table border="1"><thead><tr><th colspan="2">姓名 &amp; 性别</th><th rowspan="2">出生<br/>年月</th><th>备注</th></tr></thead>
<tr><td>张三</td><td>男</td><td><span style="x">  a   b </span></td></tr>
<TR><TD>&nbsp;</TD><TD>&#22899;</TD><TD>1980.03</TD><TD>&lt;无&gt;</TD></TR>
</table><table><tr><td>second table</td></tr></table></body></html>)");
    // MergeAcross=1 puts 出生日期 in column 3, and ss:Index jumps to column 3 and to row 5. The
    // comment's Data is not cell text. Only the first worksheet counts, so row 9 of 其他 does not
    // raise the row count above 5.
    const QByteArray xml = R"(<?xml version="1.0"?>
<Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet" xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet">
<Worksheet ss:Name="人员"><Table>
<Row><Cell ss:MergeAcross="1"><Data ss:Type="String">姓名</Data></Cell><Cell><Data ss:Type="String">出生日期</Data></Cell></Row>
<Row><Cell><Data ss:Type="String">张三</Data><Comment><Data>a note</Data></Comment></Cell><Cell ss:Index="3"><Data ss:Type="DateTime">1980-03-01T00:00:00.000</Data></Cell><Cell><Data ss:Type="Boolean">1</Data></Cell></Row>
<Row ss:Index="5"><Cell><Data ss:Type="Number">85.5</Data></Cell><Cell><Data ss:Type="String">a &amp; b</Data></Cell></Row>
</Table></Worksheet><Worksheet ss:Name="其他"><Table><Row ss:Index="9"><Cell><Data ss:Type="String">x</Data></Cell></Row></Table></Worksheet></Workbook>)";
    // The comma case has a UTF-8 byte order mark and quoted fields holding commas, a CRLF and
    // doubled quotes. In the tab case the empty line is row 3, so 王五 is row 4. The semicolon case
    // has no quotes at all.
    const TextCase cases[] = {
        {"html.xls",
         html,
         3,
         4,
         {{1, 1, "姓名 & 性别"},
          {1, 2, ""},
          {1, 3, "出生\n年月"},
          {1, 4, "备注"},
          {2, 1, "张三"},
          {2, 2, "男"},
          {2, 3, ""},
          {2, 4, "a b"},
          {3, 1, ""},
          {3, 2, "女"},
          {3, 3, "1980.03"},
          {3, 4, "<无>"}}},
        {"xml.xls",
         xml,
         5,
         4,
         {{1, 1, "姓名"},
          {1, 3, "出生日期"},
          {2, 1, "张三"},
          {2, 3, "1980-03-01"},
          {2, 4, "TRUE"},
          {5, 1, "85.5"},
          {5, 2, "a & b"}}},
        {"comma.xls",
         "\xEF\xBB\xBF姓名,备注,分数\r\n张三,\"说明, 含逗号\",90\r\n李四,\"两行\r\n\"\"引号\"\"\",85.5\r\n",
         3,
         3,
         {{1, 1, "姓名"}, {2, 2, "说明, 含逗号"}, {3, 2, "两行\r\n\"引号\""}, {3, 3, "85.5"}, {4, 1, ""}}},
        {"tab-gbk.xls", gbk("姓名\t性别\n张三\t男\n\n王五"), 4, 2, {{1, 2, "性别"}, {2, 1, "张三"}, {4, 1, "王五"}}},
        {"unicode-text.xls", utf16WithMark("姓名\t性别\r\n张三\t男\r\n"), 2, 2, {{1, 1, "姓名"}, {2, 2, "男"}}},
        {"semicolon.xls", "a;b;c\n1;2;3", 2, 3, {{1, 3, "c"}, {2, 3, "3"}}},
    };
    QTemporaryDir dir;
    for (const TextCase &c : cases) {
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        ASSERT_TRUE(writeFile(path, c.data));
        SpreadsheetReader reader;
        ASSERT_TRUE(reader.open(path)) << c.name << ": " << reader.errorString().toStdString();
        EXPECT_EQ(reader.rowCount(), c.rows) << c.name;
        EXPECT_EQ(reader.columnCount(), c.columns) << c.name;
        for (const auto &[row, column, text] : c.cells)
            EXPECT_EQ(reader.cellText(row, column), QString::fromUtf8(text)) << c.name << " " << row << "," << column;
    }
}

TEST(TextSheets, RefuseWhatIsNoTable)
{
    // A PNG header, a page with no table, only whitespace, and text with control bytes must all
    // give NotSpreadsheet, with the file name in the message.
    const struct
    {
        const char *name;
        QByteArray data;
    } cases[] = {
        {"picture.xls", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"page.xls", "<html><body><p>没有表格</p></body></html>"},
        {"blank.xls", "  \r\n\t\r\n"},
        {"binary.xls", QByteArray("abc\x01\x02\x03 def", 11)},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        ASSERT_TRUE(writeFile(path, c.data));
        SpreadsheetReader reader;
        EXPECT_FALSE(reader.open(path)) << c.name;
        EXPECT_EQ(reader.error(), SpreadsheetReader::Error::NotSpreadsheet) << c.name;
        EXPECT_TRUE(reader.errorString().contains(QString::fromUtf8(c.name)));
    }
}
