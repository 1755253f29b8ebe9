#pragma once

#include "imaging/greyimage.h"

#include <QImage>
#include <QString>

namespace stenvo {

// The result of loading a sheet picture for import.
struct LoadedPicture
{
    enum class Status {
        Loaded,
        NoExtension, // the path has no extension: the command ends silently
        Failed,      // the picture does not load
    };
    Status status = Status::Failed;
    GreyImage image; // 8-bit grey when loaded
};

// Loads a sheet picture by its extension, compared in lower case: "bmp" BMP,
// "jpg"/"jpeg" JPEG, "tif"/"tiff" TIFF through QImage, "pcx" with the project's own
// codec; any other extension is left to whichever decoder recognises the content.
// The picture is converted to 8-bit grey.
LoadedPicture loadPicture(const QString &path);

// Converts any QImage to the 8-bit grey working image with the weights (11 R + 16 G + 5 B) / 32.
GreyImage greyFromQImage(const QImage &image);

} // namespace stenvo
