/*
 * Exercises the picture commands `analyse`, `frame`, `measure` and `new` through the command line.
 * Pictures are drawn as grey images, saved through Qt in the format their file extension names,
 * and passed to `runCli`. JSON printed on stdout is parsed with `parse` or compared as exact text.
 * Templates written by `new` are read back with `TplFile`, and their PCX pictures are decoded with
 * `PcxCodec`.
 */
#include "../uniquetemppath.h"
#include "clirun.h"
#include "syntheticsheet.h"

#include "imaging/pcxcodec.h"
#include "tplfile.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace stenvo;
using namespace stenvo::testsheets;

namespace {

class PictureCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = stenvo::testing::uniqueTempPath("stenvo_cli_pictures");
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Saves a grey picture through Qt in the format its extension names.
    std::filesystem::path save(const GreyImage &image, const char *name)
    {
        QImage q(image.width, image.height, QImage::Format_Grayscale8);
        for (int y = 0; y < image.height; ++y)
            std::copy(image.row(y), image.row(y) + image.width, q.scanLine(y));
        const auto path = m_dir / name;
        EXPECT_TRUE(q.save(qs(path), nullptr, 95)) << name;
        return path;
    }

    std::filesystem::path m_dir;
};

// Returns an empty object when the text is not a JSON object, so key lookups then fail the test
// rather than crash.
QJsonObject parse(const std::string &text)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

} // namespace

TEST_F(PictureCommandTest, AnalyseStraightensAndWritesTheOneBitPicture)
{
    SheetLayout layout;
    // Turning the sheet by one degree checks that `analyse` reports and corrects the rotation.
    layout.degrees = 1.0;
    const auto picture = save(drawSheet(layout), "turned.bmp");
    const auto pcx = m_dir / "out.pcx";
    const CliRun run = runCli({QStringLiteral("analyse"), qs(picture), QStringLiteral("--pcx"), qs(pcx)});
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    const QJsonObject result = parse(run.out);
    EXPECT_TRUE(result[u"ok"].toBool());
    EXPECT_NEAR(result[u"angle"].toDouble(), 1.0, 0.06);
    // The frame height and width must match the drawn layout within 3 pixels after straightening.
    EXPECT_NEAR(result[u"Bm"].toInt() - result[u"T"].toInt(), layout.bottom - layout.top, 3);
    EXPECT_NEAR(result[u"R"].toInt() - result[u"L"].toInt(), layout.right - layout.left, 3);

    std::ifstream in(pcx, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A PCX header takes 128 bytes, so a larger file must also contain image data; byte 3 of the
    // header is bits per pixel.
    ASSERT_GT(bytes.size(), 128u);
    EXPECT_EQ(bytes[3], 1) << "one bit per pixel";
    const auto decoded = PcxCodec::decode(bytes);
    ASSERT_TRUE(decoded);

    // The written PCX is itself a picture the tool can read, with the same frame.
    const CliRun again = runCli({QStringLiteral("frame"), qs(pcx)});
    ASSERT_EQ(again.status, 0) << again.out;
    const QJsonObject frame = parse(again.out);
    for (const char16_t *key : {u"T", u"Bm", u"L", u"R"})
        EXPECT_EQ(frame[QStringView(key)].toInt(), result[QStringView(key)].toInt());
}

// On failure, `analyse` exits with 1 and prints one JSON line naming the stage that failed and its
// message.
TEST_F(PictureCommandTest, AnalyseReportsTheFailingStage)
{
    struct Case
    {
        std::filesystem::path path;
        const char *stage;
        const char *message;
    };
    // A uniform grey page at level 230 has no table lines, so loading succeeds but straightening
    // fails.
    const GreyImage blank(400, 300, 230);
    const Case cases[] = {
        {save(blank, "blank.bmp"), "straighten", "图片上找不到表格：没有足够长的表格线（空白页，或对比度太低）"},
        {m_dir / "missing.bmp", "load", "无法读取图片"},
        {save(blank, "noextension.bmp").replace_extension(), "load", "无法读取图片"},
    };
    // This copy must follow building `cases`, because `blank.bmp` is only saved inside the
    // initialiser. It creates the extensionless BMP that the third case expects to be refused at
    // the load stage.
    std::filesystem::copy_file(m_dir / "blank.bmp", m_dir / "noextension");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.string());
        const CliRun run = runCli({QStringLiteral("analyse"), qs(c.path)});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out,
                  std::string("{\"ok\": false, \"stage\": \"") + c.stage + "\", \"message\": \"" + c.message + "\"}\n");
    }
}

TEST_F(PictureCommandTest, FrameAndMeasureWorkOnTheGreyPicture)
{
    GreyImage image(600, 800, 255);
    // The outer table has a 3-pixel line with top 120, bottom 700, left 80 and right 520; `frame`
    // must report exactly these values.
    drawFrame(image, 120, 700, 80, 520, 3);
    drawFrame(image, 300, 319, 200, 219, 1); // a printed answer box
    fillRect(image, 205, 305, 210, 310);     // a mark in it
    const auto picture = save(image, "table.bmp");

    CliRun run = runCli({QStringLiteral("frame"), qs(picture)});
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, "{\"ok\": true, \"T\": 120, \"Bm\": 700, \"L\": 80, \"R\": 520}\n");

    // The measured area, 301 to 318 both ways, lies just inside the one-pixel outline of the
    // answer box.
    run = runCli({QStringLiteral("measure"), qs(picture), QStringLiteral("301"), QStringLiteral("318"),
                  QStringLiteral("201"), QStringLiteral("218")});
    ASSERT_EQ(run.status, 0);
    const QJsonObject inside = parse(run.out);
    EXPECT_TRUE(inside[u"result"].toBool());
    EXPECT_TRUE(inside[u"outlineClean"].toBool());
    // The area is 18 x 18 = 324 pixels, and the 6 x 6 mark covers 36 of them. The ratio is
    // compared as a float-computed value widened to double.
    EXPECT_EQ(inside[u"inkRatio"].toDouble(), static_cast<double>(36.0f / 324.0f));
    // The widest blob spans 6 of the area's 18 columns.
    EXPECT_EQ(inside[u"widestBlobRatio"].toDouble(), 6.0 / 18.0);

    run = runCli({QStringLiteral("measure"), qs(picture), QStringLiteral("400"), QStringLiteral("420"),
                  QStringLiteral("300"), QStringLiteral("320")});
    // A blank area prints only `result` and `outlineClean`, with no ratio fields.
    EXPECT_EQ(run.out, "{\"result\": false, \"outlineClean\": true}\n") << "no ratios without ink";

    const GreyImage blank(300, 300, 255);
    run = runCli({QStringLiteral("frame"), qs(save(blank, "blank.bmp"))});
    EXPECT_EQ(run.status, 1);
    // When no frame is found, `frame` exits with 1 and reports -1 for every edge.
    EXPECT_EQ(run.out, "{\"ok\": false, \"T\": -1, \"Bm\": -1, \"L\": -1, \"R\": -1}\n");
}

TEST_F(PictureCommandTest, NewBuildsATwoSidedTemplate)
{
    SheetLayout layout;
    const auto a = save(drawSheet(layout), "a.jpg");
    // Side B is a BMP turned by -0.5 degrees while side A is an upright JPEG, so `new` must
    // straighten each side on its own.
    layout.degrees = -0.5;
    const auto b = save(drawSheet(layout), "b.bmp");
    const auto out = m_dir / "new.tpl";
    const CliRun run = runCli({QStringLiteral("new"), QStringLiteral("--name"), QStringLiteral("期末"),
                               QStringLiteral("--side-a"), qs(a), QStringLiteral("--side-b"), qs(b),
                               QStringLiteral("--description"), QStringLiteral("说明"), QStringLiteral("--match-type"),
                               QStringLiteral("M"), QStringLiteral("--template-number"), QStringLiteral("3"), qs(out)});
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    EXPECT_TRUE(parse(run.out)[u"ok"].toBool());

    TplFile file;
    TemplateContent content;
    ASSERT_TRUE(file.read(out, content)) << file.errorString();
    EXPECT_EQ(content.name, u"期末");
    EXPECT_EQ(content.description, u"说明");
    EXPECT_EQ(content.matchType, u"M");
    EXPECT_EQ(content.templateNumber, u"3");
    EXPECT_TRUE(content.hasSecondary);
    ASSERT_TRUE(PcxCodec::decode(content.imageA));
    ASSERT_TRUE(PcxCodec::decode(content.imageB));
    // A new template starts with no output items.
    EXPECT_TRUE(content.outputItems.empty());
}

TEST_F(PictureCommandTest, NewRefusesSidesOfDifferentShape)
{
    SheetLayout layout;
    const auto a = save(drawSheet(layout), "a.bmp");
    // Moving side B's bottom line changes its aspect ratio against side A, which `new` refuses
    // with a message on stderr.
    layout.bottom = 1050;
    const auto b = save(drawSheet(layout), "b.bmp");
    const auto out = m_dir / "new.tpl";
    const CliRun run = runCli({QStringLiteral("new"), QStringLiteral("--name"), QStringLiteral("x"),
                               QStringLiteral("--side-a"), qs(a), QStringLiteral("--side-b"), qs(b), qs(out)});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "A卡B卡长宽比不同，请检查。\n");
    EXPECT_FALSE(std::filesystem::exists(out));

    const CliRun blank = runCli({QStringLiteral("new"), QStringLiteral("--name"), QStringLiteral("x"),
                                 QStringLiteral("--side-a"), qs(save(GreyImage(300, 300, 230), "blank.bmp")), qs(out)});
    EXPECT_EQ(blank.status, 1);
    // A side that fails straightening is reported on stdout with the side letter, and no template
    // is written.
    EXPECT_EQ(blank.out, "{\"ok\": false, \"side\": \"A\", \"stage\": \"straighten\", \"message\": "
                         "\"图片上找不到表格：没有足够长的表格线（空白页，或对比度太低）\"}\n");
    EXPECT_FALSE(std::filesystem::exists(out));
}
