/*
 * Tests the picture chooser and loader used when a new table is made: every extension the
 * chooser's filter lists must load, and files that are not pictures, too large or blank must each
 * be refused with a readable message. Pictures are written to a unique temporary folder, loaded
 * back through loadPicture, and judged with pictureLoadMessage and pictureCheckMessage.
 */
#include "../uniquetemppath.h"

#include "newtablepictures.h"

#include "imaging/sidepipeline.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <filesystem>

using namespace stenvo;
using stenvo::testing::uniqueTempPath;

namespace {

QString qs(const std::filesystem::path &path)
{
    // Goes through UTF-16 so the non-ASCII file names used below reach Qt intact.
    return QString::fromStdU16String(path.u16string());
}

bool writeBytes(const std::filesystem::path &path, const QByteArray &bytes)
{
    QFile file(qs(path));
    // True only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Every extension the chooser offers is one the loader reads, PNG among them.
TEST(NewTablePictures, TheChooserOffersEveryFormatTheLoaderReads)
{
    const auto dir = uniqueTempPath("stenvo_pictures");
    std::filesystem::create_directories(dir);
    QImage picture(40, 30, QImage::Format_Grayscale8);
    picture.fill(200);
    GreyImage grey(40, 30, 200);

    const QStringList filters = pictureNameFilters();
    ASSERT_FALSE(filters.isEmpty());
    QStringList extensions;
    // The first filter entry lists every extension as "*.ext"; the capture keeps the part after
    // the dot.
    for (const QRegularExpressionMatch &m : QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).globalMatch(filters[0]))
        extensions << m.captured(1);
    EXPECT_TRUE(extensions.contains(QStringLiteral("png")));
    EXPECT_TRUE(extensions.contains(QStringLiteral("pcx")));
    for (const QString &extension : extensions) {
        SCOPED_TRACE(extension.toStdString());
        const auto path = dir / ("sheet." + extension.toStdString());
        if (extension == u"pcx") {
            // The pcx file comes from encodeSide on a uniform grey image of the same 40 by 30 size
            // rather than from QImage.
            const std::vector<std::uint8_t> pcx = encodeSide(grey);
            ASSERT_TRUE(writeBytes(path, QByteArray(reinterpret_cast<const char *>(pcx.data()), pcx.size())));
        } else {
            // A "jpeg" extension is saved with the "jpg" format name; every other extension is
            // used as the format name directly.
            ASSERT_TRUE(picture.save(qs(path), extension == u"jpeg" ? "jpg" : extension.toLatin1().constData()));
        }
        const LoadedPicture loaded = loadPicture(qs(path));
        EXPECT_EQ(loaded.status, LoadedPicture::Status::Loaded);
        EXPECT_EQ(loaded.image.width, 40);
        EXPECT_TRUE(pictureLoadMessage(loaded, qs(path)).empty());
    }
    // Each format also has its own entry.
    for (const char *single : {"bmp (", "pcx (", "tif (", "jpg (", "png ("})
        EXPECT_EQ(filters.filter(QString::fromLatin1(single)).size(), 1) << single;
    std::filesystem::remove_all(dir);
}

// A file that is not a picture, a picture beyond a sheet scan's size and a white page are
// each refused with a sentence saying what is wrong.
TEST(NewTablePictures, RefusedPicturesSayWhy)
{
    const auto dir = uniqueTempPath("stenvo_pictures");
    std::filesystem::create_directories(dir);

    // A text file given a picture extension, so the refusal must come from its content, not its
    // name.
    const auto text = dir / "名单.jpg";
    ASSERT_TRUE(writeBytes(text, "姓名,性别\n张三,男\n"));
    const LoadedPicture notPicture = loadPicture(qs(text));
    ASSERT_NE(notPicture.status, LoadedPicture::Status::Loaded);
    const std::string notPictureMessage = pictureLoadMessage(notPicture, qs(text));
    // rfind from position 0 matches only at the start, so this checks that the message begins with
    // the sentence naming the file.
    EXPECT_EQ(notPictureMessage.rfind("无法读取图片 名单.jpg", 0), 0u) << notPictureMessage;

    const auto huge = dir / "huge.png";
    // 9000 by 9000 pixels, which the message must report as its size.
    QImage white(9000, 9000, QImage::Format_Mono);
    white.fill(1);
    ASSERT_TRUE(white.save(qs(huge)));
    const LoadedPicture tooLarge = loadPicture(qs(huge));
    ASSERT_EQ(tooLarge.status, LoadedPicture::Status::TooLarge);
    EXPECT_NE(pictureLoadMessage(tooLarge, qs(huge)).find("9000×9000"), std::string::npos);

    // An all-white 1000 by 1400 page must be refused with a message naming picture A and the blank
    // page.
    const GreyImage page(1000, 1400, 255);
    const NewTableCheck blank = checkNewTablePictures(page, nullptr);
    ASSERT_FALSE(blank.ok);
    const std::string blankMessage = pictureCheckMessage(blank);
    EXPECT_NE(blankMessage.find("主表格图片(A)"), std::string::npos) << blankMessage;
    EXPECT_NE(blankMessage.find("空白页"), std::string::npos) << blankMessage;

    NewTableCheck shapes;
    // A check that carries only a message has that message passed through unchanged.
    shapes.message = kAspectRatioMessage;
    EXPECT_EQ(pictureCheckMessage(shapes), kAspectRatioMessage);
    std::filesystem::remove_all(dir);
}
