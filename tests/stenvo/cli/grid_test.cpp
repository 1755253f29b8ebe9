/*
 * Checks the `grid` command, which adds a rows-by-columns block of recognition points to a
 * template file and writes the result to a new file. Each test builds a template on the synthetic
 * sheet with `makeTemplate`, which also records the table frame in `m_frame`. `gridOptions` then
 * places the grid relative to that frame, and the test runs the command line and reads the output
 * template back. Expected box geometry is recomputed with `computeBoxGeometry` from the same
 * origin and step, so the checks follow the frame rather than fixed pixels.
 */
#include "../uniquetemppath.h"
#include "clirun.h"
#include "syntheticsheet.h"

#include "boxgeometry.h"
#include "tplfile.h"
#include "imaging/sidepipeline.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace stenvo;
using namespace stenvo::testsheets;

namespace {

// Fixture giving each test its own temporary directory. `makeTemplate` must run before
// `gridOptions` because `m_frame` is set only there.
class GridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Any leftover directory with the same path is removed first, so files from an earlier run
        // cannot make the "nothing written" checks pass or fail by accident.
        m_dir = stenvo::testing::uniqueTempPath("stenvo_cli_grid");
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // A template on the synthetic sheet with `items` output items of one empty recognition
    // item each; two-sided when asked. Sets m_frame to the frame the editor will find.
    std::filesystem::path makeTemplate(int items, bool twoSided)
    {
        SheetLayout layout;
        layout.specks = false;
        // The side is prepared through the imaging pipeline, and `ok` is expected so the encoded
        // picture has a detected frame.
        const PreparedSide side = prepareSide(drawSheet(layout));
        EXPECT_TRUE(side.ok);
        TemplateContent content;
        content.name = u"grid";
        content.imageA = encodeSide(side.image);
        if (twoSided) {
            content.hasSecondary = true;
            // A two-sided template reuses the side A picture as side B, so both sides share one
            // frame.
            content.imageB = content.imageA;
        }
        for (int i = 0; i < items; ++i) {
            COutPutItem item;
            item.name = u"old";
            // Each pre-existing item holds exactly one recognition item with no points; the side B
            // test relies on this when it appends points to `recItems[0]`.
            item.recItems.emplace_back();
            content.outputItems.push_back(item);
        }
        // The frame is taken by reloading the encoded picture, not from `side`, so it matches what
        // the command finds when it reads the stored image.
        m_frame = reloadSide(content.imageA).frame;
        const auto path = m_dir / "in.tpl";
        TplFile file;
        EXPECT_TRUE(file.write(path, content));
        return path;
    }

    TemplateContent read(const std::filesystem::path &path)
    {
        TemplateContent content;
        TplFile file;
        EXPECT_TRUE(file.read(path, content)) << file.errorString();
        return content;
    }

    // Grid options whose boxes of 30 x 30 enclose the printed 20 x 20 answer boxes of the
    // first three rows and columns (the fourth column would cross a grid line).
    QStringList gridOptions(const char *rows, const char *cols)
    {
        // The origin is the top-left corner of the first box. For example, with L = 100 and T =
        // 200 it is 115,240; the step moves 40 pixels per column and 111 per row, and each box is
        // 30 x 30.
        const int x = m_frame.L + 15, y = m_frame.T + 40;
        return {QStringLiteral("grid"),
                QStringLiteral("--rows"),
                QString::fromUtf8(rows),
                QStringLiteral("--cols"),
                QString::fromUtf8(cols),
                QStringLiteral("--origin"),
                QStringLiteral("%1,%2").arg(x).arg(y),
                QStringLiteral("--step"),
                QStringLiteral("40,111"),
                QStringLiteral("--box"),
                QStringLiteral("30,30")};
    }

    std::filesystem::path m_dir;
    TableFrame m_frame;
};

} // namespace

TEST_F(GridTest, SideAAppendsNumberedItemsWithMeasuredPoints)
{
    const auto in = makeTemplate(1, false);
    const auto out = m_dir / "out.tpl";
    // Options come first, then the input and output template paths as the last two positional
    // arguments.
    const CliRun run = runCli(gridOptions("3", "3") << qs(in) << qs(out));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "added 3 output items of 3 points on side A\n");
    const TemplateContent content = read(out);
    // One untouched "old" item plus one new item per grid row gives 4.
    ASSERT_EQ(content.outputItems.size(), 4u);
    EXPECT_EQ(content.outputItems[0].name, u"old");
    for (int r = 0; r < 3; ++r) {
        const COutPutItem &item = content.outputItems[1 + r];
        // New items are named by row number starting at "1", and each column's point gets a letter
        // value from "A".
        EXPECT_EQ(item.name, std::u16string(1, char16_t(u'1' + r)));
        EXPECT_EQ(item.multiMode, 0);
        ASSERT_EQ(item.recItems.size(), 1u);
        ASSERT_EQ(item.recItems[0].sideA.size(), 3u);
        EXPECT_TRUE(item.recItems[0].sideB.empty());
        for (int c = 0; c < 3; ++c) {
            const RecPoint &p = item.recItems[0].sideA[c];
            SCOPED_TRACE(::testing::Message() << "row " << r << " column " << c);
            EXPECT_EQ(p.value, std::u16string(1, char16_t(u'A' + c)));
            // Worked case: row 1, column 2 gives x = L + 95 and y = T + 151, the same arithmetic
            // the command applies from origin and step.
            const int x = m_frame.L + 15 + 40 * c, y = m_frame.T + 40 + 111 * r;
            const BoxGeometry expected = computeBoxGeometry(m_frame, PixelBox{y, y + 30, x, x + 30});
            EXPECT_DOUBLE_EQ(p.geometry.topMargin, expected.topMargin);
            EXPECT_DOUBLE_EQ(p.geometry.leftMargin, expected.leftMargin);
            EXPECT_DOUBLE_EQ(p.geometry.bottomMargin, expected.bottomMargin);
            EXPECT_DOUBLE_EQ(p.geometry.rightMargin, expected.rightMargin);
            // The stored top may shift by up to a pixel after measurement, while the right edge
            // must equal x + 30 exactly.
            EXPECT_NEAR(p.geometry.top, y, 1);
            EXPECT_EQ(p.geometry.right, x + 30);
            EXPECT_EQ(p.found, 1); // the printed box inside, the outline on paper
            EXPECT_GT(p.inkRatio, 0.05);
        }
    }
}

TEST_F(GridTest, SideBAddsPointsToTheLastItemsWithChosenValues)
{
    // Five items but only two grid rows: side B points go onto the last two items, indexes 3 and
    // 4, rather than creating new ones.
    const auto in = makeTemplate(5, true);
    const auto out = m_dir / "out.tpl";
    const CliRun run =
        runCli(gridOptions("2", "3") << QStringLiteral("--side") << QStringLiteral("b") << QStringLiteral("--values")
                                     << QStringLiteral("是否中") << qs(in) << qs(out));
    ASSERT_EQ(run.status, 0) << run.err;
    const TemplateContent content = read(out);
    ASSERT_EQ(content.outputItems.size(), 5u);
    // The first three items must keep an empty side B.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(content.outputItems[i].recItems[0].sideB.empty());
    for (int i = 3; i < 5; ++i) {
        const auto &points = content.outputItems[i].recItems[0].sideB;
        ASSERT_EQ(points.size(), 3u);
        EXPECT_EQ(points[0].value, u"是");
        EXPECT_EQ(points[2].value, u"中");
        EXPECT_TRUE(content.outputItems[i].recItems[0].sideA.empty());
    }
}

TEST_F(GridTest, RefusesBadInputAndWritesNothing)
{
    const auto oneSided = makeTemplate(1, false);
    const auto out = m_dir / "out.tpl";
    // Status 2 covers usage errors: a missing `--cols`, non-numeric rows, fewer values than
    // columns, an unknown side, and no output path. Status 1 covers failures while running: side B
    // on a one-sided template, and a missing input file.
    struct Case
    {
        QStringList args;
        int status;
    } cases[] = {
        {{QStringLiteral("grid"), QStringLiteral("--rows"), QStringLiteral("2"), qs(oneSided), qs(out)}, 2},
        {gridOptions("x", "2") << qs(oneSided) << qs(out), 2},
        {gridOptions("2", "4") << QStringLiteral("--values") << QStringLiteral("AB") << qs(oneSided) << qs(out), 2},
        {gridOptions("2", "2") << QStringLiteral("--side") << QStringLiteral("c") << qs(oneSided) << qs(out), 2},
        {gridOptions("2", "2") << qs(oneSided), 2},
        {gridOptions("2", "2") << QStringLiteral("--side") << QStringLiteral("b") << qs(oneSided) << qs(out), 1},
        {gridOptions("2", "2") << qs(m_dir / "missing.tpl") << qs(out), 1},
    };
    for (const Case &c : cases) {
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.status, c.status) << c.args.join(u' ').toStdString() << "\n" << run.err;
        // Every refusal must explain itself on stderr.
        EXPECT_FALSE(run.err.empty());
        // No case may leave an output file behind, including the runtime failures.
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    // Two grid rows on side B need at least two existing items, but this two-sided template has
    // only one.
    const auto twoSided = makeTemplate(1, true);
    const CliRun tooFew =
        runCli(gridOptions("2", "2") << QStringLiteral("--side") << QStringLiteral("b") << qs(twoSided) << qs(out));
    EXPECT_EQ(tooFew.status, 1);
    EXPECT_NE(tooFew.err.find("fewer output items"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(out));
}
