/*
 * Decodes JPEG data from memory with libjpeg, turning any library error into a status instead of a
 * process exit. The error handler jumps back to a setjmp point. A flag records whether decoding
 * had started, which separates an unreadable header from damaged picture data. The size is checked
 * against maxPixels after the header but before the image is allocated.
 */
#include "jpeggreydecoder.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace stenvo {

namespace {

struct ErrorManager
{
    // `base` comes first, so the library's error pointer can be cast to the whole struct.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void leaveOnError(j_common_ptr info)
{
    // Replaces libjpeg's default exit on fatal errors with a jump back into decodeJpegGrey.
    std::longjmp(reinterpret_cast<ErrorManager *>(info->err)->jump, 1);
}

// Warnings and messages are dropped rather than printed.
void stayQuiet(j_common_ptr) {}

} // namespace

JpegGreyResult decodeJpegGrey(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels)
{
    // Everything that outlives a jump back to setjmp is declared before it.
    JpegGreyResult result;
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = leaveOnError;
    errors.base.output_message = stayQuiet;
    // Made volatile so its value after the longjmp is the one last stored.
    volatile bool started = false;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        // An error while reading the header gives NotHandled; an error after decoding began gives
        // Failed.
        result.status = started ? JpegGreyResult::Status::Failed : JpegGreyResult::Status::NotHandled;
        result.image = GreyImage();
        return result;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    result.width = static_cast<int>(info.image_width);
    result.height = static_cast<int>(info.image_height);
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        jpeg_destroy_decompress(&info);
        // Status stays NotHandled here, with width and height already filled in.
        return result; // no grey output from these; Qt converts them
    }
    if (static_cast<std::uint64_t>(info.image_width) * info.image_height > maxPixels) {
        jpeg_destroy_decompress(&info);
        result.status = JpegGreyResult::Status::TooLarge;
        return result;
    }
    started = true;
    // Asks libjpeg for a single grey channel, so each output row is one byte per pixel.
    info.out_color_space = JCS_GRAYSCALE;
    jpeg_start_decompress(&info);
    result.image = GreyImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    while (info.output_scanline < info.output_height) {
        // Scan lines are decoded straight into the image's own rows, with no intermediate buffer.
        JSAMPROW row = result.image.row(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    result.status = JpegGreyResult::Status::Decoded;
    return result;
}

} // namespace stenvo
