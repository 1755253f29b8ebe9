#pragma once

#include "legacytextdecoder.h"

namespace stenvo {

// GBK decoding through Qt, for programs that prefer Qt's converter to the document
// library's own default (decodeGbk). Bytes that are not valid GBK become U+FFFD.
// Falls back to the library's default when the Qt build has no GBK support.
LegacyTextDecoder gbkTextDecoder();

} // namespace stenvo
