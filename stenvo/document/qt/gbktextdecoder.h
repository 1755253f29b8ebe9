#pragma once

#include "legacytextdecoder.h"

namespace stenvo {

// A decoder for the 8-bit texts of older template files, which were written in the
// system code page (GBK). Bytes that are not valid GBK become U+FFFD. Falls back to
// the ASCII-only decoder when the Qt build has no GBK support.
LegacyTextDecoder gbkTextDecoder();

} // namespace stenvo
