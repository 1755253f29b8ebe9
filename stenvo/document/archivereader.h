#pragma once

#include "legacytextdecoder.h"
#include "tplerror.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace stenvo {

// Thrown inside the archive reader only; TplFile turns it into a TplError.
struct ArchiveFailure
{
    TplError error;
};

// Reads the primitives of the template archive from a byte buffer. Every read is
// bounded by the bytes left: a declared length or count that cannot fit in them is
// an early end, so a hostile file can neither overrun the buffer nor make the
// reader allocate more than the file's own size justifies.
class ArchiveReader
{
public:
    enum class ObjectClass { Absent, OutPutItem, RecItem };

    ArchiveReader(std::span<const std::uint8_t> data, LegacyTextDecoder decoder);

    std::uint8_t readU8();
    std::uint16_t readU16();
    std::uint32_t readU32();
    std::int32_t readI32();
    double readF64();
    bool readBool();

    // A count whose elements take at least `minElementSize` bytes each.
    std::uint32_t readCount(std::size_t minElementSize);
    std::u16string readText();
    std::vector<std::uint8_t> readBytes();
    std::vector<std::int32_t> readIntArray();
    std::vector<double> readRealArray();
    std::vector<std::u16string> readTextArray();

    // Reads the class reference that starts an object record and assigns the
    // object its index. Absent stands for a null object (nothing follows).
    ObjectClass readObjectStart();

    std::size_t remaining() const { return m_data.size() - m_pos; }

private:
    void need(std::size_t bytes) const;

    std::span<const std::uint8_t> m_data;
    std::size_t m_pos = 0;
    LegacyTextDecoder m_decoder;
    // What each assigned index names: a class, or an object (which may not be referenced).
    enum class IndexKind : std::uint8_t { OutPutItemClass, RecItemClass, Object };
    std::vector<IndexKind> m_indexKinds{IndexKind::Object}; // index 0 is the null tag
};

} // namespace stenvo
