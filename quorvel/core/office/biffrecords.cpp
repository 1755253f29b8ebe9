/*
 * Reads BIFF record streams from legacy binary spreadsheet files. BiffRecordCursor walks the
 * stream one record at a time: a 16-bit id, a 16-bit length (both little-endian), then the data.
 * The biff* helpers read little-endian numbers from a view and return 0 when the position is out
 * of range instead of reading past it. BiffCodePage maps a code-page number to a text decoder.
 * BiffContinuedData reads values and strings across a record and its continuation pieces; a
 * string's characters may cross from one piece into the next.
 */
#include "biffrecords.h"

#include <QtEndian>

#include <cstring>

BiffRecordCursor::BiffRecordCursor(QByteArrayView stream, qsizetype offset)
    : m_stream(stream)
    , m_position(offset)
{
}

bool BiffRecordCursor::next(BiffRecord *record)
{
    // Fewer than four bytes left is taken as the end of the stream, not as truncation.
    if (m_position < 0 || m_position + 4 > m_stream.size())
        return false;
    const std::uint16_t id = biffU16(m_stream, m_position);
    const std::uint16_t length = biffU16(m_stream, m_position + 2);
    // A length that runs past the stream marks it truncated and returns without moving the cursor,
    // so later calls fail the same way.
    if (m_position + 4 + length > m_stream.size()) {
        m_truncated = true;
        return false;
    }
    record->id = id;
    record->offset = m_position;
    record->data = m_stream.sliced(m_position + 4, length);
    // For example, a record of length 10 at offset 100 leaves the cursor at 114.
    m_position += 4 + length;
    return true;
}

// Reads the next id without advancing the cursor.
bool BiffRecordCursor::peekId(std::uint16_t *id) const
{
    if (m_position < 0 || m_position + 4 > m_stream.size())
        return false;
    *id = biffU16(m_stream, m_position);
    return true;
}

std::uint8_t biffU8(QByteArrayView data, qsizetype at)
{
    return at >= 0 && at < data.size() ? static_cast<std::uint8_t>(data.at(at)) : 0;
}

std::uint16_t biffU16(QByteArrayView data, qsizetype at)
{
    return at >= 0 && at + 2 <= data.size() ? qFromLittleEndian<std::uint16_t>(data.data() + at) : 0;
}

std::uint32_t biffU32(QByteArrayView data, qsizetype at)
{
    return at >= 0 && at + 4 <= data.size() ? qFromLittleEndian<std::uint32_t>(data.data() + at) : 0;
}

double biffDouble(QByteArrayView data, qsizetype at)
{
    if (at < 0 || at + 8 > data.size())
        return 0;
    // The little-endian bits are copied into the double with memcpy rather than a pointer cast.
    const std::uint64_t bits = qFromLittleEndian<std::uint64_t>(data.data() + at);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double biffRk(std::uint32_t rk)
{
    double value = 0;
    // RK value: bit 1 set means the upper 30 bits are a signed integer; otherwise they are the top
    // 30 bits of a double whose low 34 bits are zero. Bit 0 divides the result by 100. For
    // example, 0x193 gives 100 / 100 = 1.0, and 0x3FF00000 gives the double 1.0.
    if (rk & 0x02) {
        // The cast to int32 before the shift keeps the sign of negative integers.
        value = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    } else {
        const std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100.0 : value;
}

BiffCodePage::BiffCodePage()
{
    set(0);
}

void BiffCodePage::set(int codePage)
{
    // GBK is the default for every code page not listed below, including 936 and the 0 used by the
    // constructor.
    const char *name = "GBK";
    m_latin1 = false;
    switch (codePage) {
    case 367:
    case 20127:
        // US-ASCII code pages are read as Latin-1 directly, and m_decoder is left untouched.
        m_latin1 = true;
        return;
    case 437:
        name = "IBM437";
        break;
    case 850:
        name = "IBM850";
        break;
    case 874:
        name = "windows-874";
        break;
    case 932:
        name = "Shift_JIS";
        break;
    case 949:
        name = "windows-949";
        break;
    case 950:
        name = "Big5";
        break;
    case 1250:
    case 1251:
    case 1253:
    case 1254:
    case 1255:
    case 1256:
    case 1257:
    case 1258: {
        // Indexed by codePage - 1250. The empty entry at index 2 would belong to 1252, which has
        // its own case and never reaches this table.
        static const char *names[] = {"windows-1250", "windows-1251", "",
                                      "windows-1253", "windows-1254", "windows-1255",
                                      "windows-1256", "windows-1257", "windows-1258"};
        name = names[codePage - 1250];
        break;
    }
    case 1200: // BIFF5 files that claim UTF-16 hold Western 8-bit text
    case 1252:
    case 32769: // "ANSI" of BIFF2-3
        name = "windows-1252";
        break;
    case 10000:
    case 32768:
        name = "macintosh";
        break;
    case 65001:
        name = "UTF-8";
        break;
    default:
        break;
    }
    m_decoder = QStringDecoder(name);
    // A name this build's Qt cannot decode falls back to Latin-1 instead of leaving an invalid
    // decoder.
    if (!m_decoder.isValid())
        m_decoder = QStringDecoder(QStringDecoder::Latin1);
}

QString BiffCodePage::decode(QByteArrayView bytes)
{
    if (m_latin1)
        return QString::fromLatin1(bytes);
    // The state is reset so that a multi-byte sequence cut off in an earlier call does not carry
    // into this one.
    m_decoder.resetState();
    return m_decoder.decode(bytes);
}

bool BiffContinuedData::atEnd() const
{
    // Empty pieces after the current one are looked past, so a trailing empty continuation does
    // not count as data left.
    for (size_t piece = m_piece; piece < m_pieces.size(); ++piece) {
        if ((piece == m_piece ? m_pieces[piece].size() - m_at : m_pieces[piece].size()) > 0)
            return false;
    }
    return true;
}

bool BiffContinuedData::nextPiece()
{
    if (m_piece + 1 >= m_pieces.size())
        return false;
    ++m_piece;
    m_at = 0;
    return true;
}

bool BiffContinuedData::readU8(std::uint8_t *value)
{
    // Steps past any number of empty pieces before reading.
    while (m_piece < m_pieces.size() && m_at >= m_pieces[m_piece].size()) {
        if (!nextPiece())
            return false;
    }
    if (m_piece >= m_pieces.size())
        return false;
    *value = static_cast<std::uint8_t>(m_pieces[m_piece].at(m_at++));
    return true;
}

bool BiffContinuedData::readU16(std::uint16_t *value)
{
    std::uint8_t low = 0;
    std::uint8_t high = 0;
    if (!readU8(&low) || !readU8(&high))
        return false;
    *value = static_cast<std::uint16_t>(low | (high << 8));
    return true;
}

bool BiffContinuedData::readU32(std::uint32_t *value)
{
    std::uint16_t low = 0;
    std::uint16_t high = 0;
    if (!readU16(&low) || !readU16(&high))
        return false;
    *value = static_cast<std::uint32_t>(low) | (static_cast<std::uint32_t>(high) << 16);
    return true;
}

bool BiffContinuedData::skip(std::uint64_t count)
{
    while (count > 0) {
        if (m_piece >= m_pieces.size())
            return false;
        const qsizetype left = m_pieces[m_piece].size() - m_at;
        if (left <= 0) {
            if (!nextPiece())
                return false;
            continue;
        }
        // Moves at most what is left in this piece, then goes on to the next. Unlike readChars, it
        // reads no flag byte at piece boundaries.
        const qsizetype step = static_cast<qsizetype>(std::min<std::uint64_t>(count, static_cast<std::uint64_t>(left)));
        m_at += step;
        count -= static_cast<std::uint64_t>(step);
    }
    return true;
}

bool BiffContinuedData::readChars(std::uint32_t count, bool wide, QString *text)
{
    // The reservation is capped at 65535, so a wrong count cannot cause a huge allocation up
    // front.
    text->reserve(text->size() + static_cast<qsizetype>(std::min<std::uint32_t>(count, 65535)));
    while (count > 0) {
        if (m_piece >= m_pieces.size())
            return false;
        const QByteArrayView piece = m_pieces[m_piece];
        if (m_at >= piece.size()) {
            // The characters go on in the next record, which starts with their width.
            if (!nextPiece())
                return false;
            std::uint8_t flags = 0;
            if (!readU8(&flags))
                return false;
            // A continuation may switch between 8-bit and 16-bit characters. For example, with 5
            // wide characters to read and 6 bytes left, 3 are taken here; the next piece's flag
            // byte then decides how the last 2 are read.
            wide = flags & 0x01;
            continue;
        }
        const qsizetype width = wide ? 2 : 1;
        const qsizetype available = (piece.size() - m_at) / width;
        if (available == 0)
            return false; // half a character before the record ends
        const qsizetype take = std::min<qsizetype>(available, count);
        const char *bytes = piece.data() + m_at;
        if (wide) {
            for (qsizetype i = 0; i < take; ++i)
                text->append(QChar(qFromLittleEndian<std::uint16_t>(bytes + 2 * i)));
        } else {
            for (qsizetype i = 0; i < take; ++i)
                text->append(QChar(static_cast<char16_t>(static_cast<std::uint8_t>(bytes[i]))));
        }
        m_at += take * width;
        count -= static_cast<std::uint32_t>(take);
    }
    return true;
}

bool BiffContinuedData::readUnicodeString(QString *text, bool shortCount)
{
    text->clear();
    std::uint32_t count = 0;
    // shortCount selects the 8-bit character count; otherwise the count is 16 bits.
    if (shortCount) {
        std::uint8_t count8 = 0;
        if (!readU8(&count8))
            return false;
        count = count8;
    } else {
        std::uint16_t count16 = 0;
        if (!readU16(&count16))
            return false;
        count = count16;
    }
    std::uint8_t flags = 0;
    if (!readU8(&flags))
        return false;
    std::uint16_t runs = 0;
    std::uint32_t phoneticBytes = 0;
    // Flag 0x08 announces a rich-text run count and flag 0x04 a phonetic block size. Both counts
    // come before the characters, and the data they count comes after them.
    if ((flags & 0x08) && !readU16(&runs))
        return false;
    if ((flags & 0x04) && !readU32(&phoneticBytes))
        return false;
    if (!readChars(count, flags & 0x01, text))
        return false;
    // Each run takes four bytes, so 3 runs and 10 phonetic bytes skip 22 bytes after the text.
    return skip(4ull * runs + phoneticBytes);
}
