// The sheet view with the mouse and the scroll bars: drags through many moves, the scroll
// range after undo brings back another picture, and the whole-sheet scale.
#include "../editorfixture.h"

#include "boxgeometry.h"
#include "mainwindow.h"
#include "sheetview.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace stenvo;
using namespace stenvo::testing;

namespace {

// Puts the synthetic sheet on both sides of the window's template; side B is `heightB` high.
void showSyntheticSheet(MainWindow &window, int heightB = 1250)
{
    CStenvoDoc &doc = window.editor().document();
    doc.content().name = u"测试表";
    doc.content().hasSecondary = true;
    doc.sheet(Side::A).image = syntheticSide();
    doc.sheet(Side::A).frame = kFrame;
    GreyImage sideB = syntheticSide();
    sideB.pixels.resize(static_cast<std::size_t>(sideB.width) * heightB, 255);
    sideB.height = heightB;
    doc.sheet(Side::B).image = std::move(sideB);
    doc.sheet(Side::B).frame = kFrame;
    window.editor().rebuildTree();
}

QPoint viewPos(SheetView *view, int x, int y)
{
    return QPoint(x - view->horizontalScrollBar()->value(), y - view->verticalScrollBar()->value());
}

} // namespace

// A drag arrives as many small moves, the view repainting between them: the box follows
// the cursor and ends where the cursor was let go, 20 pixels on, not the sum of the moves.
TEST(SheetViewTest, DraggedBoxFollowsTheCursorThroughManyMoves)
{
    MainWindow window;
    window.resize(1000, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)); // so that repaint() paints
    showSyntheticSheet(window);
    TemplateEditor &editor = window.editor();
    editor.select(TreeSelection::table());
    editor.insertOutputItem(Placement::End, COutPutItem{});
    editor.insertRecItem(Placement::End);
    const PixelBox printed = printedBox(2, 1, 3);
    editor.settings().drawWidth = printed.right - printed.left;
    editor.settings().drawHeight = printed.bottom - printed.top;
    editor.insertPointAt(printed.left, printed.top, u"A");
    ASSERT_EQ(editor.selection(), TreeSelection::pointAt(0, 0, 0));
    const auto trackerNow = [&] {
        return insertionBoxFromMargins(kFrame,
                                       editor.document().content().outputItems[0].recItems[0].sideA[0].geometry);
    };

    SheetView *view = window.sheetView();
    std::vector<PixelBox> applied;
    QObject::connect(view, &SheetView::boxDrawn, view, [&](const PixelBox &box) { applied.push_back(box); });
    enum class Grip { Inside, BottomRight };
    const struct
    {
        const char *name;
        Grip grip;
        QPoint step; // each of ten moves
    } drags[] = {
        {"inside, 20 pixels right", Grip::Inside, {2, 0}},
        {"bottom-right corner, 10 pixels up", Grip::BottomRight, {0, -1}},
    };
    for (const auto &drag : drags) {
        SCOPED_TRACE(drag.name);
        const PixelBox tracker = trackerNow();
        const QPoint press = drag.grip == Grip::Inside
                                 ? QPoint((tracker.left + tracker.right) / 2, (tracker.top + tracker.bottom) / 2)
                                 : QPoint(tracker.right, tracker.bottom);
        const PixelBox expected = drag.grip == Grip::Inside
                                      ? PixelBox{tracker.top, tracker.bottom, tracker.left + 20, tracker.right + 20}
                                      : PixelBox{tracker.top, tracker.bottom - 10, tracker.left, tracker.right};
        view->centreOn(ScrollTarget{press.x(), press.y()});
        view->viewport()->repaint();
        QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, viewPos(view, press.x(), press.y()));
        QPoint at = press;
        for (int i = 0; i < 10; ++i) {
            at += drag.step;
            QTest::mouseMove(view->viewport(), viewPos(view, at.x(), at.y()));
            view->viewport()->repaint(); // the view draws the tracker where it is now
        }
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, viewPos(view, at.x(), at.y()));
        ASSERT_FALSE(applied.empty());
        EXPECT_EQ(applied.back(), expected);
        applied.clear();
        // The next press is not the second click of a double-click.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
    }
    window.editor().document().setModified(false);
}

// Undoing "删除表格" or a switch of side brings back a picture of another size: the scroll
// range follows it at once, without a resize of the window.
TEST(SheetViewTest, ScrollRangeFollowsThePictureThatUndoBringsBack)
{
    MainWindow window;
    window.resize(800, 600);
    window.show();
    showSyntheticSheet(window, 2000);
    QScrollBar *vertical = window.sheetView()->verticalScrollBar();
    const int rangeA = vertical->maximum();
    ASSERT_GT(rangeA, 0);

    window.editor().deleteTable();
    EXPECT_EQ(vertical->maximum(), 0);
    window.editor().undoStack().undo();
    EXPECT_EQ(vertical->maximum(), rangeA);

    window.editor().showSide(true);
    const int rangeB = vertical->maximum();
    EXPECT_EQ(rangeB, rangeA + 750);
    window.editor().undoStack().undo();
    EXPECT_EQ(vertical->maximum(), rangeA);
    window.editor().undoStack().redo();
    EXPECT_EQ(vertical->maximum(), rangeB);
    window.editor().document().setModified(false);
}

// The whole sheet in the view keeps every thin printed line: a picture scaled down by about
// four with a one-pixel line every ten rows shows each of them, not every second one.
TEST(SheetViewTest, WholeSheetViewKeepsThinLines)
{
    TemplateEditor editor;
    GreyImage sheet(800, 1600, 255);
    std::vector<int> lines;
    for (int y = 20; y < 1580; y += 10) {
        lines.push_back(y);
        std::fill_n(sheet.row(y), sheet.width, std::uint8_t(0));
    }
    editor.document().sheet(Side::A).image = std::move(sheet);
    SheetView view(editor);
    view.resize(420, 420);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.reloadSheet();
    view.setFitToView(true);
    const double scale = view.scale();
    ASSERT_LT(scale, 0.3);
    ASSERT_GT(scale, 0.2);
    const QImage shown = view.viewport()->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
    const int x = int(400 * scale);
    int faint = 0;
    for (int y : lines) {
        const int row = int(y * scale);
        int darkest = 255;
        for (int r = std::max(0, row - 1); r <= row + 1 && r < shown.height(); ++r)
            darkest = std::min<int>(darkest, shown.constScanLine(r)[x]);
        if (darkest > 235)
            ++faint;
    }
    EXPECT_EQ(faint, 0) << "of " << lines.size() << " lines at scale " << scale;
}
