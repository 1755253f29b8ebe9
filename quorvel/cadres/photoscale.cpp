/*
 * Fits a photo into a 240 × 300 box by its tighter ratio and encodes the scaled picture as JPEG.
 */
#include "photoscale.h"

#include <QBuffer>

namespace quorvel {

QSize photoStoredSize(QSize original)
{
    if (original.isEmpty())
        return {};
    const double a = original.width() / 240.0;
    const double b = original.height() / 300.0;
    // a < b means the height limits: 300 × 600 gives a 1.25 and b 2, hence 150 × 300; smaller
    // pictures are enlarged, 120 × 150 becoming 240 × 300.
    if (a < b)
        return {int(original.width() / b), 300};
    if (a > b)
        return {240, int(original.height() / a)};
    return {240, 300};
}

QByteArray photoToJpeg(const QImage &image)
{
    if (image.isNull())
        return {};
    const QImage scaled = image.scaled(photoStoredSize(image.size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    scaled.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG");
    return bytes;
}

} // namespace quorvel
