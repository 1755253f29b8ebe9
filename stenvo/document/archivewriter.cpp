/*
 * Serializes the template archive into a growing byte vector in the layout ArchiveReader reads:
 * little-endian integers, IEEE doubles, escaped counts and length-prefixed UTF-16 texts. Classes
 * and objects share one counter, m_counter, so writeObjectStart must be called once per object in
 * write order. A count or text longer than 32 bits skips its prefix and clears m_ok, which callers
 * check through ok() after writing.
 */
#include "archivewriter.h"

#include <cstring>
#include <limits>

namespace stenvo {

void ArchiveWriter::writeU8(std::uint8_t value)
{
    m_bytes.push_back(value);
}

void ArchiveWriter::writeU16(std::uint16_t value)
{
    m_bytes.push_back(static_cast<std::uint8_t>(value));
    m_bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void ArchiveWriter::writeU32(std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        m_bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

void ArchiveWriter::writeI32(std::int32_t value)
{
    writeU32(static_cast<std::uint32_t>(value));
}

void ArchiveWriter::writeF64(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int shift = 0; shift < 64; shift += 8)
        m_bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
}

void ArchiveWriter::writeBool(bool value)
{
    writeU8(value ? 1 : 0);
}

void ArchiveWriter::writeCount(std::uint64_t count)
{
    if (count > std::numeric_limits<std::uint32_t>::max()) {
        m_ok = false;
        return;
    }
    // 0xFFFF is itself the escape, so it takes the long form: 65535 is written FF FF FF FF 00 00.
    if (count < 0xFFFF) {
        writeU16(static_cast<std::uint16_t>(count));
    } else {
        writeU16(0xFFFF);
        writeU32(static_cast<std::uint32_t>(count));
    }
}

void ArchiveWriter::writeText(std::u16string_view text)
{
    const std::uint64_t n = text.size();
    if (n > std::numeric_limits<std::uint32_t>::max()) {
        m_ok = false;
        return;
    }
    // Every text is written in the UTF-16 form, even when a narrow one would do. A 300-unit text
    // starts FF FE FF FF 2C 01.
    writeU8(0xFF);
    writeU16(0xFFFE); // the texts that follow are UTF-16
    if (n < 0xFF) {
        writeU8(static_cast<std::uint8_t>(n));
    } else if (n < 0xFFFE) {
        writeU8(0xFF);
        writeU16(static_cast<std::uint16_t>(n));
    } else {
        writeU8(0xFF);
        writeU16(0xFFFF);
        writeU32(static_cast<std::uint32_t>(n));
    }
    m_bytes.reserve(m_bytes.size() + 2 * text.size());
    for (char16_t unit : text)
        writeU16(static_cast<std::uint16_t>(unit));
}

void ArchiveWriter::writeBytes(const std::vector<std::uint8_t> &bytes)
{
    writeCount(bytes.size());
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
}

void ArchiveWriter::writeIntArray(const std::vector<std::int32_t> &values)
{
    writeCount(values.size());
    for (std::int32_t v : values)
        writeI32(v);
}

void ArchiveWriter::writeRealArray(const std::vector<double> &values)
{
    writeCount(values.size());
    for (double v : values)
        writeF64(v);
}

void ArchiveWriter::writeTextArray(const std::vector<std::u16string> &values)
{
    writeCount(values.size());
    for (const std::u16string &v : values)
        writeText(v);
}

void ArchiveWriter::writeObjectStart(const std::string &className)
{
    const auto known = m_classIndex.find(className);
    if (known == m_classIndex.end()) {
        writeU16(0xFFFF);
        writeU16(1); // schema
        writeU16(static_cast<std::uint16_t>(className.size()));
        m_bytes.insert(m_bytes.end(), className.begin(), className.end());
        // A new class takes the current counter value, and the increment below gives its object
        // the next one. The first class gets 1 and its object 2, and the next use of that class
        // writes 0x8001.
        m_classIndex.emplace(className, m_counter++);
    } else if (known->second < 0x7FFF) {
        writeU16(static_cast<std::uint16_t>(0x8000u | known->second));
    } else {
        // Indices from 0x7FFF up need the escape, with the class bit set in the 32-bit word.
        writeU16(0x7FFF);
        writeU32(0x80000000u | known->second);
    }
    ++m_counter; // the object itself takes the next index
}

} // namespace stenvo
