#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace stenvo {

// Decodes an 8-bit text of an older template (system code page, GBK) to UTF-16.
using LegacyTextDecoder = std::function<std::u16string(std::string_view)>;

// The decoder used when none is supplied: ASCII passes through, every other byte
// becomes U+FFFD. Programs install a real GBK decoder (see document/qt).
std::u16string decodeAsciiOnly(std::string_view bytes);

} // namespace stenvo
