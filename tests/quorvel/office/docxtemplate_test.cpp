/*
 * Tests a word processing template that is loaded from a zip package, read and filled cell by
 * cell, and saved back. Cells are addressed by table, row and column, each counted from 1. The
 * fixture package is built in memory from four parts. The saved document.xml is then searched to
 * confirm three things: a filled cell keeps its cell and paragraph properties and its first run's
 * formatting, untouched parts are written back byte for byte, and bad addresses or bad packages
 * are refused with a message that names the problem.
 */
#include "core/office/docxtemplate.h"
#include "testzip.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Compared byte for byte with the saved package to show that parts the template does not fill are
// copied unchanged.
const QByteArray contentTypes = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>)";

// Points the package root at word/document.xml, the part that is read and rewritten.
const QByteArray packageRels = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>)";

// A minimal styles part, checked byte for byte after saving.
const QByteArray styles =
    R"(<?xml version="1.0"?><w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:style w:styleId="a"/></w:styles>)";

// Table 1: a header cell whose text "单位名称" is split over three runs with
// different formatting (as a word processor leaves it after editing), a
// second paragraph, and a nested table in row 2. Table 2 sits in a content control.
const QByteArray documentXml = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>
<w:p><w:r><w:t>测评表</w:t></w:r></w:p>
<w:tbl><w:tblPr/><w:tr>
<w:tc><w:tcPr><w:tcW w:w="2000" w:type="dxa"/></w:tcPr><w:p><w:r><w:t>单位：</w:t></w:r></w:p></w:tc>
<w:tc><w:tcPr><w:tcW w:w="4000" w:type="dxa"/></w:tcPr><w:p><w:pPr><w:jc w:val="center"/></w:pPr><w:proofErr w:type="spellStart"/><w:r><w:rPr><w:rFonts w:eastAsia="黑体"/><w:b/><w:sz w:val="28"/></w:rPr><w:t>单</w:t></w:r><w:r><w:rPr><w:i/></w:rPr><w:t>位名</w:t></w:r><w:proofErr w:type="spellEnd"/><w:r><w:t>称</w:t></w:r></w:p><w:p><w:r><w:t>第二段</w:t></w:r></w:p></w:tc>
</w:tr>
<w:tr><w:tc><w:p/></w:tc><w:tc><w:tbl><w:tr><w:tc><w:p><w:r><w:t>嵌套</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/></w:tc></w:tr>
</w:tbl>
<w:p/>
<w:sdt><w:sdtContent><w:tbl><w:tr><w:tc><w:p><w:r><w:t>甲</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:rPr><w:u w:val="single"/></w:rPr><w:t xml:space="preserve"> </w:t></w:r></w:p></w:tc></w:tr></w:tbl></w:sdtContent></w:sdt>
<w:sectPr/></w:body></w:document>)";

// Zips the four parts in memory; each test loads its own copy through loadData.
QByteArray templateBytes()
{
    return makeZip({{QStringLiteral("[Content_Types].xml"), contentTypes},
                    {QStringLiteral("_rels/.rels"), packageRels},
                    {QStringLiteral("word/document.xml"), documentXml},
                    {QStringLiteral("word/styles.xml"), styles}});
}

// The XML of the cell that holds `text`.
QByteArray cellXmlHolding(const QByteArray &document, const QByteArray &text)
{
    // Finds the first occurrence of the text, then widens the match to the nearest <w:tc> before
    // it and the next </w:tc> after it. The result starts at the opening tag and stops just before
    // the closing one. Text found inside a nested table yields that inner cell, and absent text
    // yields an empty array.
    const qsizetype at = document.indexOf(text);
    if (at < 0)
        return {};
    const qsizetype begin = document.lastIndexOf("<w:tc>", at);
    const qsizetype end = document.indexOf("</w:tc>", at);
    return document.mid(begin, end - begin);
}

} // namespace

TEST(DocxTemplate, FillsCellsKeepingTheFirstRunsFormatting)
{
    QTemporaryDir dir;
    DocxTemplate document;
    ASSERT_TRUE(document.loadData(templateBytes())) << document.errorString().toStdString();
    EXPECT_EQ(document.tableCount(), 2); // the nested table belongs to its cell
    // Paragraphs are joined with a newline, and the three runs of 单位名称 run together, so the split
    // into runs does not show in the text.
    EXPECT_EQ(document.cellText(1, 1, 2), QStringLiteral("单位名称\n第二段"));
    EXPECT_EQ(document.cellText(2, 1, 1), QStringLiteral("甲"));

    // The three writes cover a plain replacement, a CRLF line break, and a tab followed by the
    // control character \x01. After reloading, the CRLF reads back as \n, the tab is kept and \x01
    // is gone.
    ASSERT_TRUE(document.setCellText(1, 1, 2, QStringLiteral("中共某某县委组织部")));
    ASSERT_TRUE(document.setCellText(2, 1, 2, QStringLiteral("张三\r\n李四")));
    ASSERT_TRUE(document.setCellText(1, 1, 1, QStringLiteral("甲\t乙\x01")));
    const QString path = dir.filePath(QStringLiteral("测评表.docx"));
    ASSERT_TRUE(document.save(path)) << document.errorString().toStdString();
    // Exactly one file in the folder after saving: nothing temporary stays beside the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    DocxTemplate reloaded;
    ASSERT_TRUE(reloaded.load(path)) << reloaded.errorString().toStdString();
    EXPECT_EQ(reloaded.cellText(1, 1, 2), QStringLiteral("中共某某县委组织部"));
    EXPECT_EQ(reloaded.cellText(2, 1, 2), QStringLiteral("张三\n李四"));
    EXPECT_EQ(reloaded.cellText(1, 1, 1), QStringLiteral("甲\t乙"));
    // This cell holds only a nested table and an empty paragraph, yet it reads as empty. So
    // cellText reports the cell's own paragraphs, not the text of tables nested in it.
    EXPECT_EQ(reloaded.cellText(1, 2, 2), QString());

    const QByteArray saved = readFile(path);
    const QByteArray xml = zipEntry(saved, QStringLiteral("word/document.xml"));
    // The filled cell must end up as one paragraph with one run. The cell width of 4000, the
    // centred alignment, and the first run's font, bold and size of 28 all stay. The italic that
    // belonged only to the second run is gone.
    const QByteArray unit = cellXmlHolding(xml, "中共某某县委组织部");
    EXPECT_EQ(unit.count("<w:r>"), 1);
    EXPECT_EQ(unit.count("<w:p>"), 1);
    EXPECT_TRUE(unit.contains("w:w=\"4000\"")); // cell properties stay
    EXPECT_TRUE(unit.contains("<w:jc w:val=\"center\""));
    EXPECT_TRUE(unit.contains("黑体"));
    EXPECT_TRUE(unit.contains("<w:b"));
    EXPECT_TRUE(unit.contains("<w:sz w:val=\"28\""));
    EXPECT_FALSE(unit.contains("<w:i"));
    // 第二段 appears nowhere in the document, so the old second paragraph is deleted, not merely
    // emptied.
    EXPECT_FALSE(xml.contains("第二段"));
    const QByteArray names = cellXmlHolding(xml, "张三");
    // The CRLF text becomes two paragraphs, and each carries the underline of the cell's original
    // first run.
    EXPECT_EQ(names.count("<w:p>"), 2);
    EXPECT_EQ(names.count("<w:u w:val=\"single\""), 2);
    // Text outside the filled cells, in the nested table and the title paragraph, survives the
    // rewrite.
    EXPECT_TRUE(xml.contains("嵌套"));
    EXPECT_TRUE(xml.contains("测评表"));
    EXPECT_EQ(zipEntry(saved, QStringLiteral("word/styles.xml")), styles);
    EXPECT_EQ(zipEntry(saved, QStringLiteral("[Content_Types].xml")), contentTypes);

    // Saving again replaces the file.
    ASSERT_TRUE(reloaded.setCellText(1, 1, 2, QStringLiteral("第二次")));
    ASSERT_TRUE(reloaded.save(path));
    DocxTemplate again;
    ASSERT_TRUE(again.load(path));
    EXPECT_EQ(again.cellText(1, 1, 2), QStringLiteral("第二次"));
    // Still one file after the second save, so saving over an existing target replaces it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// The error names the first coordinate found out of range in Chinese ordinal form; for example,
// row 3 gives 第3行. Table 0 is refused, so numbering starts at 1. Table 2 has only one row, so row
// 2 fails there.
TEST(DocxTemplate, RefusesMissingCellsAndBadTemplates)
{
    DocxTemplate document;
    ASSERT_TRUE(document.loadData(templateBytes()));
    const struct
    {
        int table;
        int row;
        int column;
        const char *message;
    } missing[] = {
        {3, 1, 1, "第3个表格"}, {0, 1, 1, "第0个表格"}, {1, 3, 1, "第3行"}, {1, 1, 3, "第3列"}, {2, 2, 1, "第2行"},
    };
    for (const auto &c : missing) {
        EXPECT_FALSE(document.setCellText(c.table, c.row, c.column, QStringLiteral("x")));
        EXPECT_TRUE(document.errorString().contains(QString::fromUtf8(c.message)))
            << document.errorString().toStdString();
    }
    EXPECT_EQ(document.cellText(1, 1, 2), QStringLiteral("单位名称\n第二段")); // nothing changed

    // Loading fails for bytes that are not a zip, for a zip holding only a workbook part, and for
    // the package cut to its first 300 bytes. A missing file's error names that file. An object
    // whose every load failed refuses both setCellText and saveData.
    DocxTemplate bad;
    EXPECT_FALSE(bad.loadData("not a zip"));
    EXPECT_FALSE(bad.errorString().isEmpty());
    EXPECT_FALSE(bad.loadData(makeZip({{QStringLiteral("xl/workbook.xml"), "<workbook/>"}})));
    EXPECT_FALSE(bad.loadData(templateBytes().left(300)));
    EXPECT_FALSE(bad.load(QStringLiteral("/nonexistent/模板.docx")));
    EXPECT_TRUE(bad.errorString().contains(QStringLiteral("模板.docx")));
    EXPECT_FALSE(bad.setCellText(1, 1, 1, QStringLiteral("x")));
    QByteArray data;
    EXPECT_FALSE(bad.saveData(&data));
}
