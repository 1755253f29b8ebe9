/*
 * Tests the dump and rewrite commands of the stenvo command line on template files written by
 * TplFile, and the way the program reports usage errors. Each test gets an empty folder of its own
 * from the fixture, which is removed afterwards, and write stores a TemplateContent there.
 * sampleTemplate fills fields with values that are hard to print exactly. This lets the dump be
 * checked both as exact text and by reading its JSON back.
 */
#include "../uniquetemppath.h"
#include "clirun.h"

#include "tplfile.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

using namespace stenvo;

namespace {

class DumpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = stenvo::testing::uniqueTempPath("stenvo_cli_dump");
        // The folder is emptied first, so each test starts with nothing in it.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::filesystem::path write(const char *name, const TemplateContent &content)
    {
        // A failed write marks the test failed, but the path is still returned.
        const auto path = m_dir / name;
        TplFile file;
        EXPECT_TRUE(file.write(path, content)) << file.errorString();
        return path;
    }

    std::filesystem::path m_dir;
};

std::vector<std::uint8_t> fileBytes(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as bytes, or nothing when it cannot be opened.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TemplateContent sampleTemplate()
{
    TemplateContent c;
    // A negative value checks that spare numbers keep their sign.
    c.spare = {1, 2, 3, -4};
    c.hasSecondary = true;
    c.abMark.topMargin = 0.1;
    // Quotes and non-ASCII letters in the name must be escaped in the JSON and come back
    // unchanged.
    c.name = u"答题卡 \"一\"";
    c.loginAddress = u"addr";
    c.imageA = {1, 2, 3};
    // The trailing zero byte counts toward the blob's size, giving 4.
    c.wordTemplate = {'d', 'o', 'c', 0};
    COutPutItem item;
    item.name = u"Q1";
    item.multiMode = 1;
    item.surveyKey = 1;
    RecPoint p;
    p.value = u"A";
    p.selected = 1;
    p.found = 1;
    // 1.0 / 3.0 has no short decimal form; the dump must print it as 0.3333333333333333.
    p.geometry = BoxGeometry{0.1, 0.2, 0.3, 0.4, 1.0 / 3.0, 0.6, 0.7, 0.8, 10, 20, 30, 40};
    p.inkRatio = 0.123456789012345678;
    // 5e-324 is the smallest positive double and -0.0 is a signed zero; both must survive the trip
    // through text.
    p.largestBlobRatio = 5e-324;
    p.widestBlobRatio = -0.0;
    CRecItem rec;
    rec.sideA = {p};
    // The two sides hold different point counts, so the dump must keep each list apart.
    rec.sideB = {p, p};
    item.recItems = {rec};
    c.outputItems = {item};
    return c;
}

} // namespace

TEST_F(DumpTest, EmptyTemplateDumpsEveryFieldInFileOrder)
{
    const auto path = write("empty.tpl", TemplateContent{});
    const CliRun run = runCli({QStringLiteral("dump"), qs(path)});
    ASSERT_EQ(run.status, 0) << run.err;
    // The same digest appears for all three empty blobs.
    const std::string emptySha = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
    // Exact text is expected: two-space indent, fields in file order, the abMark edges at -1 by
    // default, and a final newline.
    const std::string expected =
        "{\n"
        "  \"spare\": [\n    0,\n    0,\n    0,\n    0\n  ],\n"
        "  \"hasSecondary\": false,\n"
        "  \"abMark\": {\n"
        "    \"rightOffset\": 0,\n    \"bottomOffset\": 0,\n    \"widthRatio\": 0,\n    \"heightRatio\": 0,\n"
        "    \"topMargin\": 0,\n    \"bottomMargin\": 0,\n    \"leftMargin\": 0,\n    \"rightMargin\": 0,\n"
        "    \"top\": -1,\n    \"bottom\": -1,\n    \"left\": -1,\n    \"right\": -1\n  },\n"
        "  \"name\": \"\",\n  \"description\": \"\",\n  \"matchType\": \"\",\n"
        "  \"imageB\": {\n    \"size\": 0,\n    \"sha256\": \""
        + emptySha
        + "\"\n  },\n"
          "  \"spareText1\": \"\",\n  \"spareText2\": \"\",\n  \"loginAddress\": \"\",\n"
          "  \"spareText4\": \"\",\n  \"spareText5\": \"\",\n  \"spareText6\": \"\",\n"
          "  \"imageA\": {\n    \"size\": 0,\n    \"sha256\": \""
        + emptySha
        + "\"\n  },\n"
          "  \"wordTemplateName\": \"\",\n  \"templateNumber\": \"\",\n"
          "  \"wordTemplate\": {\n    \"size\": 0,\n    \"sha256\": \""
        + emptySha
        + "\"\n  },\n"
          "  \"outputItems\": []\n"
          "}\n";
    EXPECT_EQ(run.out, expected);
}

TEST_F(DumpTest, ValuesReadBackExactly)
{
    const TemplateContent content = sampleTemplate();
    const CliRun run = runCli({QStringLiteral("dump"), qs(write("sample.tpl", content))});
    ASSERT_EQ(run.status, 0) << run.err;
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonObject doc = json.object();
    EXPECT_EQ(doc[u"spare"].toArray()[3].toInt(), -4);
    EXPECT_TRUE(doc[u"hasSecondary"].toBool());
    EXPECT_EQ(doc[u"name"].toString().toStdU16String(), content.name);
    EXPECT_EQ(doc[u"loginAddress"].toString(), QStringLiteral("addr"));
    // Doubles are compared exactly rather than with a tolerance, since the dump must read back bit
    // for bit.
    EXPECT_EQ(doc[u"abMark"].toObject()[u"topMargin"].toDouble(), 0.1);
    const QJsonObject imageA = doc[u"imageA"].toObject();
    EXPECT_EQ(imageA[u"size"].toInt(), 3);
    EXPECT_EQ(imageA[u"sha256"].toString(),
              QString::fromLatin1(
                  QCryptographicHash::hash(QByteArray("\x01\x02\x03", 3), QCryptographicHash::Sha256).toHex()));
    EXPECT_EQ(doc[u"wordTemplate"].toObject()[u"size"].toInt(), 4);

    const QJsonObject item = doc[u"outputItems"].toArray()[0].toObject();
    EXPECT_EQ(item[u"name"].toString(), QStringLiteral("Q1"));
    EXPECT_EQ(item[u"multiMode"].toInt(), 1);
    EXPECT_EQ(item[u"surveyKey"].toInt(), 1);
    const QJsonObject rec = item[u"recItems"].toArray()[0].toObject();
    EXPECT_EQ(rec[u"sideA"].toArray().size(), 1);
    EXPECT_EQ(rec[u"sideB"].toArray().size(), 2);
    const QJsonObject point = rec[u"sideA"].toArray()[0].toObject();
    // Every point prints all 19 of its fields, reserved ones included.
    EXPECT_EQ(point.keys().size(), 19);
    const RecPoint &p = content.outputItems[0].recItems[0].sideA[0];
    EXPECT_EQ(point[u"value"].toString(), QStringLiteral("A"));
    EXPECT_EQ(point[u"reserved"].toDouble(), 0.0);
    EXPECT_EQ(point[u"topMargin"].toDouble(), p.geometry.topMargin);
    EXPECT_EQ(point[u"inkRatio"].toDouble(), p.inkRatio);
    EXPECT_EQ(point[u"largestBlobRatio"].toDouble(), p.largestBlobRatio);
    EXPECT_EQ(point[u"right"].toInt(), 40);
    // The printed reals are the shortest texts that read back to the same double.
    EXPECT_NE(run.out.find("\"topMargin\": 0.3333333333333333,"), std::string::npos);
    EXPECT_NE(run.out.find("\"widestBlobRatio\": -0,"), std::string::npos);
}

TEST_F(DumpTest, UnreadableFileNamesItAndFails)
{
    std::vector<std::uint8_t> bytes = TplFile::toBytes(sampleTemplate());
    // Halving the bytes cuts the file inside its data.
    bytes.resize(bytes.size() / 2);
    const auto path = m_dir / "cut.tpl";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const CliRun run = runCli({QStringLiteral("dump"), qs(path)});
    EXPECT_EQ(run.status, 1);
    // The error names the file path and goes to err only.
    EXPECT_EQ(run.err, "访问 " + path.string() + " 时尝试越过其结尾。\n");
    EXPECT_TRUE(run.out.empty());
}

TEST_F(DumpTest, RewriteIsByteIdentical)
{
    const auto in = write("in.tpl", sampleTemplate());
    const auto out = m_dir / "out.tpl";
    const CliRun run = runCli({QStringLiteral("rewrite"), qs(in), qs(out)});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(fileBytes(out), fileBytes(in));

    // A missing input fails with status 1, and out keeps the earlier result untouched.
    const CliRun missing = runCli({QStringLiteral("rewrite"), qs(m_dir / "none.tpl"), qs(out)});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(fileBytes(out), fileBytes(in)) << "a failed rewrite leaves the output alone";
}

TEST_F(DumpTest, WrongUsageIsStatusTwo)
{
    EXPECT_EQ(runCli({}).status, 2);
    EXPECT_EQ(runCli({QStringLiteral("dump")}).status, 2);
    EXPECT_EQ(runCli({QStringLiteral("measure"), QStringLiteral("a.bmp"), QStringLiteral("1"), QStringLiteral("x"),
                      QStringLiteral("3"), QStringLiteral("4")})
                  .status,
              2);
    EXPECT_EQ(runCli({QStringLiteral("explode")}).status, 2);
}

TEST_F(DumpTest, UsageErrorsSayWhatIsWrongBeforeTheUsage)
{
    struct Case
    {
        std::vector<const char *> arguments;
        std::string problem;
    };
    const Case cases[] = {
        {{}, "no command given"},
        {{"explode"}, "unknown command: explode"},
        {{"dump"}, "dump takes one template file"},
        {{"analyse", "a.jpg", "--pcx"}, "unknown option or missing value: --pcx"},
        {{"analyse", "a.jpg", "b.jpg"}, "unexpected argument: b.jpg"},
        {{"measure", "a.bmp", "1", "x", "3", "4"}, "not a whole number of pixels: x"},
        {{"new", "--side-a", "a.jpg", "out.tpl"}, "new needs --name"},
        {{"new", "--name", "期末", "out.tpl"}, "new needs --side-a"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.problem);
        QStringList arguments;
        for (const char *arg : c.arguments)
            arguments << QString::fromUtf8(arg);
        const CliRun run = runCli(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out.empty());
        // rfind with position 0 matches only at the very start, so err must begin with the problem
        // and then the usage.
        EXPECT_EQ(run.err.rfind("stenvo-cli: " + c.problem + "\nusage:\n", 0), 0u) << run.err;
    }
}

TEST_F(DumpTest, HelpPrintsTheUsageAndSucceeds)
{
    const CliRun run = runCli({QStringLiteral("--help")});
    EXPECT_EQ(run.status, 0);
    // Help goes to out, not to err, and lists the recognise and grid commands.
    EXPECT_NE(run.out.find("stenvo-cli recognise"), std::string::npos);
    EXPECT_NE(run.out.find("stenvo-cli grid"), std::string::npos);
}
