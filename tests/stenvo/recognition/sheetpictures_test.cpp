// Pictures that used to be refused or misread: a template made from a clean picture of grey
// print, a scribble beside the table, edges that disagree, a sheet turned by 90 degrees.
#include "realisticsheets.h"

#include "sheetrecognizer.h"
#include "sheetstraightening.h"

#include "imaging/qt/pictureloader.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace stenvo;
using namespace stenvo::answersheets;

namespace {

// The picture after saving it as PNG and loading it as the import does.
GreyImage throughPng(const GreyImage &image)
{
    QTemporaryDir dir;
    QImage q(image.width, image.height, QImage::Format_Grayscale8);
    for (int y = 0; y < image.height; ++y)
        std::copy(image.row(y), image.row(y) + image.width, q.scanLine(y));
    const QString path = dir.filePath(QStringLiteral("sheet.png"));
    EXPECT_TRUE(q.save(path, "PNG"));
    return loadPicture(path).image;
}

std::u16string blankLine(const Design &d)
{
    std::u16string line = u"#";
    for (int q = 1; q < d.questions(); ++q)
        line += u"$#";
    return line;
}

} // namespace

// Boxes printed flat grey 70 on pure white, frame black, saved as PNG: the template keeps
// every box outline, and reads the very picture it was made from, and a filled copy of it.
TEST(SheetPictures, ATemplateOfGreyPrintOnPureWhiteKeepsItsBoxesAndReadsItsOwnPicture)
{
    const Design d;
    auto draw = [&](const Answers &answers) {
        Canvas c(d, 200, 255);
        drawTable(c, d, 70);
        c.outline(d.frameLeft(), d.frameTop, d.frameRight(), d.frameBottom(), d.border, 0);
        Random r(3);
        for (const auto &[where, ink] : answers)
            drawInk(c, d, where.first, where.second, ink, r);
        return throughPng(c.image);
    };
    const GreyImage picture = draw({});
    std::string error;
    const auto tpl = RecognitionTemplate::prepare(makeTemplate(d, 200, false, 1, &picture), error);
    ASSERT_TRUE(tpl) << error;
    int outlined = 0;
    for (const TemplatePoint &p : tpl->points())
        outlined += p.blankOutline >= 0.05;
    EXPECT_EQ(outlined, int(tpl->points().size())) << "every box outline is on the template's picture";

    const SheetReading own = recogniseSheet(*tpl, picture, nullptr);
    ASSERT_TRUE(own.ok) << sheetProblemCode(own.problem) << " outlines " << own.sideA.outlinesFound;
    EXPECT_EQ(own.line, blankLine(d));
    EXPECT_TRUE(own.doubtful.empty());

    const SheetReading filled =
        recogniseSheet(*tpl, draw({{{0, 2}, Ink::PenTick}, {{3, 1}, Ink::PencilFill}}), nullptr);
    ASSERT_TRUE(filled.ok);
    EXPECT_EQ(filled.line.substr(0, 8), u"C$#$#$B$");
}

// A scribble in the left margin, wide enough to pass for a band of the table, drew the
// turn's measurement onto itself: the sheet came out turned further than it went in.
TEST(SheetPictures, AScribbleBesideTheTableDoesNotTurnTheSheetFurther)
{
    const Design d;
    std::string error;
    const auto tpl = RecognitionTemplate::prepare(makeTemplate(d, 300), error);
    ASSERT_TRUE(tpl) << error;
    for (double degrees : {2.0, -1.7}) {
        SCOPED_TRACE(degrees);
        Canvas c(d, 300, 255);
        drawTable(c, d, 30);
        for (double y = 60; y < 140; y += 3) // a zigzag 5 mm wide down the margin
            c.stroke(2.5, y, 7.5, y + 1.5, 0.5, 40);
        Random r(1);
        drawInk(c, d, 1, 3, Ink::PenCross, r);
        ScanLike s;
        s.degrees = degrees;
        s.jpegQuality = 85;
        const SheetReading reading = recogniseSheet(*tpl, scanLike(c.image, 300, s, 4), nullptr);
        ASSERT_TRUE(reading.ok) << sheetProblemCode(reading.problem);
        EXPECT_NEAR(reading.sideA.angle, degrees, 0.3);
        EXPECT_EQ(reading.line.substr(0, 4), u"#$D$");
    }
}

// A table whose top and bottom edges are not parallel cannot be straightened: the sheet is
// not turned, and the message says so rather than blaming the template.
TEST(SheetPictures, EdgesThatDisagreeAreReportedAsNotStraightened)
{
    GreyImage page(1000, 1400, 235);
    auto line = [&](double x1, double y1, double x2, double y2) {
        for (int i = 0; i <= 2000; ++i) {
            const double t = i / 2000.0;
            const int x = int(x1 + (x2 - x1) * t), y = int(y1 + (y2 - y1) * t);
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    page.at(x + dx, y + dy) = 20;
        }
    };
    line(100, 200, 900, 200);   // top: straight
    line(100, 1150, 900, 1220); // bottom: 5 degrees off
    line(100, 200, 100, 1150);
    line(900, 200, 900, 1220);
    const StraightenedSheet sheet = straightenSheet(page);
    EXPECT_FALSE(sheet.side.ok);
    EXPECT_TRUE(sheet.skewUncertain);
    EXPECT_EQ(sheet.side.failedStage, SideStage::Straighten);

    std::string error;
    const auto tpl = RecognitionTemplate::prepare(makeTemplate(Design{}, 150), error);
    ASSERT_TRUE(tpl) << error;
    const SheetReading reading = recogniseSheet(*tpl, page, nullptr);
    EXPECT_FALSE(reading.ok);
    EXPECT_EQ(reading.problem, SheetProblem::Straighten);
    EXPECT_NE(sheetProblemMessage(reading).find("无法摆正"), std::string::npos);
}

// A sheet scanned lying across: its frame has the template's shape turned by 90 degrees.
TEST(SheetPictures, ASheetTurnedByNinetyDegreesIsToldSo)
{
    const Design d;
    std::string error;
    const auto tpl = RecognitionTemplate::prepare(makeTemplate(d, 200), error);
    ASSERT_TRUE(tpl) << error;
    Scan s;
    s.dpi = 200;
    const GreyImage upright = drawSheet(d, {}, s);
    GreyImage across(upright.height, upright.width);
    for (int y = 0; y < upright.height; ++y)
        for (int x = 0; x < upright.width; ++x)
            across.at(upright.height - 1 - y, x) = upright.at(x, y);
    const SheetReading reading = recogniseSheet(*tpl, across, nullptr);
    EXPECT_FALSE(reading.ok);
    EXPECT_EQ(reading.problem, SheetProblem::AspectRatio);
    EXPECT_EQ(sheetProblemMessage(reading), "表格的长宽比与模板不同：答题卡可能转了90度，请转正后重新扫描");
}
