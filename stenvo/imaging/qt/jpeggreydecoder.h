#pragma once

#include "imaging/greyimage.h"

#include <cstdint>
#include <optional>
#include <span>

namespace stenvo {

// Decodes a JPEG file straight to 8-bit grey at full size: libjpeg delivers the
// luminance channel, skipping the colour conversion and the chroma upsampling that
// a colour decode would spend most of its time on.
struct JpegGreyResult
{
    enum class Status {
        Decoded,
        NotHandled, // not a JPEG this decoder reads (CMYK, a damaged header): try another decoder
        TooLarge,   // more pixels than `maxPixels`; nothing was allocated
        Failed,     // the picture data is damaged
    };
    Status status = Status::NotHandled;
    int width = 0;
    int height = 0;
    GreyImage image;
};

JpegGreyResult decodeJpegGrey(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels);

} // namespace stenvo
