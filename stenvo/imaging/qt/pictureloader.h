#pragma once

#include "imaging/greyimage.h"

#include <QImage>
#include <QString>

#include <cstdint>

namespace stenvo {

// The largest sheet scan the loader accepts: an A3 page at 600 dpi (7016 x 9921 pixels)
// with some room for a scanner's margins.
inline constexpr std::uint64_t kMaxSheetPixels = 72'000'000;

// The result of loading a sheet picture for import.
struct LoadedPicture
{
    enum class Status {
        Loaded,
        NoExtension, // the path has no extension: the command ends silently
        Failed,      // the picture does not load
        TooLarge,    // more pixels than a sheet scan needs; `message` says so
    };
    Status status = Status::Failed;
    GreyImage image;     // 8-bit grey when loaded
    std::string message; // why a picture was refused (UTF-8), for TooLarge
};

// Loads a sheet picture by its extension, compared in lower case: "bmp" BMP,
// "jpg"/"jpeg" JPEG, "tif"/"tiff" TIFF through QImage, "pcx" with the project's own
// codec; any other extension is left to whichever decoder recognises the content.
// The picture goes straight to 8-bit grey: JPEG decodes to its luminance, grey and
// palette pictures are copied or looked up without a detour through 32-bit colour.
LoadedPicture loadPicture(const QString &path);

// Converts any QImage to the 8-bit grey working image with the weights (11 R + 16 G + 5 B) / 32.
GreyImage greyFromQImage(const QImage &image);

// The message for a picture of `width` x `height` pixels beyond kMaxSheetPixels.
std::string tooLargeMessage(const QString &path, int width, int height);

} // namespace stenvo
