/*
 * Builds legacy .xls bytes for the tests. It provides little-endian field writers, BIFF records
 * made of a 2-byte id and a 2-byte length followed by the payload, strings in narrow or wide form,
 * a shared string table split across records, and whole workbook streams. workbookStream lays out
 * the globals, then BOUNDSHEET records whose offsets point at each sheet's BOF, then the sheets.
 * compoundDocument wraps such a stream, with libgsf, in a compound file.
 */
#include "testxls.h"

#include <QtEndian>

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include <cstring>

namespace testxls {

QByteArray u16(int value)
{
    char bytes[2];
    qToLittleEndian<std::uint16_t>(static_cast<std::uint16_t>(value), bytes);
    return QByteArray(bytes, 2);
}

QByteArray u32(std::uint32_t value)
{
    char bytes[4];
    qToLittleEndian<std::uint32_t>(value, bytes);
    return QByteArray(bytes, 4);
}

QByteArray f64(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char bytes[8];
    qToLittleEndian<std::uint64_t>(bits, bytes);
    return QByteArray(bytes, 8);
}

QByteArray record(std::uint16_t id, const QByteArray &payload)
{
    return u16(id) + u16(static_cast<int>(payload.size())) + payload;
}

QByteArray cell(int row, int column, int xf)
{
    return u16(row) + u16(column) + u16(xf);
}

namespace {

bool narrow(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

// Narrow output keeps only each character's low byte, so callers must check narrow first; wide
// output is little-endian UTF-16 code units.
QByteArray characters(QStringView text, bool wide)
{
    QByteArray out;
    for (const QChar c : text)
        out += wide ? u16(c.unicode()) : QByteArray(1, static_cast<char>(c.unicode()));
    return out;
}

} // namespace

// A 2-byte count, then flag 1 for wide or 0 for narrow, then the characters. For example, 李四 gives
// 02 00 01 followed by four bytes, seven bytes in all.
QByteArray unicodeString(const QString &text)
{
    const bool wide = !narrow(text);
    return u16(static_cast<int>(text.size())) + QByteArray(1, wide ? 1 : 0) + characters(text, wide);
}

// Shifts value into the top 30 bits and sets bit 1 to mark an integer. For example, 90 gives (90
// << 2) | 2 = 362; negative values keep their sign in the high bits.
std::uint32_t rkInteger(int value)
{
    return (static_cast<std::uint32_t>(value) << 2) | 0x02;
}

QByteArray sharedStringTable(const QStringList &strings, int maxRecordBytes)
{
    QList<QByteArray> records{u32(static_cast<std::uint32_t>(strings.size()))
                              + u32(static_cast<std::uint32_t>(strings.size()))};
    for (const QString &text : strings) {
        // The string header never splits; characters may, each piece with its own width.
        if (records.last().size() + 3 + 2 > maxRecordBytes)
            records.append(QByteArray());
        const bool wideWhole = !narrow(text);
        records.last() += u16(static_cast<int>(text.size())) + QByteArray(1, wideWhole ? 1 : 0);
        qsizetype at = 0;
        bool first = true;
        // With maxRecordBytes 64, a record at 40 bytes and a narrow string of 30 characters: the
        // header takes the record to 43, 21 characters fill it to 64, and a new record gets flag 0
        // and the last 9 characters.
        while (at < text.size()) {
            if (!first) {
                records.append(QByteArray());
            }
            // Space left in the current record, less one byte for the width flag that starts every
            // later piece.
            const qsizetype room = maxRecordBytes - records.last().size() - (first ? 0 : 1);
            bool wide = wideWhole;
            qsizetype take = std::min<qsizetype>(room, text.size() - at);
            // A later piece checks its width over as many characters as would fit narrow; if any
            // of them is wide, take is cut to half the room, two bytes each.
            if (!first)
                wide = !narrow(QStringView(text).sliced(at, take));
            if (wide)
                take = std::min<qsizetype>(room / 2, text.size() - at);
            // When a first piece finds no room, all of its characters move on: first is cleared
            // and the next pass appends a new record.
            if (take <= 0) {
                if (first) {
                    first = false;
                    continue;
                }
                break;
            }
            if (!first)
                records.last() += QByteArray(1, wide ? 1 : 0);
            records.last() += characters(QStringView(text).sliced(at, take), wide);
            at += take;
            first = false;
        }
    }
    // The first chunk becomes the SST record, and the rest follow in order as CONTINUE records.
    QByteArray out = record(0x00FC, records.first());
    for (qsizetype i = 1; i < records.size(); ++i)
        out += record(0x003C, records.at(i));
    return out;
}

QByteArray workbookStream(const QByteArray &globals, const QList<Sheet> &sheets, const QByteArray &tables, int biff)
{
    const int version = biff == 8 ? 0x0600 : 0x0500;
    const QByteArray bofTail = biff == 8 ? u32(0) + u32(6) : QByteArray();
    const auto bof = [&](int kind) {
        return record(0x0809, u16(version) + u16(kind) + u16(0x0DBB) + u16(0x07CC) + bofTail);
    };
    const auto sheetName = [biff](int index) {
        const QByteArray name = "Sheet" + QByteArray::number(index + 1);
        return biff == 8 ? QByteArray(1, static_cast<char>(name.size())) + QByteArray(1, 0) + name
                         : QByteArray(1, static_cast<char>(name.size())) + name;
    };
    QByteArray head = bof(0x0005) + globals;
    // BOUNDSHEET sizes are summed first because each one holds the absolute offset of its sheet's
    // BOF. Each has 4 header bytes, a 4-byte offset, 2 flag bytes and the name, so in BIFF8 Sheet1
    // takes 4 + 6 + 8 = 18 bytes.
    qsizetype boundSheetBytes = 0;
    for (qsizetype i = 0; i < sheets.size(); ++i)
        boundSheetBytes += 4 + 6 + sheetName(static_cast<int>(i)).size();
    const QByteArray tail = tables + record(0x000A);
    qsizetype offset = head.size() + boundSheetBytes + tail.size();
    QByteArray boundSheets;
    QByteArray body;
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        const Sheet &sheet = sheets.at(i);
        // wrongOffset writes 7 instead of the real position; FindsTheFirstWorksheetWhereverItLies
        // still expects the first worksheet to be read.
        const std::uint32_t position = sheet.wrongOffset ? 7 : static_cast<std::uint32_t>(offset + body.size());
        boundSheets += record(0x0085, u32(position) + QByteArray(1, 0) + QByteArray(1, static_cast<char>(sheet.type))
                                          + sheetName(static_cast<int>(i)));
        body += bof(sheet.type == 2 ? 0x0020 : 0x0010) + sheet.records + record(0x000A);
    }
    // Confirms that the precomputed BOUNDSHEET size matches what was written, so every stored
    // offset lands on its sheet's BOF.
    Q_ASSERT(head.size() + boundSheets.size() + tail.size() == offset);
    return head + boundSheets + tail + body;
}

QByteArray standardGlobals(int biff)
{
    // The first record, six bytes long, carries code page 1200 for BIFF8 or 936 for BIFF5.
    // ReadsBiff5TextInItsCodePage removes or replaces exactly those six bytes.
    QByteArray out = record(0x0042, u16(biff == 8 ? 1200 : 936)) + record(0x0022, u16(0));
    const QByteArray code = "yyyy\\-mm\\-dd";
    out += record(0x041E, u16(164)
                              + (biff == 8 ? u16(static_cast<int>(code.size())) + QByteArray(1, 0) + code
                                           : QByteArray(1, static_cast<char>(code.size())) + code));
    const auto xf = [](int format, bool style) {
        return record(0x00E0, u16(0) + u16(format) + u16(style ? 0xFFF5 : 0x0001) + QByteArray(14, '\0'));
    };
    // Fifteen style XFs come first, so the cell XFs land at indexes 15, 16 and 17, with formats 0,
    // 14 and 164.
    for (int i = 0; i < 15; ++i)
        out += xf(0, true);
    out += xf(0, false) + xf(14, false) + xf(164, false);
    return out;
}

QByteArray compoundDocument(const QList<QPair<QString, QByteArray>> &streams)
{
    gsf_init();
    GsfOutput *memory = gsf_output_memory_new();
    GsfOutfile *container = gsf_outfile_msole_new(memory);
    for (const auto &[name, data] : streams) {
        GsfOutput *child = gsf_outfile_new_child(container, name.toUtf8().constData(), FALSE);
        gsf_output_write(child, static_cast<size_t>(data.size()), reinterpret_cast<const guint8 *>(data.constData()));
        gsf_output_close(child);
        g_object_unref(child);
    }
    // The container is closed before its bytes are read so the compound file is fully written to
    // memory. The bytes are copied into the QByteArray before the memory output is released.
    gsf_output_close(GSF_OUTPUT(container));
    g_object_unref(container);
    const QByteArray bytes(reinterpret_cast<const char *>(gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory))),
                           static_cast<qsizetype>(gsf_output_size(memory)));
    g_object_unref(memory);
    return bytes;
}

} // namespace testxls
