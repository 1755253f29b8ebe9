/*
 * Decodes the template archive from a byte span with a forward-only cursor m_pos. Integers and
 * doubles are little-endian, and counts and texts carry short prefixes with escape values for
 * longer forms. Every read calls need first, so running past the end throws ArchiveFailure with
 * EndOfFile instead of touching memory. Classes and objects share one index table, m_indexKinds,
 * where each newly named class and each object takes the next index, so readObjectStart must be
 * called once per object in file order.
 */
#include "archivereader.h"

#include <cstring>
#include <string_view>

namespace stenvo {

namespace {

[[noreturn]] void fail(TplError error)
{
    throw ArchiveFailure{error};
}

constexpr std::string_view kOutPutItemClass = "COutPutItem";
constexpr std::string_view kRecItemClass = "CRecItem";

} // namespace

// An empty decoder falls back to decodeGbk, so 8-bit texts always have one.
ArchiveReader::ArchiveReader(std::span<const std::uint8_t> data, LegacyTextDecoder decoder)
    : m_data(data)
    , m_decoder(decoder ? std::move(decoder) : LegacyTextDecoder(decodeGbk))
{
}

void ArchiveReader::need(std::size_t bytes) const
{
    if (bytes > remaining())
        fail(TplError::EndOfFile);
}

std::uint8_t ArchiveReader::readU8()
{
    need(1);
    return m_data[m_pos++];
}

std::uint16_t ArchiveReader::readU16()
{
    need(2);
    const std::uint16_t value = static_cast<std::uint16_t>(m_data[m_pos] | (m_data[m_pos + 1] << 8));
    m_pos += 2;
    return value;
}

std::uint32_t ArchiveReader::readU32()
{
    need(4);
    std::uint32_t value = 0;
    // The loop shifts in bytes from the highest down, so 78 56 34 12 gives 0x12345678.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | m_data[m_pos + i];
    m_pos += 4;
    return value;
}

std::int32_t ArchiveReader::readI32()
{
    return static_cast<std::int32_t>(readU32());
}

double ArchiveReader::readF64()
{
    need(8);
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | m_data[m_pos + i];
    m_pos += 8;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool ArchiveReader::readBool()
{
    return readU8() != 0;
}

std::uint32_t ArchiveReader::readCount(std::size_t minElementSize)
{
    // 0xFFFF escapes to a 32-bit count: FF FF 00 00 01 00 is 65536.
    std::uint32_t count = readU16();
    if (count == 0xFFFF)
        count = readU32();
    // A count that the bytes left cannot hold is an early end; checked before any
    // storage is allocated for it.
    if (minElementSize > 0 && count > remaining() / minElementSize)
        fail(TplError::EndOfFile);
    return count;
}

std::u16string ArchiveReader::readText()
{
    bool wide = false;
    // Below 0xFF the byte is an 8-bit length. FF then FE FF marks UTF-16 and restarts the length
    // with another byte. Otherwise FF is followed by a 16-bit length, and FF FF escapes to 32
    // bits. For example, FF FE FF 05 is five UTF-16 units, and FF 2C 01 is 300 bytes for the
    // decoder.
    std::uint32_t length = readU8();
    if (length == 0xFF) {
        std::uint32_t word = readU16();
        if (word == 0xFFFE) {
            wide = true;
            length = readU8();
            if (length == 0xFF)
                word = readU16();
        }
        if (length == 0xFF)
            length = word < 0xFFFF ? word : readU32();
    }
    if (wide) {
        // The wide length is bounded here, at two bytes per unit, not by readCount.
        need(std::size_t(length) * 2);
        std::u16string text(length, u'\0');
        for (std::uint32_t i = 0; i < length; ++i)
            text[i] = static_cast<char16_t>(m_data[m_pos + 2 * i] | (m_data[m_pos + 2 * i + 1] << 8));
        m_pos += std::size_t(length) * 2;
        return text;
    }
    need(length);
    const std::string_view bytes(reinterpret_cast<const char *>(m_data.data() + m_pos), length);
    m_pos += length;
    // Narrow texts go through the legacy decoder, so the result's length may differ from the byte
    // count.
    return m_decoder(bytes);
}

std::vector<std::uint8_t> ArchiveReader::readBytes()
{
    const std::uint32_t n = readCount(1);
    // readCount(1) already checked that n bytes remain, so this range stays inside m_data.
    std::vector<std::uint8_t> bytes(m_data.begin() + static_cast<std::ptrdiff_t>(m_pos),
                                    m_data.begin() + static_cast<std::ptrdiff_t>(m_pos + n));
    m_pos += n;
    return bytes;
}

std::vector<std::int32_t> ArchiveReader::readIntArray()
{
    const std::uint32_t n = readCount(4);
    std::vector<std::int32_t> values(n);
    for (auto &v : values)
        v = readI32();
    return values;
}

std::vector<double> ArchiveReader::readRealArray()
{
    const std::uint32_t n = readCount(8);
    std::vector<double> values(n);
    for (auto &v : values)
        v = readF64();
    return values;
}

std::vector<std::u16string> ArchiveReader::readTextArray()
{
    const std::uint32_t n = readCount(1); // the shortest text is one length byte
    std::vector<std::u16string> values;
    values.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i)
        values.push_back(readText());
    return values;
}

ArchiveReader::ObjectClass ArchiveReader::readObjectStart()
{
    // Tag 0 is a null object and takes no index.
    const std::uint16_t tag = readU16();
    if (tag == 0)
        return ObjectClass::Absent;

    IndexKind kind;
    if (tag == 0xFFFF) {
        // The name is checked before the schema, so an unknown class reports UnexpectedObject even
        // when its schema is also wrong.
        const std::uint16_t schema = readU16();
        const std::uint16_t nameLength = readU16();
        need(nameLength);
        const std::string_view name(reinterpret_cast<const char *>(m_data.data() + m_pos), nameLength);
        m_pos += nameLength;
        if (name == kOutPutItemClass)
            kind = IndexKind::OutPutItemClass;
        else if (name == kRecItemClass)
            kind = IndexKind::RecItemClass;
        else
            fail(TplError::UnexpectedObject);
        if (schema != 1)
            fail(TplError::BadSchema);
        // The class takes the next index, and the object pushed below takes the one after. In a
        // fresh reader the first class is 1 and its object is 2, so a later tag 0x8001 refers back
        // to that class.
        m_indexKinds.push_back(kind);
    } else {
        std::uint32_t index;
        bool isClass;
        // 0x7FFF escapes to a 32-bit word whose top bit marks a class, for indices beyond 15 bits.
        if (tag == 0x7FFF) {
            const std::uint32_t big = readU32();
            isClass = (big & 0x80000000u) != 0;
            index = big & 0x7FFFFFFFu;
        } else {
            isClass = (tag & 0x8000u) != 0;
            index = tag & 0x7FFFu;
        }
        // Objects are never written twice, so a reference to an object is as
        // malformed as an index that was never assigned.
        if (!isClass || index == 0 || index >= m_indexKinds.size() || m_indexKinds[index] == IndexKind::Object)
            fail(TplError::BadIndex);
        kind = m_indexKinds[index];
    }
    m_indexKinds.push_back(IndexKind::Object);
    return kind == IndexKind::OutPutItemClass ? ObjectClass::OutPutItem : ObjectClass::RecItem;
}

} // namespace stenvo
