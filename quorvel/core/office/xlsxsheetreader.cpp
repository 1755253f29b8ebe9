/*
 * Reads the first worksheet of an .xlsx package into SheetCells. The root relationships name the
 * workbook part, and the workbook's relationships name the styles, shared strings and worksheet
 * parts. readStyles turns each cellXfs entry into a format kind, readWorksheet streams the rows of
 * the worksheet, and readSharedStrings then streams the string table and keeps only the entries
 * the cells referenced. The style kinds and the 1904 date flag are member state shared by these
 * steps, so styles must be read before the worksheet and the worksheet before the shared strings.
 */
#include "xlsxsheetreader.h"

#include "sheetcells.h"
#include "xmlitemstream.h"
#include "zipentryreader.h"

#include <QHash>
#include <QStringList>

#include <pugixml.hpp>

#include <charconv>
#include <cstring>

namespace {

// Strips a namespace prefix, so "x:row" gives "row" and a name without a colon is returned as it
// is. Every element lookup here therefore matches whatever prefix the file binds to its namespace.
const char *localName(const char *name)
{
    const char *colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

bool isNamed(const pugi::xml_node &node, const char *name)
{
    return node.type() == pugi::node_element && std::strcmp(localName(node.name()), name) == 0;
}

// The first element child with that local name, or a null node; pugixml treats a null node as
// empty, so chained lookups on missing elements give empty text.
pugi::xml_node childNamed(const pugi::xml_node &parent, const char *name)
{
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (isNamed(child, name))
            return child;
    }
    return {};
}

// An attribute by local name, so "r:id" and "id" in another prefix both match.
pugi::xml_attribute attributeNamed(const pugi::xml_node &node, const char *name)
{
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        if (std::strcmp(localName(attribute.name()), name) == 0)
            return attribute;
    }
    return {};
}

// parse_ws_pcdata_single keeps whitespace-only text when it is an element's only child, so a <t>
// holding only spaces keeps them.
bool parseDocument(const QByteArray &data, pugi::xml_document *document)
{
    return document->load_buffer(data.constData(), static_cast<size_t>(data.size()),
                                 pugi::parse_default | pugi::parse_ws_pcdata_single);
}

// Package part names: relative targets resolve against the source part's folder.
QString resolvePartName(const QString &folder, const QString &target)
{
    // A target starting with "/" is taken from the package root. "." segments are dropped and ".."
    // removes the previous segment, never going above the root. With folder "xl/", the target
    // "../docProps/app.xml" gives "docProps/app.xml" and "worksheets/sheet1.xml" gives
    // "xl/worksheets/sheet1.xml".
    QString path = target.startsWith(QLatin1Char('/')) ? target.mid(1) : folder + target;
    QStringList resolved;
    const QStringList segments = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &segment : segments) {
        if (segment == u"..") {
            if (!resolved.isEmpty())
                resolved.removeLast();
        } else if (segment != u".") {
            resolved.append(segment);
        }
    }
    return resolved.join(QLatin1Char('/'));
}

// The folder with its trailing slash, so "xl/workbook.xml" gives "xl/"; a name without a slash
// gives an empty folder.
QString folderOf(const QString &partName)
{
    const qsizetype slash = partName.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : partName.left(slash + 1);
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". With no slash, lastIndexOf returns -1 and
// the result is "_rels/" followed by the whole name.
QString relationshipsPartOf(const QString &partName)
{
    const qsizetype slash = partName.lastIndexOf(QLatin1Char('/'));
    return partName.left(slash + 1) + QStringLiteral("_rels/") + partName.mid(slash + 1) + QStringLiteral(".rels");
}

struct Relationship
{
    QString type;
    QString target;
};

// Strings in the workbook escape characters that XML cannot carry as _xHHHH_.
QString decodeEscapes(QString text)
{
    // An escape needs 7 characters from `at`: "_x", four hex digits and "_". For example,
    // "a_x0041_b" becomes "aAb". After a replacement the search resumes one past the new
    // character, so that character is not rescanned; a "_x" without a valid escape is passed over.
    qsizetype at = text.indexOf(u"_x");
    while (at >= 0 && at + 7 <= text.size()) {
        bool ok = false;
        const uint code = text.mid(at + 2, 4).toUInt(&ok, 16);
        if (ok && text.at(at + 6) == u'_') {
            text.replace(at, 7, QChar(static_cast<char16_t>(code)));
            at = text.indexOf(u"_x", at + 1);
        } else {
            at = text.indexOf(u"_x", at + 2);
        }
    }
    return text;
}

// Decodes UTF-8 and skips the escape scan when no "_x" occurs.
QString xstring(const char *utf8)
{
    QString text = QString::fromUtf8(utf8);
    return text.contains(u"_x") ? decodeEscapes(text) : text;
}

// Text of a string item (<si> or <is>): its own <t> and those of its rich-text
// runs, leaving out phonetic guides (<rPh>).
QString itemText(const pugi::xml_node &item)
{
    // The texts are joined as UTF-8 before decoding, so escapes are resolved once over the whole
    // text. A run contributes only its first <t>.
    QByteArray utf8;
    for (pugi::xml_node child = item.first_child(); child; child = child.next_sibling()) {
        if (isNamed(child, "t")) {
            utf8 += child.text().get();
        } else if (isNamed(child, "r")) {
            utf8 += childNamed(child, "t").text().get();
        }
    }
    return xstring(utf8.constData());
}

// "BC12" -> column 55; 0 when the reference has no letters.
int columnOfReference(const char *reference)
{
    // Letters count in base 26 with A as 1, so "BC" is 2 * 26 + 3 = 55. Reading stops at the first
    // non-letter. A value above 16384 returns 0, which also keeps a long run of letters from
    // overflowing; readWorksheet then treats the column as missing.
    int column = 0;
    for (const char *p = reference; *p; ++p) {
        const char c = *p;
        if (c >= 'A' && c <= 'Z')
            column = column * 26 + (c - 'A' + 1);
        else if (c >= 'a' && c <= 'z')
            column = column * 26 + (c - 'a' + 1);
        else
            break;
        if (column > 16384)
            return 0;
    }
    return column;
}

// Skips the column letters and parses the digits after them, so "BC12" gives 12. A reference with
// no digits, or one whose number does not fit an int, gives 0, which readWorksheet reads as no
// row. Digits followed by other characters still give their leading number.
int rowOfReference(const char *reference)
{
    const char *p = reference;
    while ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z'))
        ++p;
    int row = 0;
    const char *end = p + std::strlen(p);
    const auto result = std::from_chars(p, end, row);
    return result.ec == std::errc() ? row : 0;
}

// Spaces around the number are ignored and one leading "+" is allowed, since std::from_chars does
// not accept it. The rest must parse completely, so "12 kg" and an empty value are not numbers.
bool parseDouble(const char *text, double *value)
{
    while (*text == ' ')
        ++text;
    const char *end = text + std::strlen(text);
    while (end > text && end[-1] == ' ')
        --end;
    if (text == end)
        return false;
    if (*text == '+')
        ++text;
    const auto result = std::from_chars(text, end, *value);
    return result.ec == std::errc() && result.ptr == end;
}

// An ISO 8601 date ("2024-03-05" or "2024-03-05T10:20:00Z") in the shown form.
QString isoDateText(const char *text)
{
    // Each "T" becomes a space. A fractional part after position 10 is cut together with anything
    // after it, such as a trailing "Z", and a remaining final "Z" is dropped. A time of exactly
    // midnight is removed so that only the date is left.
    QString value = QString::fromUtf8(text).trimmed();
    value.replace(QLatin1Char('T'), QLatin1Char(' '));
    const qsizetype fraction = value.indexOf(QLatin1Char('.'));
    if (fraction > 10)
        value.truncate(fraction);
    if (value.endsWith(QLatin1Char('Z')))
        value.chop(1);
    if (value.endsWith(u" 00:00:00"))
        value.chop(9);
    return value;
}

// Why streaming `part` stopped: its XML or the archive.
QString streamFailure(const XmlItemStream &stream, const ZipEntryReader &zip, const QString &part)
{
    // Prefers the XML error, naming the part; otherwise returns the archive's own message.
    if (stream.malformed())
        return QStringLiteral("%1 is not well-formed").arg(part);
    return zip.errorString();
}

} // namespace

// Stores the kind and message; always returns false so callers can return it directly.
bool XlsxSheetReader::fail(Failure failure, const QString &message)
{
    m_failure = failure;
    m_error = message;
    return false;
}

bool XlsxSheetReader::read(const QString &path, SheetCells *cells)
{
    ZipEntryReader zip;
    if (!zip.open(path))
        return fail(Failure::Corrupt, zip.errorString());
    return readPackage(zip, cells);
}

bool XlsxSheetReader::readData(const QByteArray &data, SheetCells *cells)
{
    ZipEntryReader zip;
    if (!zip.openData(data))
        return fail(Failure::Corrupt, zip.errorString());
    return readPackage(zip, cells);
}

// Resets all state left by an earlier read, including the style kinds and the date flag, so one
// reader can serve several files. Shared strings are read only when the worksheet referenced any.
bool XlsxSheetReader::readPackage(ZipEntryReader &zip, SheetCells *cells)
{
    m_failure = Failure::None;
    m_error.clear();
    m_styleKinds.clear();
    m_date1904 = false;
    Parts parts;
    if (!findParts(zip, &parts))
        return false;
    if (!parts.styles.isEmpty() && !readStyles(zip, parts.styles))
        return false;
    // The worksheet first, so that only the shared strings its kept cells use are kept.
    if (!readWorksheet(zip, parts.worksheet, cells))
        return false;
    if (!parts.sharedStrings.isEmpty() && !cells->neededSharedStrings().empty()
        && !readSharedStrings(zip, parts.sharedStrings, cells))
        return false;
    cells->finish();
    return true;
}

bool XlsxSheetReader::findParts(ZipEntryReader &zip, Parts *parts)
{
    // The name used when the root relationships are missing or unparsable, or name no office
    // document.
    QString workbookName = QStringLiteral("xl/workbook.xml");
    QByteArray data;
    pugi::xml_document document;
    if (zip.readEntry(QStringLiteral("_rels/.rels"), &data) && parseDocument(data, &document)) {
        for (pugi::xml_node rel : childNamed(document, "Relationships").children()) {
            const QString type = QString::fromUtf8(rel.attribute("Type").value());
            if (type.endsWith(u"/officeDocument")) {
                workbookName = resolvePartName(QString(), QString::fromUtf8(rel.attribute("Target").value()));
                break;
            }
        }
    }
    if (!zip.contains(workbookName))
        return fail(Failure::NotSpreadsheet, QStringLiteral("the package holds no workbook"));
    if (!zip.readEntry(workbookName, &data))
        return fail(Failure::Corrupt, zip.errorString());
    if (!parseDocument(data, &document))
        return fail(Failure::Corrupt, QStringLiteral("the workbook part is not well-formed"));
    const pugi::xml_node workbook = childNamed(document, "workbook");
    if (!workbook)
        return fail(Failure::NotSpreadsheet, QStringLiteral("the package holds no workbook"));
    // "1" or "true" selects the 1904 date system; an absent attribute reads as false.
    const QString date1904 = QString::fromUtf8(childNamed(workbook, "workbookPr").attribute("date1904").value());
    m_date1904 = date1904 == u"1" || date1904 == u"true";

    QHash<QString, Relationship> relationships;
    const QString folder = folderOf(workbookName);
    pugi::xml_document relationshipsDocument; // `workbook` still points into `document`
    if (zip.readEntry(relationshipsPartOf(workbookName), &data) && parseDocument(data, &relationshipsDocument)) {
        for (pugi::xml_node rel : childNamed(relationshipsDocument, "Relationships").children()) {
            const QString target = QString::fromUtf8(rel.attribute("Target").value());
            // Relationships with TargetMode "External" are skipped and never become parts.
            if (QString::fromUtf8(rel.attribute("TargetMode").value()) == u"External")
                continue;
            relationships.insert(QString::fromUtf8(rel.attribute("Id").value()),
                                 {QString::fromUtf8(rel.attribute("Type").value()), resolvePartName(folder, target)});
        }
    }
    // Only the workbook's relationships are searched for the shared strings and styles parts,
    // matched by the end of their type.
    for (const Relationship &rel : std::as_const(relationships)) {
        if (rel.type.endsWith(u"/sharedStrings"))
            parts->sharedStrings = rel.target;
        else if (rel.type.endsWith(u"/styles"))
            parts->styles = rel.target;
    }
    // The first worksheet in tab order; chart sheets are not worksheets.
    for (pugi::xml_node sheet : childNamed(workbook, "sheets").children()) {
        if (!isNamed(sheet, "sheet"))
            continue;
        // The sheet's relationship id is read by local name, so any prefix on it matches. A sheet
        // whose relationship is missing or not a worksheet, or whose part is absent, is passed
        // over for the next one.
        const auto rel = relationships.constFind(QString::fromUtf8(attributeNamed(sheet, "id").value()));
        if (rel != relationships.constEnd() && rel->type.endsWith(u"/worksheet") && zip.contains(rel->target)) {
            parts->worksheet = rel->target;
            break;
        }
    }
    if (parts->worksheet.isEmpty())
        return fail(Failure::NotSpreadsheet, QStringLiteral("the workbook has no worksheet"));
    // A named but absent shared strings or styles part is dropped instead of failing, and the
    // worksheet is still read.
    if (!parts->sharedStrings.isEmpty() && !zip.contains(parts->sharedStrings))
        parts->sharedStrings.clear();
    if (!parts->styles.isEmpty() && !zip.contains(parts->styles))
        parts->styles.clear();
    return true;
}

// A numFmt entry overrides the built-in kind of its id. Every <xf> in cellXfs adds one entry, so a
// cell's "s" attribute indexes m_styleKinds by position. A missing styleSheet or cellXfs leaves
// the list empty and still succeeds.
bool XlsxSheetReader::readStyles(ZipEntryReader &zip, const QString &name)
{
    QByteArray data;
    pugi::xml_document document;
    if (!zip.readEntry(name, &data))
        return fail(Failure::Corrupt, zip.errorString());
    if (!parseDocument(data, &document))
        return fail(Failure::Corrupt, QStringLiteral("the styles part is not well-formed"));
    const pugi::xml_node styleSheet = childNamed(document, "styleSheet");
    QHash<int, CellValueFormat::Kind> customKinds;
    for (pugi::xml_node format : childNamed(styleSheet, "numFmts").children()) {
        if (isNamed(format, "numFmt")) {
            customKinds.insert(format.attribute("numFmtId").as_int(),
                               CellValueFormat::codeKind(QString::fromUtf8(format.attribute("formatCode").value())));
        }
    }
    for (pugi::xml_node xf : childNamed(styleSheet, "cellXfs").children()) {
        if (!isNamed(xf, "xf"))
            continue;
        const int id = xf.attribute("numFmtId").as_int();
        const auto custom = customKinds.constFind(id);
        m_styleKinds.push_back(custom != customKinds.constEnd() ? *custom : CellValueFormat::builtinKind(id));
    }
    return true;
}

// Call it only with a non-empty needed list, as readPackage does, because the first item
// dereferences `next`. `needed` is walked in step with the item index, so it must be in ascending
// order. The callback returns false once the last needed index is stored, which stops the stream
// early; that case succeeds whatever the stream reports.
bool XlsxSheetReader::readSharedStrings(ZipEntryReader &zip, const QString &name, SheetCells *cells)
{
    const std::vector<std::uint32_t> &needed = cells->neededSharedStrings();
    auto next = needed.begin();
    std::uint32_t index = 0;
    // Files of a pre-release version of the format call the items <sstItem>.
    XmlItemStream stream("si", "sstItem", [&](const pugi::xml_node &item) {
        if (*next == index) {
            cells->setSharedString(index, itemText(item));
            ++next;
        }
        ++index;
        return next != needed.end(); // the rest of the table is not needed
    });
    const bool streamed =
        zip.streamEntry(name, [&stream](const char *data, qint64 size) { return stream.feed(data, size); });
    if (next == needed.end())
        return true;
    // Only a table that ended before every needed string was found is an error; an oversized item
    // is reported as TooLarge.
    if (!streamed || !stream.finish()) {
        if (stream.itemTooLarge())
            return fail(Failure::TooLarge, QStringLiteral("a shared string is too large"));
        return fail(Failure::Corrupt, streamFailure(stream, zip, QStringLiteral("the shared string table")));
    }
    return true;
}

bool XlsxSheetReader::readWorksheet(ZipEntryReader &zip, const QString &name, SheetCells *cells)
{
    int previousRow = 0;
    // A row without "r" follows the previous row. A cell without a usable column letter follows
    // the previous cell in its row, and its row comes from its own reference when that has a
    // positive number, else from the row. In <row r="5">, cells with r "C5", none and "E7" land at
    // (5,3), (5,4) and (7,5).
    XmlItemStream stream("row", [&](const pugi::xml_node &row) {
        const pugi::xml_attribute rowAttribute = row.attribute("r");
        const int rowNumber = rowAttribute ? rowAttribute.as_int() : previousRow + 1;
        previousRow = rowNumber;
        int previousColumn = 0;
        for (pugi::xml_node cell = row.first_child(); cell; cell = cell.next_sibling()) {
            if (!isNamed(cell, "c"))
                continue;
            const char *reference = cell.attribute("r").value();
            int column = *reference ? columnOfReference(reference) : previousColumn + 1;
            if (column <= 0)
                column = previousColumn + 1;
            previousColumn = column;
            const int cellRow = *reference && rowOfReference(reference) > 0 ? rowOfReference(reference) : rowNumber;
            const char *type = cell.attribute("t").value();
            const char *value = childNamed(cell, "v").text().get();

            if (std::strcmp(type, "s") == 0) {
                // A reference that is not a number or names no entry reads as an empty cell.
                std::uint32_t index = 0;
                const auto result = std::from_chars(value, value + std::strlen(value), index);
                if (*value && result.ec == std::errc())
                    cells->addSharedReference(cellRow, column, index);
            } else if (std::strcmp(type, "inlineStr") == 0) {
                cells->addText(cellRow, column, itemText(childNamed(cell, "is")));
            } else if (std::strcmp(type, "str") == 0 || std::strcmp(type, "e") == 0) {
                cells->addText(cellRow, column, xstring(value));
            } else if (std::strcmp(type, "b") == 0) {
                // An empty boolean adds no cell; "0" is FALSE and any other value TRUE.
                if (*value)
                    cells->addText(cellRow, column, std::strcmp(value, "0") == 0 ? u"FALSE" : u"TRUE");
            } else if (std::strcmp(type, "d") == 0) {
                cells->addText(cellRow, column, isoDateText(value));
            } else {
                // Cells with no type, or with "n", are numbers. A value that does not parse as one
                // is kept as its text, so a cell without <v> adds an empty text.
                double number = 0;
                if (!parseDouble(value, &number)) {
                    cells->addText(cellRow, column, QString::fromUtf8(value));
                    continue;
                }
                // A missing "s" reads as 0, the first cellXfs entry; an index past the list shows
                // as a plain number.
                const unsigned style = cell.attribute("s").as_uint();
                const CellValueFormat::Kind kind =
                    style < m_styleKinds.size() ? m_styleKinds[style] : CellValueFormat::Kind::Number;
                cells->addText(cellRow, column,
                               kind == CellValueFormat::Kind::Number
                                   ? CellValueFormat::number(number)
                                   : CellValueFormat::serialDate(number, kind, m_date1904));
            }
        }
        return true;
    });
    // Rows are those of <sheetData>: drawing anchors of embedded objects have rows of their own.
    stream.setContainer("sheetData");
    // The entry is fed to the stream in chunks through the callback, and each <row> is handed to
    // the lambda as it is parsed, so the whole worksheet is never held as one document.
    const bool streamed =
        zip.streamEntry(name, [&stream](const char *data, qint64 size) { return stream.feed(data, size); });
    // A row that the stream finds too large is reported as TooLarge; any other stop is reported as
    // malformed XML or as the archive's error.
    if (!streamed || !stream.finish()) {
        if (stream.itemTooLarge())
            return fail(Failure::TooLarge, QStringLiteral("a row of the worksheet is too large"));
        return fail(Failure::Corrupt, streamFailure(stream, zip, QStringLiteral("the worksheet")));
    }
    return true;
}
