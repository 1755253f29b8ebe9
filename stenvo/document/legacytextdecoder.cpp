#include "legacytextdecoder.h"

namespace stenvo {

std::u16string decodeAsciiOnly(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text.push_back(byte < 0x80 ? static_cast<char16_t>(byte) : u'\uFFFD');
    }
    return text;
}

} // namespace stenvo
