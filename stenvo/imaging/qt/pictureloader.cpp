/*
 * Loads a sheet picture from a path into an 8-bit grey image, choosing decoders by extension. PCX
 * goes to the project codec. JPEG goes first to the libjpeg grey decoder and falls back to Qt only
 * when that result is Failed. Everything else goes through QImageReader, with a format given for
 * known extensions. For a file with an unknown extension that Qt cannot read, a last attempt is
 * made as PCX. Each path checks the pixel count against kMaxSheetPixels before decoding.
 */
#include "pictureloader.h"

#include "jpeggreydecoder.h"

#include "imaging/pcxcodec.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <span>

namespace stenvo {

namespace {

std::span<const std::uint8_t> asBytes(const QByteArray &bytes)
{
    // Only a view: it stays valid as long as the QByteArray it was made from.
    return {reinterpret_cast<const std::uint8_t *>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An unreadable file yields empty bytes, which every decoder then refuses.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

LoadedPicture loaded(GreyImage image)
{
    LoadedPicture result;
    // A null image keeps the default Failed status.
    if (image.isNull())
        return result;
    result.status = LoadedPicture::Status::Loaded;
    result.image = std::move(image);
    return result;
}

LoadedPicture tooLarge(const QString &path, int width, int height)
{
    LoadedPicture result;
    result.status = LoadedPicture::Status::TooLarge;
    result.message = tooLargeMessage(path, width, height);
    return result;
}

LoadedPicture loadJpeg(const QString &path, const QByteArray &bytes)
{
    JpegGreyResult jpeg = decodeJpegGrey(asBytes(bytes), kMaxSheetPixels);
    switch (jpeg.status) {
    case JpegGreyResult::Status::Decoded:
        return loaded(std::move(jpeg.image));
    case JpegGreyResult::Status::TooLarge:
        return tooLarge(path, jpeg.width, jpeg.height);
    default:
        // NotHandled and Failed both map to Failed, which tells loadPicture to try Qt's decoder.
        return {}; // Qt's decoder tries next
    }
}

// Qt's decoders, with the allocation limit raised to what the largest accepted sheet
// needs in the widest format they decode to (64 bits a pixel).
LoadedPicture loadThroughQt(const QString &path, const char *format)
{
    QImageReader reader(path, format);
    reader.setAutoTransform(false);
    // Reads only the header, so an oversized picture is refused before any pixels are decoded.
    const QSize size = reader.size();
    if (size.isValid()
        && static_cast<std::uint64_t>(size.width()) * static_cast<std::uint64_t>(size.height()) > kMaxSheetPixels)
        return tooLarge(path, size.width(), size.height());
    // The limit is in megabytes: 72,000,000 x 8 / 1,048,576 truncates to 549, plus one gives 550.
    reader.setAllocationLimit(static_cast<int>(kMaxSheetPixels * 8 / (1024 * 1024) + 1));
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    return loaded(greyFromQImage(image));
}

} // namespace

std::string tooLargeMessage(const QString &path, int width, int height)
{
    // Builds the refusal message from the file name and the dimensions.
    return QStringLiteral("图片 %1 有 %2×%3 像素，超过了答题卡扫描的上限（A3 纸 600 dpi，约 7016×9921 像素）。"
                          "请以较低的分辨率重新扫描。")
        .arg(QFileInfo(path).fileName())
        .arg(width)
        .arg(height)
        .toStdString();
}

GreyImage greyFromQImage(const QImage &source)
{
    if (source.isNull())
        return {};
    GreyImage grey(source.width(), source.height());
    // Grey pictures are copied row by row, since each row already has one byte per pixel.
    if (source.format() == QImage::Format_Grayscale8) {
        for (int y = 0; y < source.height(); ++y)
            std::copy_n(source.constScanLine(y), source.width(), grey.row(y));
        return grey;
    }
    if (source.format() == QImage::Format_Indexed8 || source.format() == QImage::Format_Mono
        || source.format() == QImage::Format_MonoLSB) {
        // Palette pictures (1-bit scans among them) are looked up pixel by pixel.
        const QList<QRgb> table = source.colorTable();
        // Indices beyond the colour table map to 0, which is black.
        std::uint8_t levels[256] = {};
        for (int i = 0; i < table.size() && i < 256; ++i)
            levels[i] = greyOf(qRed(table[i]), qGreen(table[i]), qBlue(table[i]));
        for (int y = 0; y < source.height(); ++y) {
            std::uint8_t *out = grey.row(y);
            for (int x = 0; x < source.width(); ++x)
                out[x] = levels[source.pixelIndex(x, y) & 0xFF];
        }
        return grey;
    }
    // These two formats already store one QRgb per pixel; any other format is converted to RGB32
    // first.
    const QImage rgb = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
                           ? source
                           : source.convertToFormat(QImage::Format_RGB32);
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
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension.isEmpty())
        return {LoadedPicture::Status::NoExtension, {}, {}};
    if (extension == u"pcx") {
        // A failed decode returns a default result, whose status is Failed.
        const std::optional<GreyImage> grey = PcxCodec::decode(asBytes(readFile(path)));
        return grey ? loaded(std::move(*grey)) : LoadedPicture{};
    }
    const bool jpeg = extension == u"jpg" || extension == u"jpeg";
    if (jpeg) {
        // TooLarge and Decoded are final; only Failed moves on to Qt.
        LoadedPicture picture = loadJpeg(path, readFile(path));
        if (picture.status != LoadedPicture::Status::Failed)
            return picture;
    }
    // A null format lets QImageReader detect the format from the content.
    const char *format = nullptr;
    if (extension == u"bmp")
        format = "BMP";
    else if (jpeg)
        format = "JPEG";
    else if (extension == u"tif" || extension == u"tiff")
        format = "TIFF";
    LoadedPicture picture = loadThroughQt(path, format);
    // Only when the extension named no known format is the file tried as PCX.
    if (picture.status == LoadedPicture::Status::Failed && !format) {
        // An unknown extension may still hold a PCX picture.
        const std::optional<GreyImage> grey = PcxCodec::decode(asBytes(readFile(path)));
        if (grey)
            return loaded(std::move(*grey));
    }
    return picture;
}

} // namespace stenvo
