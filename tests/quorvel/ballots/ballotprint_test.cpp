/*
 * Builds a minimal Word document in memory and stores it in tb_cpbdoc as the form's print
 * template, then checks what fillPrintTemplate writes and where. The document has a 2 × 4 table
 * and a 5 × 5 table, zipped with makeZip together with the content-types and relationship parts a
 * .docx needs. Each position column holds "table-row-column" counted from 1. The test covers the
 * message when no template exists, the filled cells and the output path, and the message when a
 * position falls outside a table.
 */
#include "ballotfixture.h"
#include "ballots/ballotprint.h"
#include "ballots/ballotsheet.h"
#include "core/office/docxtemplate.h"
#include "database/database.h"
#include "evaluation/cpevent.h"
#include "testzip.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

// Every cell holds the text "x", so a cell that was not filled still reads "x".
QByteArray row(int cells)
{
    QByteArray xml = "<w:tr>";
    for (int c = 0; c < cells; ++c)
        xml += "<w:tc><w:p><w:r><w:t>x</w:t></w:r></w:p></w:tc>";
    return xml + "</w:tr>";
}

// Two tables: a 2 × 4 header table and a 5 × 5 grid.
QByteArray printTemplate()
{
    // An empty paragraph separates the two tables so they stay distinct in the document.
    QByteArray body = "<w:tbl>" + row(4) + row(4) + "</w:tbl><w:p/><w:tbl>";
    for (int r = 0; r < 5; ++r)
        body += row(5);
    body += "</w:tbl>";
    const QByteArray document =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)"
        + body + "<w:sectPr/></w:body></w:document>";
    return makeZip(
        {{u"[Content_Types].xml"_s,
          R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>)"},
         {u"_rels/.rels"_s,
          R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>)"},
         {u"word/document.xml"_s, document}});
}

} // namespace

TEST(BallotPrint, FillsTheStoredCellsOfTheTemplate)
{
    BallotDatabase base(DbEngine::Sqlite, 2, 2, 3);
    Database &db = base.db();
    CpEvent event = *loadEvent(db, base.eventId());
    const BallotSheet sheet = *loadSheet(db, base.sheets().value(0));
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).filePath(u"Temp"_s);

    // No tb_cpbdoc row exists yet, so filling stops with the missing-template message.
    EXPECT_EQ(fillPrintTemplate(db, event, sheet, folder).message, u"没有设置套打模板，无法打印！"_s);

    // The stored name is a path from another computer: only its last part is used.
    db.insert(u"tb_cpbdoc"_s,
              {u"cpbid"_s, u"fName"_s, u"Binfile"_s, u"outSel"_s, u"dwPos"_s, u"tbrPos1"_s, u"tbrPos2"_s, u"tbrPos3"_s,
               u"tbrPos4"_s, u"dxPos"_s, u"xmPos"_s},
              {base.formId(), uR"(C:\模板\..\测评.docx)"_s, printTemplate(), 15, u"1-1-2"_s, u"1-2-1"_s, u"1-2-2"_s,
               u"1-2-3"_s, u"1-2-4"_s, u"2-2-1"_s, u"2-1-2"_s},
              u"id"_s);
    // dw is changed only on the loaded event, so the cell shows the value passed to
    // fillPrintTemplate.
    event.dw = u"一处"_s;
    const Outcome filled = fillPrintTemplate(db, event, sheet, folder);
    ASSERT_TRUE(filled.ok) << filled.message.toStdString();
    // On success the message is the output path: the folder joined with "测评.docx", the last part
    // of the stored name.
    EXPECT_EQ(filled.message, QDir(folder).filePath(u"测评.docx"_s));

    DocxTemplate document;
    ASSERT_TRUE(document.load(filled.message));
    EXPECT_EQ(document.cellText(1, 1, 2), u"一处"_s);
    EXPECT_EQ(document.cellText(1, 2, 1), u"领导"_s);
    EXPECT_EQ(document.cellText(1, 2, 2), u"群众"_s);
    // Layout kind 4 (evaluatees as rows): names and indicators go down the column.
    EXPECT_EQ(document.cellText(2, 2, 1), u"甲1"_s);
    EXPECT_EQ(document.cellText(2, 3, 1), u"甲2"_s);
    // Indicators 1 to 3 fill rows 1 to 3 of column 2, starting at xmPos.
    EXPECT_EQ(document.cellText(2, 1, 2), u"指标1"_s);
    EXPECT_EQ(document.cellText(2, 3, 2), u"指标3"_s);

    // A cell the template does not have.
    db.execute(u"update tb_cpbdoc set xmPos='2-5-5'"_s);
    EXPECT_EQ(fillPrintTemplate(db, event, sheet, folder).message,
              u"操作错误！可能是模版设计或模版填写规则设置不正确."_s);
}
