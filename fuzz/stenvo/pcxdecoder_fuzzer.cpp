// Feeds arbitrary bytes to the PCX decoder. A decoded picture must re-encode as a
// 1-bit PCX that decodes to its thresholded pixels; small pictures also go through
// the analysis steps, which must cope with whatever the decoder produces.

#include "imaging/boxmeasurement.h"
#include "imaging/framedetector.h"
#include "imaging/pcxcodec.h"
#include "imaging/straightener.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::optional<stenvo::GreyImage> image = stenvo::PcxCodec::decode({data, size});
    if (!image)
        return 0;
    if (image->isNull() || image->pixels.size() != std::size_t(image->width) * std::size_t(image->height))
        std::abort();
    const std::vector<std::uint8_t> mono = stenvo::PcxCodec::encodeMono(*image);
    const std::optional<stenvo::GreyImage> back = stenvo::PcxCodec::decode(mono);
    if (!back || back->width != image->width || back->height != image->height)
        std::abort();
    for (std::size_t i = 0; i < image->pixels.size(); ++i)
        if (back->pixels[i] != (image->pixels[i] < 128 ? 0 : 255))
            std::abort();

    if (std::size_t(image->width) * std::size_t(image->height) <= 160 * 160) {
        const int w = image->width, h = image->height;
        stenvo::measureBox(*image, stenvo::PixelBox{h / 4, h - 1 - h / 4, -2, w + 1});
        stenvo::GreyImage copy = *image;
        stenvo::detectFrame(copy);
        copy = *image;
        stenvo::measureSkew(copy);
    }
    return 0;
}
