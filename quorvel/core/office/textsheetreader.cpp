/*
 * Reads a sheet stored as text: the first table of an HTML page or XML workbook, or tab-, comma-
 * or semicolon-delimited lines. read() decodes the bytes with decode() and rejects content with
 * control or undecodable characters. It then picks readMarkup or readDelimited by whether the
 * trimmed head starts with '<', and calls finish() on the cells last. readMarkup is one forward
 * scan over tags that tracks table depth, a 0-based row and column, and the columns still covered
 * by row spans. Each finished cell goes to SheetCells::addText with 1-based coordinates.
 */
#include "textsheetreader.h"

#include "cellvalueformat.h"
#include "sheetcells.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <map>
#include <optional>

namespace {

const QChar lineBreakMark(0x2028); // a <br> in a cell, kept apart from the whitespace that collapses

// The decoder is taken by value, so each attempt starts with fresh state. The result is false when
// the codec is unavailable or any byte fails to decode. *text may still be written then, but
// callers move on to the next decoder.
bool decodeStrictly(QStringDecoder decoder, const QByteArray &data, QString *text)
{
    if (!decoder.isValid())
        return false;
    *text = decoder.decode(data);
    return !decoder.hasError();
}

// The charset an HTML or XML head declares, in lower case; empty when none.
QString declaredCharset(const QByteArray &data)
{
    // Only the first 4096 bytes are searched, read as Latin-1 so every byte maps to one character
    // whatever the real encoding. For example, charset="GB2312" yields "gb2312" and
    // encoding='UTF-8' yields "utf-8".
    static const QRegularExpression pattern(QStringLiteral(R"((?:charset|encoding)\s*=\s*["']?([A-Za-z0-9_.:-]+))"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(data.left(4096)));
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

bool isControl(QChar c)
{
    // Flags C0 characters other than tab, LF, CR, FF, VT and 0x1A. read() treats any of them as a
    // sign of binary content.
    return c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r' && c != u'\f' && c != u'\v' && c != u'\x1a';
}

// Replaces entities with their characters. A numeric reference such as "&#65;" or "&#x41;" is read
// in decimal or hex. A name from the fixed table is matched in any case. Anything else starting
// with '&' is copied unchanged.
QString decodeEntities(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'&') {
            out.append(c);
            continue;
        }
        const qsizetype semicolon = text.indexOf(u';', i + 1);
        // The limit means a name of more than 11 characters between '&' and ';' is not an entity,
        // so a stray '&' in text cannot swallow a long stretch up to some later ';'.
        if (semicolon < 0 || semicolon - i > 12) {
            out.append(c);
            continue;
        }
        const QStringView name = text.sliced(i + 1, semicolon - i - 1);
        char32_t code = 0;
        if (name.startsWith(u'#')) {
            bool ok = false;
            const uint value = name.startsWith(u"#x", Qt::CaseInsensitive) ? name.sliced(2).toUInt(&ok, 16)
                                                                           : name.sliced(1).toUInt(&ok, 10);
            // A number that fails to parse, is zero or lies beyond 0x10FFFF gives 0, which below
            // leaves the '&' as literal text.
            code = ok && value > 0 && value <= 0x10FFFF ? value : 0;
        } else {
            static const std::map<QString, char32_t> named = {
                {QStringLiteral("amp"), U'&'},      {QStringLiteral("lt"), U'<'},
                {QStringLiteral("gt"), U'>'},       {QStringLiteral("quot"), U'"'},
                {QStringLiteral("apos"), U'\''},    {QStringLiteral("nbsp"), U' '},
                {QStringLiteral("middot"), 0xB7},   {QStringLiteral("times"), 0xD7},
                {QStringLiteral("mdash"), 0x2014},  {QStringLiteral("ndash"), 0x2013},
                {QStringLiteral("ldquo"), 0x201C},  {QStringLiteral("rdquo"), 0x201D},
                {QStringLiteral("lsquo"), 0x2018},  {QStringLiteral("rsquo"), 0x2019},
                {QStringLiteral("hellip"), 0x2026}, {QStringLiteral("yen"), 0xA5},
                {QStringLiteral("copy"), 0xA9},     {QStringLiteral("reg"), 0xAE},
            };
            const auto it = named.find(name.toString().toLower());
            code = it != named.end() ? it->second : 0;
        }
        if (!code) {
            out.append(c);
            continue;
        }
        out.append(QString::fromUcs4(&code, 1));
        // Continues after the ';', since the loop's increment moves past it.
        i = semicolon;
    }
    return out;
}

// Cell text of an HTML table: whitespace runs read as one space, <br> as a line break.
QString htmlCellText(QStringView raw)
{
    const QString decoded = decodeEntities(raw);
    QString out;
    out.reserve(decoded.size());
    bool space = false;
    // A space is written only between two visible characters and never next to a break, so leading
    // and trailing whitespace vanish. Example: a decoded "  a \n b", break mark, "c " becomes "a
    // b\nc".
    for (const QChar c : decoded) {
        if (c.isSpace() && c != lineBreakMark) {
            space = true;
            continue;
        }
        if (space && !out.isEmpty() && c != lineBreakMark && out.back() != lineBreakMark)
            out.append(u' ');
        space = false;
        out.append(c == lineBreakMark ? QChar(u'\n') : c);
    }
    return out;
}

// An XML workbook's DateTime value ("2024-03-05T00:00:00.000") as dates are shown.
QString xmlDateText(QString value)
{
    // "2024-03-05T13:30:00.000" becomes "2024-03-05 13:30:00". A midnight time such as
    // "…T00:00:00.000" is cut to "2024-03-05". The '.' is searched from index 10 so it is looked
    // for only after the date.
    value = value.trimmed();
    value.replace(u'T', u' ');
    const qsizetype fraction = value.indexOf(u'.', 10);
    if (fraction > 0)
        value.truncate(fraction);
    if (value.endsWith(u" 00:00:00"))
        value.chop(9);
    return value;
}

// The value of attribute `name` (any prefix, any case) in a tag's attribute text.
std::optional<QStringView> attributeValue(QStringView attributes, QStringView name)
{
    for (qsizetype at = attributes.indexOf(name, 0, Qt::CaseInsensitive); at >= 0;
         at = attributes.indexOf(name, at + 1, Qt::CaseInsensitive)) {
        // The name counts only at the start, after whitespace, or after ':', so "ss:Index" matches
        // "Index". A longer name such as "Indexed" fails the '=' check that follows.
        const bool startsName = at == 0 || attributes.at(at - 1).isSpace() || attributes.at(at - 1) == u':';
        qsizetype i = at + name.size();
        while (i < attributes.size() && attributes.at(i).isSpace())
            ++i;
        if (!startsName || i >= attributes.size() || attributes.at(i) != u'=')
            continue;
        ++i;
        while (i < attributes.size() && attributes.at(i).isSpace())
            ++i;
        if (i < attributes.size() && (attributes.at(i) == u'"' || attributes.at(i) == u'\'')) {
            const QChar quote = attributes.at(i);
            const qsizetype end = attributes.indexOf(quote, i + 1);
            // A quoted value runs to the matching quote, or to the end when that quote is missing.
            // An unquoted value stops at whitespace or '/'.
            return attributes.sliced(i + 1, (end < 0 ? attributes.size() : end) - i - 1);
        }
        qsizetype end = i;
        while (end < attributes.size() && !attributes.at(end).isSpace() && attributes.at(end) != u'/')
            ++end;
        return attributes.sliced(i, end - i);
    }
    return std::nullopt;
}

int attributeInt(QStringView attributes, QStringView name, int fallback)
{
    const std::optional<QStringView> value = attributeValue(attributes, name);
    bool ok = false;
    const int number = value ? value->trimmed().toInt(&ok) : 0;
    // A missing attribute or one that is not an integer gives `fallback`.
    return ok ? number : fallback;
}

} // namespace

QString TextSheetReader::decode(const QByteArray &data)
{
    // A leading byte-order mark picks the decoder and is dropped from the text.
    if (data.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(data.sliced(3));
    if (data.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(data.sliced(2));
    if (data.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(data.sliced(2));
    QString text;
    const QString charset = declaredCharset(data);
    // A declared gb* charset is tried first, because GB18030 bytes can sometimes also be valid
    // UTF-8.
    if (charset.startsWith(u"gb") && decodeStrictly(QStringDecoder("GB18030"), data, &text))
        return text;
    if (decodeStrictly(QStringDecoder(QStringDecoder::Utf8), data, &text))
        return text;
    if (decodeStrictly(QStringDecoder("GB18030"), data, &text))
        return text;
    // The last resort is lossy. Bytes that fail become replacement characters, which read() then
    // rejects as not text.
    return QString::fromUtf8(data);
}

bool TextSheetReader::read(const QByteArray &data, SheetCells *cells)
{
    m_error.clear();
    const QString text = decode(data);
    // Binary content is no text table: a stray control character or an undecodable byte.
    if (text.trimmed().isEmpty() || text.contains(QChar::ReplacementCharacter)
        || std::any_of(text.cbegin(), text.cend(), isControl)) {
        m_error = QStringLiteral("the file is not text");
        return false;
    }
    // Only the first 4096 characters decide between markup and delimited text, and whether the
    // markup is an XML workbook.
    const QStringView head = QStringView(text).left(4096).trimmed();
    const bool markup = head.startsWith(u'<');
    const bool xmlWorkbook = markup && head.contains(u"urn:schemas-microsoft-com:office:spreadsheet");
    // Markup with no "<table" anywhere is rejected. The XML workbook's <Table> passes too, since
    // the search ignores case.
    if (markup && !xmlWorkbook && !text.contains(u"<table", Qt::CaseInsensitive)) {
        m_error = QStringLiteral("the page holds no table");
        return false;
    }
    if (markup)
        readMarkup(text, xmlWorkbook, cells);
    else
        readDelimited(text, cells);
    // Required once after the last addText so that later lookups work.
    cells->finish();
    return true;
}

void TextSheetReader::readMarkup(const QString &text, bool xmlWorkbook, SheetCells *cells)
{
    const QString tableTag = QStringLiteral("table");
    const QString rowTag = xmlWorkbook ? QStringLiteral("row") : QStringLiteral("tr");
    int tableDepth = 0;
    bool tableSeen = false;
    int row = -1;
    int column = 0;
    bool inCell = false;
    int cellColumn = 0;
    int colSpan = 1;
    int rowSpan = 1;
    QString cellText;
    QString dataType;                // of an XML workbook's <Data>
    int skipDepth = 0;               // inside an XML workbook's cell comment
    // Entries are never erased. A cell skips a column only while the entry's last covered row is
    // at or past the current row.
    std::map<int, int> coveredUntil; // column -> last row a cell spanning down covers

    const auto closeCell = [&] {
        if (!inCell)
            return;
        inCell = false;
        // HTML text has its whitespace collapsed. XML workbook text keeps it, with only entities
        // decoded.
        QString value = xmlWorkbook ? decodeEntities(cellText) : htmlCellText(cellText);
        if (xmlWorkbook && dataType.compare(u"DateTime", Qt::CaseInsensitive) == 0)
            value = xmlDateText(value);
        else if (xmlWorkbook && dataType.compare(u"Boolean", Qt::CaseInsensitive) == 0)
            value = value.trimmed() == u"0" ? QStringLiteral("FALSE") : QStringLiteral("TRUE");
        // A row below 0 here means no row or cell tag has set it yet. The cell is dropped, but its
        // column still advances.
        if (row >= 0)
            cells->addText(row + 1, cellColumn + 1, value);
        // With rowspan 2 at column 0 of row 0, coveredUntil[0] becomes 1. The first cell of row 1
        // then moves to column 1.
        for (int c = cellColumn; rowSpan > 1 && c < cellColumn + colSpan; ++c)
            coveredUntil[c] = row + rowSpan - 1;
        column = cellColumn + colSpan;
        cellText.clear();
        dataType.clear();
    };

    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        const qsizetype lt = text.indexOf(u'<', i);
        const qsizetype textEnd = lt < 0 ? size : lt;
        // Text between tags is collected only inside a cell and outside an XML workbook comment.
        if (inCell && skipDepth == 0 && textEnd > i)
            cellText.append(QStringView(text).sliced(i, textEnd - i));
        if (lt < 0)
            break;
        const QStringView rest = QStringView(text).sliced(lt);
        if (rest.startsWith(u"<!--")) {
            const qsizetype end = text.indexOf(u"-->", lt + 4);
            i = end < 0 ? size : end + 3;
            continue;
        }
        if (rest.startsWith(u"<![CDATA[")) {
            const qsizetype end = text.indexOf(u"]]>", lt + 9);
            if (inCell && skipDepth == 0)
                cellText.append(QStringView(text).sliced(lt + 9, (end < 0 ? size : end) - lt - 9));
            i = end < 0 ? size : end + 3;
            continue;
        }
        // The tag's end, skipping quoted attribute values.
        qsizetype end = lt + 1;
        QChar quote;
        // Quotes are tracked so that a '>' inside an attribute value does not end the tag. A tag
        // with no closing '>' runs to the end, and i then passes size, which stops the scan.
        while (end < size && (text.at(end) != u'>' || !quote.isNull())) {
            const QChar c = text.at(end);
            if (!quote.isNull() && c == quote)
                quote = QChar();
            else if (quote.isNull() && (c == u'"' || c == u'\''))
                quote = c;
            ++end;
        }
        const QStringView tag = QStringView(text).sliced(lt + 1, std::min(end, size) - lt - 1);
        i = end + 1;
        if (tag.startsWith(u'!') || tag.startsWith(u'?'))
            continue;
        const bool closing = tag.startsWith(u'/');
        qsizetype nameEnd = closing ? 1 : 0;
        while (nameEnd < tag.size() && !tag.at(nameEnd).isSpace() && tag.at(nameEnd) != u'/')
            ++nameEnd;
        // The name is lowercased and any namespace prefix is dropped, so "ss:Cell" and "CELL" both
        // become "cell".
        QString name = tag.sliced(closing ? 1 : 0, nameEnd - (closing ? 1 : 0)).toString().toLower();
        if (const qsizetype colon = name.indexOf(u':'); colon >= 0)
            name = name.mid(colon + 1);
        const QStringView attributes = tag.sliced(nameEnd);
        const bool selfClosing = tag.endsWith(u'/');

        if (!xmlWorkbook && !closing && (name == u"script" || name == u"style")) {
            // The content of script and style elements is skipped unread. Scanning resumes at the
            // closing tag, which is then handled as an ordinary tag.
            const qsizetype close = text.indexOf(QStringLiteral("</") + name, i, Qt::CaseInsensitive);
            i = close < 0 ? size : close;
            continue;
        }
        if (name == tableTag) {
            if (closing) {
                // Only a nested table's close decrements without ending. When the outermost first
                // table closes, its open cell is flushed and scanning stops.
                if (tableDepth > 0 && --tableDepth == 0) {
                    closeCell();
                    break; // the first table only
                }
            } else if (!selfClosing) {
                ++tableDepth;
                tableSeen = true;
            }
            continue;
        }
        // Rows and cells of nested tables, and anything outside a table, are ignored.
        if (tableDepth != 1 || !tableSeen)
            continue;
        if (xmlWorkbook && name == u"comment") {
            if (!selfClosing)
                skipDepth += closing ? -1 : 1;
            skipDepth = std::max(skipDepth, 0);
            continue;
        }
        if (skipDepth > 0)
            continue;
        if (name == rowTag) {
            if (closing) {
                closeCell();
                continue;
            }
            closeCell();
            // An XML workbook's Index attribute is 1-based and may skip rows. Without it, the
            // fallback row+2 becomes row+1 after the -1, so row -1 moves to row 0.
            row = xmlWorkbook ? attributeInt(attributes, u"Index", row + 2) - 1 : row + 1;
            column = 0;
            if (selfClosing)
                continue;
        } else if (name == u"td" || name == u"th" || name == u"cell") {
            closeCell();
            if (closing)
                continue;
            if (row < 0)
                row = 0; // cells before any row tag
            // Index works the same way for columns. Without it the cell goes at the current
            // column, then moves right past any column still covered from above.
            cellColumn = xmlWorkbook ? attributeInt(attributes, u"Index", column + 1) - 1 : column;
            for (auto covered = coveredUntil.find(cellColumn); covered != coveredUntil.end() && covered->second >= row;
                 covered = coveredUntil.find(cellColumn))
                ++cellColumn;
            colSpan =
                xmlWorkbook ? attributeInt(attributes, u"MergeAcross", 0) + 1 : attributeInt(attributes, u"colspan", 1);
            rowSpan =
                xmlWorkbook ? attributeInt(attributes, u"MergeDown", 0) + 1 : attributeInt(attributes, u"rowspan", 1);
            // Spans are bounded so that a hostile page cannot make the bookkeeping of covered cells slow.
            colSpan = std::clamp(colSpan, 1, 256);
            rowSpan = std::clamp(rowSpan, 1, 65536);
            inCell = true;
            // A self-closing cell is empty but still advances the column and records its spans.
            if (selfClosing)
                closeCell();
        } else if (inCell && !xmlWorkbook && name == u"br") {
            cellText.append(lineBreakMark);
        } else if (inCell && xmlWorkbook && name == u"data" && !closing) {
            // The Data type is kept until closeCell, which uses it to format DateTime and Boolean
            // values.
            dataType = attributeValue(attributes, u"Type").value_or(QStringView()).toString();
        }
    }
    closeCell();
}

void TextSheetReader::readDelimited(const QString &text, SheetCells *cells)
{
    // The separator is the one the first line uses most: tab, comma or semicolon.
    const QStringView firstLine = QStringView(text).left(text.indexOf(u'\n') < 0 ? text.size() : text.indexOf(u'\n'));
    QChar separator = u',';
    qsizetype most = 0;
    // Ties go to the earlier candidate, because the count must be strictly greater. A first line
    // with none of the three keeps the comma. Example: "a;b,c;d" has two ';' and one ',', so ';'
    // wins.
    for (const QChar candidate : {QChar(u'\t'), QChar(u','), QChar(u';')}) {
        const qsizetype count = firstLine.count(candidate);
        if (count > most) {
            most = count;
            separator = candidate;
        }
    }
    int row = 1;
    int column = 1;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                // Inside quotes, a doubled quote is one literal quote and a single quote ends the
                // quoted part. Characters after that are added to the same field unquoted.
                if (i + 1 < size && text.at(i + 1) == u'"') {
                    field.append(u'"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field.append(c);
            }
            continue;
        }
        // A quote opens quoting only at the start of a field. Anywhere else it is ordinary text.
        if (c == u'"' && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else if (c == separator) {
            // Empty fields still advance the column. addText ignores the empty text itself.
            cells->addText(row, column++, field);
            field.clear();
            fieldStarted = false;
        } else if (c == u'\r' || c == u'\n') {
            // CR LF counts as one line break, so Windows line ends do not produce empty rows.
            if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
                ++i;
            cells->addText(row++, column, field);
            column = 1;
            field.clear();
            fieldStarted = false;
        } else {
            field.append(c);
            fieldStarted = true;
        }
    }
    // When the text ends with a line break the field is empty here, and addText ignores it.
    cells->addText(row, column, field); // a last line without its line break
}
