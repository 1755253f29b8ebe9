#pragma once

// Builds expected TPL bytes by hand, independently of the archive writer.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tplbytes {

using Bytes = std::vector<std::uint8_t>;

inline void u8(Bytes &b, std::uint8_t v)
{
    b.push_back(v);
}
inline void u16(Bytes &b, std::uint16_t v)
{
    b.push_back(v & 0xFF);
    b.push_back(v >> 8);
}
inline void u32(Bytes &b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back((v >> (8 * i)) & 0xFF);
}
inline void i32(Bytes &b, std::int32_t v)
{
    u32(b, static_cast<std::uint32_t>(v));
}
inline void f64(Bytes &b, double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i)
        b.push_back((bits >> (8 * i)) & 0xFF);
}
// A UTF-16 text shorter than 255 units.
inline void text(Bytes &b, const std::u16string &s)
{
    u8(b, 0xFF);
    u16(b, 0xFFFE);
    u8(b, static_cast<std::uint8_t>(s.size()));
    for (char16_t c : s)
        u16(b, c);
}
inline void emptyText(Bytes &b)
{
    text(b, u"");
}
inline void append(Bytes &b, const std::string &ascii)
{
    b.insert(b.end(), ascii.begin(), ascii.end());
}

// The document fields before the output item list, all empty; A/B mark as never set.
inline Bytes emptyHeader()
{
    Bytes b;
    for (int i = 0; i < 4; ++i)
        i32(b, 0);
    u8(b, 0);
    for (int i = 0; i < 8; ++i)
        f64(b, 0.0);
    for (int i = 0; i < 4; ++i)
        i32(b, -1);
    for (int i = 0; i < 3; ++i)
        emptyText(b); // name, description, matchType
    u16(b, 0);        // imageB
    for (int i = 0; i < 6; ++i)
        emptyText(b);
    u16(b, 0);    // imageA
    emptyText(b); // wordTemplateName
    emptyText(b); // templateNumber
    u16(b, 0);    // wordTemplate
    return b;
}

inline void newClass(Bytes &b, const std::string &name, std::uint16_t schema = 1)
{
    u16(b, 0xFFFF);
    u16(b, schema);
    u16(b, static_cast<std::uint16_t>(name.size()));
    append(b, name);
}

// An output item body with an empty name and zero fields, followed by its rec item count.
inline void emptyOutputItemBody(Bytes &b, std::uint16_t recItemCount)
{
    emptyText(b);
    for (int i = 0; i < 7; ++i)
        i32(b, 0);
    emptyText(b);
    for (int i = 0; i < 4; ++i)
        i32(b, 0);
    u16(b, recItemCount);
}

inline void emptyRecItemBody(Bytes &b)
{
    for (int i = 0; i < 38; ++i)
        u16(b, 0);
}

} // namespace tplbytes
