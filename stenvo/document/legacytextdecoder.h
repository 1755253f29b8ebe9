#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace stenvo {

// Decodes an 8-bit text of an older template (system code page, GBK) to UTF-16.
using LegacyTextDecoder = std::function<std::u16string(std::string_view)>;

// The decoder used when none is supplied: GBK, the code page older templates were
// written in. A byte sequence that is not GBK becomes U+FFFD for its first byte and
// decoding goes on after it; without a GBK converter on the system every byte
// outside ASCII becomes U+FFFD.
std::u16string decodeGbk(std::string_view bytes);

// ASCII passes through, every other byte becomes U+FFFD.
std::u16string decodeAsciiOnly(std::string_view bytes);

} // namespace stenvo
