#pragma once

#include "greyimage.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace stenvo {

// The ZSoft PCX picture format: writing the 1-bit black-and-white files stored in
// templates, reading the usual depths (1, 2, 4 and 8 bits with one plane, 1 bit with
// up to four planes, 24 and 32 bits as 8-bit planes) straight into an 8-bit grey image.
class PcxCodec
{
public:
    // Decodes a PCX file and converts it to grey with the weights (11 R + 16 G + 5 B) / 32.
    // Returns nothing for bytes that are not a complete PCX picture. Sizes are checked
    // against the bytes present before anything is allocated.
    static std::optional<GreyImage> decode(std::span<const std::uint8_t> bytes);

    // Encodes `image` as a 1-bit PCX (palette entry 0 black, 1 white): pixels below
    // `threshold` become black. Empty for an empty image or one wider or higher than 65535.
    static std::vector<std::uint8_t> encodeMono(const GreyImage &image, int threshold = 128, int dotsPerInch = 300);

    // Pixel count above which decoding refuses a picture.
    static constexpr std::uint64_t maxPixels = std::uint64_t(1) << 28;
};

// The grey value of an RGB colour as used throughout the imaging code.
inline std::uint8_t greyOf(int r, int g, int b)
{
    return static_cast<std::uint8_t>((r * 11 + g * 16 + b * 5) / 32);
}

} // namespace stenvo
