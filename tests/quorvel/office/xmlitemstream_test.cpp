#include "core/office/xmlitemstream.h"

#include <QStringList>

#include <pugixml.hpp>

#include <gtest/gtest.h>

namespace {

// A worksheet whose embedded objects are anchored with drawing elements named "row",
// after (and, in the second case, without) rows of its own.
const QByteArray anchoredObjects =
    R"(<oleObjects><mc:AlternateContent xmlns:mc="m"><mc:Choice Requires="x14"><oleObject r:id="rId4"><objectPr><anchor moveWithCells="1"><from><xdr:col>1</xdr:col><xdr:row>1</xdr:row></from><to><xdr:col>4</xdr:col><xdr:row>3</xdr:row></to></anchor></objectPr></oleObject></mc:Choice></mc:AlternateContent></oleObjects></worksheet>)";

struct StreamResult
{
    bool ok = false;
    QStringList rows; // the r attribute of every item, in order
};

// Streams `xml` in chunks of `chunk` bytes and collects the rows found.
StreamResult streamRows(const QByteArray &xml, qsizetype chunk)
{
    StreamResult result;
    XmlItemStream stream("row", [&](const pugi::xml_node &row) {
        result.rows << QString::fromUtf8(row.attribute("r").value());
        return true;
    });
    stream.setContainer("sheetData");
    bool fed = true;
    for (qsizetype at = 0; at < xml.size() && fed; at += chunk)
        fed = stream.feed(xml.constData() + at, std::min(chunk, xml.size() - at));
    result.ok = fed && stream.finish();
    return result;
}

} // namespace

// Rows are taken from the sheet data only, whatever the chunk boundaries; drawing
// anchors named "row" elsewhere in the worksheet are neither rows nor a reason to refuse it.
TEST(XmlItemStream, TakesItemsFromTheContainerOnly)
{
    const QByteArray head =
        R"(<?xml version="1.0"?><worksheet xmlns:xdr="d"><sheetPr filterMode="a>b"/><dimension ref="A1"/>)";
    const struct
    {
        const char *name;
        QByteArray xml;
        QStringList rows;
    } cases[] = {
        {"empty sheet data", head + "<sheetData/><pageMargins/>" + anchoredObjects, {}},
        {"open and closed at once", head + "<sheetData></sheetData>" + anchoredObjects, {}},
        {"rows and anchors",
         head + R"(<sheetData attr="x>y"><row r="1"><c r="A1"><v>1</v></c></row><row r="3"/>)"
             + R"(<row r="4"><c r="A4"><v>2</v></c></row></sheetData>)" + anchoredObjects,
         {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4")}},
        {"prefixed sheet data",
         R"(<x:worksheet xmlns:x="s"><x:sheetData><x:row r="2"/><x:row r="5"><x:c/></x:row></x:sheetData>)"
             + anchoredObjects,
         {QStringLiteral("2"), QStringLiteral("5")}},
    };
    for (const auto &c : cases) {
        for (const qsizetype chunk : {qsizetype(1), qsizetype(7), c.xml.size()}) {
            SCOPED_TRACE(std::string(c.name) + ", chunks of " + std::to_string(chunk));
            const StreamResult result = streamRows(c.xml, chunk);
            EXPECT_TRUE(result.ok);
            EXPECT_EQ(result.rows, c.rows);
        }
    }
}

// Without a container every item of the name counts, as for a shared string table.
TEST(XmlItemStream, WithoutAContainerTakesEveryItem)
{
    QStringList texts;
    XmlItemStream stream("si", "sstItem", [&](const pugi::xml_node &item) {
        texts << QString::fromUtf8(item.child("t").text().get());
        return true;
    });
    const QByteArray xml = "<sst><sstItem><t>a</t></sstItem><sstItem><t>b</t></sstItem></sst>";
    for (char c : xml)
        ASSERT_TRUE(stream.feed(&c, 1));
    EXPECT_TRUE(stream.finish());
    EXPECT_EQ(texts, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}
