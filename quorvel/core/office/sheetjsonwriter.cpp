#include "sheetjsonwriter.h"

#include "spreadsheetreader.h"

#include <QIODevice>

#include <algorithm>
#include <cstdio>

namespace {

// Output is handed to the device in chunks of about this size.
constexpr qsizetype kChunkBytes = 1 << 20;

// A JSON string (quotes included) for `text`, escaped on its UTF-8 bytes. U+2028 and
// U+2029 are escaped too, so that the output is also valid JavaScript.
QByteArray jsonString(QStringView text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() + 2);
    out += '"';
    const char *data = utf8.constData();
    const qsizetype size = utf8.size();
    qsizetype plain = 0; // start of the bytes not yet copied
    auto escape = [&](qsizetype at, qsizetype length, const char *replacement) {
        out.append(data + plain, at - plain);
        out += replacement;
        plain = at + length;
    };
    char hex[8];
    for (qsizetype i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        if (c == '"') {
            escape(i, 1, "\\\"");
        } else if (c == '\\') {
            escape(i, 1, "\\\\");
        } else if (c == '\n') {
            escape(i, 1, "\\n");
        } else if (c == '\r') {
            escape(i, 1, "\\r");
        } else if (c == '\t') {
            escape(i, 1, "\\t");
        } else if (c < 0x20) {
            std::snprintf(hex, sizeof hex, "\\u%04x", c);
            escape(i, 1, hex);
        } else if (c == 0xE2 && i + 2 < size && static_cast<unsigned char>(data[i + 1]) == 0x80
                   && (static_cast<unsigned char>(data[i + 2]) == 0xA8
                       || static_cast<unsigned char>(data[i + 2]) == 0xA9)) {
            escape(i, 3, static_cast<unsigned char>(data[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029");
            i += 2;
        }
    }
    out.append(data + plain, size - plain);
    out += '"';
    return out;
}

} // namespace

bool writeSheetJson(const SpreadsheetReader &reader, int maxRows, int maxColumns, QIODevice &out)
{
    QByteArray chunk;
    chunk.reserve(kChunkBytes + 1024);
    auto flush = [&] {
        const bool written = chunk.isEmpty() || out.write(chunk) == chunk.size();
        chunk.clear();
        return written;
    };
    chunk += "{\"rows\": " + QByteArray::number(reader.rowCount()) + ", \"cols\": "
             + QByteArray::number(reader.columnCount()) + ", \"cells\": [";
    // The last text escaped, by where its characters lie: cells of one shared string
    // view the same characters.
    QStringView lastText;
    QByteArray lastJson;
    bool first = true;
    const int rows = std::min(maxRows, reader.rowCount());
    const int columns = std::min(maxColumns, reader.columnCount());
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            const QStringView text = reader.cellView(row, column);
            if (text.isEmpty())
                continue;
            if (text.data() != lastText.data() || text.size() != lastText.size()) {
                lastText = text;
                lastJson = jsonString(text);
            }
            if (!first)
                chunk += ", ";
            first = false;
            chunk += '[' + QByteArray::number(row) + ", " + QByteArray::number(column) + ", ";
            if (chunk.size() + lastJson.size() > kChunkBytes && !flush())
                return false;
            // A text longer than a chunk goes out on its own, without another copy.
            if (lastJson.size() > kChunkBytes) {
                if (out.write(lastJson) != lastJson.size())
                    return false;
            } else {
                chunk += lastJson;
            }
            chunk += ']';
        }
    }
    chunk += "]}\n";
    return flush();
}
