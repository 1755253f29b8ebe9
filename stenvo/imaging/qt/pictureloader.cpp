#include "pictureloader.h"

#include "imaging/pcxcodec.h"

#include <QFile>
#include <QFileInfo>

#include <span>

namespace stenvo {

namespace {

std::optional<GreyImage> decodePcxFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    return PcxCodec::decode(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                                          static_cast<std::size_t>(bytes.size())));
}

} // namespace

GreyImage greyFromQImage(const QImage &source)
{
    if (source.isNull())
        return {};
    const QImage rgb = source.convertToFormat(QImage::Format_RGB32);
    GreyImage grey(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        std::uint8_t *out = grey.row(y);
        for (int x = 0; x < rgb.width(); ++x)
            out[x] = greyOf(qRed(line[x]), qGreen(line[x]), qBlue(line[x]));
    }
    return grey;
}

LoadedPicture loadPicture(const QString &path)
{
    LoadedPicture result;
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension.isEmpty()) {
        result.status = LoadedPicture::Status::NoExtension;
        return result;
    }
    std::optional<GreyImage> grey;
    if (extension == u"pcx") {
        grey = decodePcxFile(path);
    } else {
        const char *format = nullptr;
        if (extension == u"bmp")
            format = "BMP";
        else if (extension == u"jpg" || extension == u"jpeg")
            format = "JPEG";
        else if (extension == u"tif" || extension == u"tiff")
            format = "TIFF";
        QImage image(path, format);
        if (!image.isNull())
            grey = greyFromQImage(image);
        else if (!format)
            grey = decodePcxFile(path); // an unknown extension may still hold a PCX picture
    }
    if (!grey || grey->isNull())
        return result;
    result.status = LoadedPicture::Status::Loaded;
    result.image = std::move(*grey);
    return result;
}

} // namespace stenvo
