/*
 * Runs the `recognise` command on rendered answer sheets and checks both the text lines it prints
 * or writes and the JSON review file. Each test writes a template built from a `Design` with
 * `makeTemplate`, draws marked sheets as JPEG files, and passes them to `runCli`. In each output
 * line, items are separated by "$", a blank item reads "#", and a line is written for each picture
 * or pair of pictures in the order given. The tests cover several pictures at once, ballots, a
 * photograph, two-sided pairs and usage errors.
 */
#include "../uniquetemppath.h"
#include "realisticsheets.h"
#include "clirun.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace stenvo;
using namespace stenvo::answersheets;

namespace {

class RecogniseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = stenvo::testing::uniqueTempPath("stenvo_cli_recognise");
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    QString path(const QString &name) const { return qs(m_dir) + u'/' + name; }

    QString saveJpeg(const GreyImage &image, const QString &name)
    {
        QImage q(image.width, image.height, QImage::Format_Grayscale8);
        for (int y = 0; y < image.height; ++y)
            std::copy(image.row(y), image.row(y) + image.width, q.scanLine(y));
        EXPECT_TRUE(q.save(path(name), "JPEG", 80));
        return path(name);
    }

    QString saveTemplate(const TemplateContent &content)
    {
        TplFile file;
        EXPECT_TRUE(file.write(m_dir / "sheet.tpl", content));
        return path(QStringLiteral("sheet.tpl"));
    }

    std::filesystem::path m_dir;
};

// Returns an empty string when the file cannot be opened, so a missing output fails the
// comparisons that follow.
std::string readText(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll().toStdString();
}

} // namespace

TEST_F(RecogniseTest, LinesInTheOrderOfThePicturesWithAReviewAndCrops)
{
    const Design d;
    const QString tpl = saveTemplate(makeTemplate(d, 200));
    // Marks are keyed by question and choice; for example, {1, 1} marks choice B of the second
    // question. The third sheet has no marks at all.
    const Marks marks[] = {
        {{{0, 0}, Mark::Pencil}, {{1, 1}, Mark::Pen}, {{2, 2}, Mark::Tick}},
        {{{0, 3}, Mark::Pen}, {{1, 0}, Mark::Pen}, {{1, 2}, Mark::Pen}, {{2, 1}, Mark::Faint}},
        {},
    };
    QStringList pictures;
    for (int n = 0; n < 3; ++n) {
        Scan s;
        // Resolution grows 150, 200, 250 across the sheets, and the turn goes 1, 0, -1 degrees.
        s.dpi = 150 + 50 * n;
        s.degrees = 1.0 - n;
        s.seed = 10 + n;
        pictures << saveJpeg(drawSheet(d, marks[n], s), QStringLiteral("scan%1.jpg").arg(n));
    }
    // A fourth picture that does not exist, to check that one failure leaves the other lines in
    // place.
    pictures << path(QStringLiteral("missing.jpg"));

    const CliRun run =
        runCli(QStringList{QStringLiteral("recognise"), tpl} + pictures
               + QStringList{QStringLiteral("--out"), path(QStringLiteral("lines.txt")), QStringLiteral("--review"),
                             path(QStringLiteral("review.json")), QStringLiteral("--crops"),
                             path(QStringLiteral("crops")), QStringLiteral("--jobs"), QStringLiteral("2")});
    // With two jobs the lines must still follow the order the pictures were given in, and any
    // unreadable picture sets exit status 1.
    EXPECT_EQ(run.status, 1) << "one picture could not be read";
    EXPECT_NE(run.err.find("missing.jpg"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());

    const std::string lines = readText(path(QStringLiteral("lines.txt")));
    std::vector<std::string> expected;
    std::string blanks;
    for (int q = 3; q < d.questions(); ++q)
        blanks += "$#";
    // For the second sheet, two pen marks in question 2 give "*", and the faint mark in question 3
    // gives "#". The missing picture leaves an empty fourth line.
    EXPECT_EQ(lines, "A$B$C" + blanks + "\nD$*$" + "#" + blanks + "\n#$#$#" + blanks + "\n\n")
        << "the faint mark is doubtful and read as blank; the unreadable picture leaves its line empty";

    const QJsonArray sheets =
        QJsonDocument::fromJson(QByteArray::fromStdString(readText(path(QStringLiteral("review.json")))))
            .object()[u"sheets"]
            .toArray();
    ASSERT_EQ(sheets.size(), 4);
    EXPECT_TRUE(sheets[0].toObject()[u"ok"].toBool());
    EXPECT_TRUE(sheets[0].toObject()[u"doubtful"].toArray().isEmpty());
    const QJsonObject second = sheets[1].toObject();
    EXPECT_EQ(second[u"file"].toString(), pictures[1]);
    EXPECT_NEAR(second[u"angle"].toDouble(), 0.0, 0.2);
    EXPECT_GT(second[u"frame"].toObject()[u"R"].toInt(), 0);
    const QJsonArray doubtful = second[u"doubtful"].toArray();
    ASSERT_EQ(doubtful.size(), 1);
    const QJsonObject faint = doubtful[0].toObject();
    EXPECT_EQ(faint[u"output"].toInt(), 3);
    EXPECT_EQ(faint[u"item"].toInt(), 1);
    EXPECT_EQ(faint[u"point"].toInt(), 2);
    EXPECT_EQ(faint[u"value"].toString(), QStringLiteral("B"));
    EXPECT_LT(faint[u"confidence"].toDouble(), 0.5);
    for (const char16_t *key : {u"inkRatio", u"blankInkRatio"})
        EXPECT_TRUE(faint[QStringView(key)].isDouble());
    // The crop name joins the 1-based sheet number, output, item, side letter and point.
    EXPECT_EQ(faint[u"crop"].toString(), QStringLiteral("sheet2-o3-i1-a2.png")) << "side letter, then point";
    const QImage crop(path(QStringLiteral("crops/") + faint[u"crop"].toString()));
    EXPECT_FALSE(crop.isNull()) << "the crop named in the review exists";
    for (int n = 0; n < 3; ++n) {
        const QJsonObject sheet = sheets[n].toObject();
        EXPECT_GT(sheet[u"layoutSimilarity"].toDouble(), 0.6) << n;
        // All three readable sheets must find every printed outline, and only the second has an
        // item with two marks.
        EXPECT_EQ(sheet[u"outlinesFound"].toDouble(), 1.0) << n;
        EXPECT_EQ(sheet[u"itemsWithSeveralMarks"].toInt(), n == 1 ? 1 : 0) << n;
    }
    const QJsonObject missing = sheets[3].toObject();
    EXPECT_FALSE(missing[u"ok"].toBool());
    EXPECT_EQ(missing[u"reason"].toString(), QStringLiteral("load"));
}

// A ballot reads one character per recognition item: several marks in an item of an output
// item that allows them give "*", so that every later mark keeps its position.
TEST_F(RecogniseTest, BallotsKeepOneCharacterPerItem)
{
    const Design d;
    // The last argument 0 makes each item allow several marks, so plain recognition prints every
    // marked letter together.
    TemplateContent content = makeTemplate(d, 200, false, 0); // several marks allowed
    const QString tpl = saveTemplate(content);
    Scan s;
    s.dpi = 200;
    s.degrees = 0.6;
    const Marks marks = {{{0, 0}, Mark::Pen},    {{0, 3}, Mark::Pen},    {{1, 2}, Mark::Tick},
                         {{2, 1}, Mark::Pencil}, {{2, 2}, Mark::Pencil}, {{4, 3}, Mark::Pen}};
    const QString sheet = saveJpeg(drawSheet(d, marks, s), QStringLiteral("ballot.jpg"));
    std::string rest;
    for (int q = 5; q < d.questions(); ++q)
        rest += "$#";

    const CliRun plain = runCli({QStringLiteral("recognise"), tpl, sheet});
    ASSERT_EQ(plain.status, 0) << plain.err;
    // Question 1 marks A and D and question 3 marks B and C, so both read as two letters; a ballot
    // turns each into "*".
    EXPECT_EQ(plain.out, "AD$C$BC$#$D" + rest + "\n") << "questionnaires keep every marked value";
    const CliRun ballot = runCli({QStringLiteral("recognise"), QStringLiteral("--ballots"), tpl, sheet,
                                  QStringLiteral("--review"), path(QStringLiteral("review.json"))});
    ASSERT_EQ(ballot.status, 0) << ballot.err;
    EXPECT_EQ(ballot.out, "*$C$*$#$D" + rest + "\n");
    // Dropping the trailing newline and every "$" leaves one character per question, which proves
    // a ballot keeps each item in a fixed position.
    std::string positions = ballot.out.substr(0, ballot.out.size() - 1);
    std::erase(positions, '$');
    EXPECT_EQ(positions.size(), std::size_t(d.questions())) << "one position per recognition item";
    EXPECT_EQ(positions[4], 'D') << "the fifth position stays the fifth question's";
    const QJsonObject review =
        QJsonDocument::fromJson(QByteArray::fromStdString(readText(path(QStringLiteral("review.json")))))
            .object()[u"sheets"]
            .toArray()[0]
            .toObject();
    EXPECT_EQ(review[u"itemsWithSeveralMarks"].toInt(), 2);

    // A value of more than one character cannot stand in one ballot position.
    content.outputItems[3].recItems[0].sideA[1].value = u"BB";
    const QString wide = saveTemplate(content);
    const CliRun refused = runCli({QStringLiteral("recognise"), QStringLiteral("--ballots"), wide, sheet});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.out.empty());
    EXPECT_NE(refused.err.find("“BB”"), std::string::npos) << refused.err;
}

// A phone photograph of a filled sheet, 12 megapixels as JPEG, is read like a scan; the
// review says it was read as a photograph and where the frame's corners are.
TEST_F(RecogniseTest, PhotographsAreRead)
{
    const Design d;
    const QString tpl = saveTemplate(makeTemplate(d, 200));
    // Answers use three different ink styles on questions 1, 2 and 6, which give C, A and D at
    // those positions in the line.
    const Answers answers = {{{0, 2}, Ink::PenTick}, {{1, 0}, Ink::PencilFill}, {{5, 3}, Ink::PenCross}};
    PhotoLike p;
    p.jpegQuality = 0;
    const GreyImage photo = photographLike(drawFilledPage(d, answers, 300, 2, false), p, 2);
    const QString picture = saveJpeg(photo, QStringLiteral("photo.jpg"));
    const CliRun run = runCli(
        {QStringLiteral("recognise"), tpl, picture, QStringLiteral("--review"), path(QStringLiteral("review.json"))});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string rest;
    for (int q = 6; q < d.questions(); ++q)
        rest += "$#";
    EXPECT_EQ(run.out, "C$A$#$#$#$D" + rest + "\n");
    const QJsonObject sheet =
        QJsonDocument::fromJson(QByteArray::fromStdString(readText(path(QStringLiteral("review.json")))))
            .object()[u"sheets"]
            .toArray()[0]
            .toObject();
    EXPECT_TRUE(sheet[u"photograph"].toBool());
    // The review marks the sheet as a photograph and lists all four frame corners.
    EXPECT_EQ(sheet[u"corners"].toArray().size(), 4);
}

TEST_F(RecogniseTest, TwoSidedPairsAndUsageErrors)
{
    const Design d;
    const QString tpl = saveTemplate(makeTemplate(d, 200, true));
    Scan s;
    s.dpi = 200;
    const QString a = saveJpeg(drawSheet(d, {{{0, 1}, Mark::Pencil}}, s), QStringLiteral("a.jpg"));
    // Side B is drawn from its own design. Its first question's fifth choice must appear as "E"
    // after all of side A's questions in the same line.
    const QString b = saveJpeg(drawSheet(sideBDesign(d), {{{0, 4}, Mark::Pen}}, s, true), QStringLiteral("b.jpg"));
    const CliRun run = runCli({QStringLiteral("recognise"), tpl, QStringLiteral("--two-sided"), a, b});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_FALSE(run.out.empty());
    EXPECT_EQ(run.out.substr(0, 2), "B$");
    EXPECT_NE(run.out.find("$E$"), std::string::npos) << "side B's first question follows side A's";
    EXPECT_EQ(run.out.back(), '\n');

    struct Case
    {
        QStringList arguments;
        const char *problem;
    };
    // Each usage error exits with 2, names the problem on stderr and prints nothing on stdout: an
    // odd picture count with `--two-sided`, no pictures, zero jobs, and a two-sided template read
    // without `--two-sided`.
    const Case cases[] = {
        {{QStringLiteral("recognise"), tpl, QStringLiteral("--two-sided"), a}, "pairs"},
        {{QStringLiteral("recognise"), tpl}, "at least one picture"},
        {{QStringLiteral("recognise"), tpl, a, QStringLiteral("--jobs"), QStringLiteral("0")}, "--jobs"},
        {{QStringLiteral("recognise"), tpl, a, b}, "--two-sided"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.problem);
        const CliRun wrong = runCli(c.arguments);
        EXPECT_EQ(wrong.status, 2);
        EXPECT_NE(wrong.err.find(c.problem), std::string::npos) << wrong.err;
        EXPECT_TRUE(wrong.out.empty());
    }
}
