/*
 * Checks `loadPicture`, which turns picture files into grey images and refuses files whose
 * declared size is too large. Large pictures are built either for real or by patching a small
 * file's header so it declares a large size. The same refusal is also checked through the
 * `analyse` command. JPEG decoding is compared pixel by pixel against converting Qt's own decoded
 * image with `greyFromQImage`.
 */
#include "../uniquetemppath.h"
#include "clirun.h"
#include "syntheticsheet.h"

#include "imaging/qt/pictureloader.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace stenvo;
using namespace stenvo::testsheets;

namespace {

class PictureLoadingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = stenvo::testing::uniqueTempPath("stenvo_picture_loading");
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    QString path(const char *name) const { return qs(m_dir / name); }

    // A small picture whose header is patched to declare `width` x `height` pixels.
    QString declaringSize(const char *name, const char *format, int width, int height)
    {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::white);
        EXPECT_TRUE(image.save(path(name), format));
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        auto put16be = [&](qsizetype at, int v) {
            bytes[at] = char(v >> 8);
            bytes[at + 1] = char(v & 0xFF);
        };
        auto put32le = [&](qsizetype at, int v) {
            for (int i = 0; i < 4; ++i)
                bytes[at + i] = char((v >> (8 * i)) & 0xFF);
        };
        // In a baseline JPEG's SOF0 segment after the FF C0 marker come a 2-byte length, a 1-byte
        // precision, then big-endian height at offset 5 and width at offset 7.
        if (qstrcmp(format, "JPEG") == 0) {
            const qsizetype sof = bytes.indexOf(QByteArray("\xFF\xC0", 2));
            EXPECT_GT(sof, 0);
            put16be(sof + 5, height);
            put16be(sof + 7, width);
        } else { // BMP: info header width and height
            put32le(18, width);
            put32le(22, height);
        }
        file.seek(0);
        file.write(bytes);
        return path(name);
    }

    std::filesystem::path m_dir;
};

} // namespace

TEST_F(PictureLoadingTest, SheetsUpToA3At600DpiLoadAndLargerOnesAreRefusedWithTheReason)
{
    // A4 at 600 dpi in 24-bit colour needed more than Qt's default allocation limit.
    QImage a4(4960, 7016, QImage::Format_RGB888);
    a4.fill(Qt::white);
    ASSERT_TRUE(a4.save(path("a4-600dpi.png")));
    const LoadedPicture big = loadPicture(path("a4-600dpi.png"));
    ASSERT_EQ(big.status, LoadedPicture::Status::Loaded) << big.message;
    EXPECT_EQ(big.image.width, 4960);
    EXPECT_EQ(big.image.height, 7016);
    EXPECT_TRUE(big.message.empty());

    for (const char *format : {"JPEG", "BMP"}) {
        SCOPED_TRACE(format);
        const QString name = QStringLiteral("huge.%1").arg(QString::fromLatin1(format).toLower());
        // A declared size of 9000 x 12000 is beyond what the loader accepts, so both formats must
        // be refused with a reason naming the size and A3.
        const QString huge = declaringSize(name.toUtf8().constData(), format, 9000, 12000);
        const LoadedPicture refused = loadPicture(huge);
        EXPECT_EQ(refused.status, LoadedPicture::Status::TooLarge);
        EXPECT_NE(refused.message.find("9000×12000"), std::string::npos) << refused.message;
        EXPECT_NE(refused.message.find("A3"), std::string::npos) << refused.message;

        const CliRun run = runCli({QStringLiteral("analyse"), huge});
        EXPECT_EQ(run.status, 1);
        // `analyse` must pass the loader's message through unchanged, both in its JSON and on
        // stderr.
        EXPECT_EQ(run.out, "{\"ok\": false, \"stage\": \"load\", \"message\": \"" + refused.message + "\"}\n");
        EXPECT_EQ(run.err, refused.message + "\n");
    }
}

TEST_F(PictureLoadingTest, JpegScansDecodeStraightToGreyAsQtDecodesThem)
{
    SheetLayout layout;
    const GreyImage sheet = drawSheet(layout);
    QImage grey(sheet.width, sheet.height, QImage::Format_Grayscale8);
    for (int y = 0; y < sheet.height; ++y)
        std::copy(sheet.row(y), sheet.row(y) + sheet.width, grey.scanLine(y));
    struct Case
    {
        const char *name;
        QImage image;
        int tolerance; // colour JPEGs: luminance against the (11 R + 16 G + 5 B) / 32 weights
    };
    // The grey JPEG must match Qt's decoding exactly. The colour JPEG holds the same grey content
    // and may differ by up to 3 levels.
    const Case cases[] = {{"grey.jpg", grey, 0}, {"colour.jpeg", grey.convertToFormat(QImage::Format_RGB32), 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.image.save(path(c.name), "JPEG", 90));
        const LoadedPicture picture = loadPicture(path(c.name));
        ASSERT_EQ(picture.status, LoadedPicture::Status::Loaded);
        const GreyImage viaQt = greyFromQImage(QImage(path(c.name)));
        ASSERT_EQ(picture.image.width, viaQt.width);
        ASSERT_EQ(picture.image.height, viaQt.height);
        int worst = 0;
        // Both images have the same width and height, so their pixel buffers can be compared index
        // by index.
        for (std::size_t i = 0; i < viaQt.pixels.size(); ++i)
            worst = std::max(worst, std::abs(int(picture.image.pixels[i]) - int(viaQt.pixels[i])));
        EXPECT_LE(worst, c.tolerance);
    }

    // A JPEG under another extension still loads, through Qt.
    std::filesystem::copy_file(m_dir / "colour.jpeg", m_dir / "scan.data");
    // The extension `.data` names no picture format, yet the file still loads.
    EXPECT_EQ(loadPicture(path("scan.data")).status, LoadedPicture::Status::Loaded);
}
