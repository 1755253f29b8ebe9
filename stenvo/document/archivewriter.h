#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace stenvo {

// Writes the primitives of the template archive into a byte buffer: little-endian
// integers, IEEE doubles, UTF-16 texts with their length prefix, counts with their
// long form, and class references with the archive's shared index counter.
class ArchiveWriter
{
public:
    void writeU8(std::uint8_t value);
    void writeU16(std::uint16_t value);
    void writeU32(std::uint32_t value);
    void writeI32(std::int32_t value);
    void writeF64(double value);
    void writeBool(bool value);
    void writeCount(std::uint64_t count);
    void writeText(std::u16string_view text);
    void writeBytes(const std::vector<std::uint8_t> &bytes);
    void writeIntArray(const std::vector<std::int32_t> &values);
    void writeRealArray(const std::vector<double> &values);
    void writeTextArray(const std::vector<std::u16string> &values);

    // Writes the class reference that starts an object record of class `className`
    // (schema 1) and counts the object itself.
    void writeObjectStart(const std::string &className);

    // False when a length did not fit the format (more than 2^32 - 1 elements).
    bool ok() const { return m_ok; }
    const std::vector<std::uint8_t> &bytes() const { return m_bytes; }
    std::vector<std::uint8_t> takeBytes() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
    std::map<std::string, std::uint32_t, std::less<>> m_classIndex;
    std::uint32_t m_counter = 1;
    bool m_ok = true;
};

} // namespace stenvo
