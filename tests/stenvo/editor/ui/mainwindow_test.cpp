/*
 * Builds a whole template through the main window the way a user would, and checks the saved file
 * against what was built. A synthetic sheet picture is written to a fresh temporary folder. Each
 * dialog the window opens is then answered by a handler queued on a DialogDriver before the call
 * that opens it, because those calls only return once their dialogs close. The finished template
 * is saved and opened in a second window. The command-line dump of the file is compared with that
 * window's document, point by point.
 */
#include "../../uniquetemppath.h"
#include "dialogdriver.h"
#include "syntheticsheet.h"

#include "generatenextdialog.h"
#include "mainwindow.h"
#include "newtabledialog.h"
#include "offsetpanel.h"
#include "outputitemdialog.h"
#include "recpointdialog.h"
#include "sheetview.h"
#include "stenvocli.h"
#include "templatetree.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace stenvo;
using namespace stenvo::testing;

namespace {

// Goes through UTF-16 so that the non-ASCII file name of the saved template keeps its characters
// instead of passing through a local 8-bit encoding.
QString qs(const std::filesystem::path &path)
{
    return QString::fromStdU16String(path.u16string());
}

// Copies one row at a time because QImage pads each scanline to a 32-bit boundary, so a single
// bulk copy would shift every row of a picture whose width is not a multiple of 4.
void savePicture(const GreyImage &image, const std::filesystem::path &path)
{
    QImage q(image.width, image.height, QImage::Format_Grayscale8);
    for (int y = 0; y < image.height; ++y)
        std::copy(image.row(y), image.row(y) + image.width, q.scanLine(y));
    // An ASSERT inside a helper returns only from the helper, so the test goes on and fails later
    // when the picture cannot be loaded.
    ASSERT_TRUE(q.save(qs(path)));
}

// Runs the dump command in-process on the file; a nonzero exit code reports stderr, and output
// that does not parse gives an empty object, so later lookups fail on sizes rather than crash.
QJsonObject dump(const std::filesystem::path &path)
{
    std::ostringstream out, err;
    EXPECT_EQ(cli::runStenvoCli({QStringLiteral("dump"), qs(path)}, out, err), 0) << err.str();
    return QJsonDocument::fromJson(QByteArray::fromStdString(out.str())).object();
}

// Double-clicks image pixel (x, y) of the sheet view at 1:1.
void doubleClickPixel(SheetView *view, int x, int y)
{
    view->centreOn(ScrollTarget{x, y});
    // At 1:1 the viewport position is the image coordinate minus the scroll offsets, e.g. pixel
    // (300, 500) with scroll values 100 and 250 lands at (200, 250).
    const QPoint pos(x - view->horizontalScrollBar()->value(), y - view->verticalScrollBar()->value());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
}

// Polls every 20 ms for at most 10 s while running the event loop, which lets the driver's timers
// fire; it returns quietly on timeout and leaves the failure to the next assertion.
void waitUntil(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 10000)
        QTest::qWait(20);
}

// Looks a widget up by object name and returns null when no child of that type has it.
template<typename T>
T *child(QWidget *dialog, const char *name)
{
    return dialog->findChild<T *>(QString::fromLatin1(name));
}

} // namespace

// The whole round: a new table from a sheet picture, an output item, two points by
// double-click, the next output item generated, saved, reopened and compared.
TEST(MainWindowTest, BuildsATemplateFromASheetPicture)
{
    // The folder is cleared first so a leftover from an earlier run cannot be picked up.
    const auto dir = uniqueTempPath("stenvo_gui");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    testsheets::SheetLayout layout;
    layout.specks = false;
    savePicture(testsheets::drawSheet(layout), dir / "sheet.bmp");

    MainWindow window;
    window.resize(1000, 700);
    window.show();
    SheetView *view = window.sheetView();
    DialogDriver driver;

    // The first handler loads the picture into the new-table dialog and accepts it; the second
    // answers the message box that follows the import.
    driver.expect([&](QWidget *w) {
        auto *dialog = qobject_cast<NewTableDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->loadPicture(Side::A, qs(dir / "sheet.bmp")));
        child<QLineEdit>(dialog, "name")->setText(QStringLiteral("期末测评"));
        dialog->accept();
    });
    driver.expect([](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QStringLiteral("导入答题卡图片成功。"));
        box->accept();
    });
    window.newTable();
    // Both handlers must have run by the time newTable returns, since each dialog blocks the call.
    ASSERT_TRUE(driver.allHandled());
    const TableFrame frame = window.editor().document().sheet(Side::A).frame;
    ASSERT_GT(frame.T, 150);
    EXPECT_EQ(window.tree()->topLevelItem(0)->text(0), QStringLiteral("期末测评"));

    window.tree()->setCurrentItem(window.tree()->topLevelItem(0));
    driver.expect([](QWidget *w) {
        auto *dialog = qobject_cast<OutputItemDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        child<QLineEdit>(dialog, "name")->setText(QStringLiteral("1"));
        dialog->accept();
    });
    // The output-item dialog is answered by the queued handler; the rec item is then added under
    // the new output item, which the selection check confirms.
    window.insertOutputItem(Placement::End);
    window.insertRecItem(Placement::End);
    ASSERT_EQ(window.editor().selection(), TreeSelection::recItemAt(0, 0));

    // Two answer boxes of the first grid row, enclosed by the 25 x 25 click box.
    for (const char *value : {"A", "B"}) {
        // Two handlers are queued in click order, one per double-click, each giving the new point
        // its value.
        driver.expect([value](QWidget *w) {
            auto *dialog = qobject_cast<RecPointDialog *>(w);
            ASSERT_NE(dialog, nullptr);
            child<QLineEdit>(dialog, "value")->setText(QString::fromLatin1(value));
            dialog->accept();
        });
    }
    doubleClickPixel(view, frame.L + 16, frame.T + 42);
    // Waiting for the selection to move to a point lets the first point settle before the second
    // click.
    waitUntil([&] { return window.editor().selection().level == NodeLevel::Point; });
    doubleClickPixel(view, frame.L + 56, frame.T + 42);
    waitUntil([&] { return window.editor().selection() == TreeSelection::pointAt(0, 0, 1); });
    ASSERT_TRUE(driver.allHandled());
    const auto &points = window.editor().document().content().outputItems.at(0).recItems.at(0).sideA;
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].found, 1);
    EXPECT_EQ(points[1].found, 1);
    // The tree path runs from table to output item to rec item to its second point, whose label
    // shows the value in brackets.
    EXPECT_EQ(window.tree()->topLevelItem(0)->child(0)->child(0)->child(1)->text(0), QStringLiteral("[B]"));

    // Generating the next output item starts from the selected output item.
    window.tree()->setCurrentItem(window.tree()->topLevelItem(0)->child(0));
    driver.expect([](QWidget *w) {
        auto *dialog = qobject_cast<GenerateNextDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        // The proposed name follows "1"; the handler asks for a vertical offset of 111 on the main
        // side.
        EXPECT_EQ(dialog->name(), QStringLiteral("2"));
        child<QCheckBox>(dialog, "verticalCheck")->setChecked(true);
        child<QSpinBox>(dialog, "mainVertical")->setValue(111);
        dialog->accept();
    });
    window.generateNext(GenerateKind::OutputItem);
    ASSERT_TRUE(driver.allHandled());
    const auto &items = window.editor().document().content().outputItems;
    ASSERT_EQ(items.size(), 2u);
    // Both points of both output items must be found; the failure message prints the geometry and
    // frame for diagnosis.
    for (int i = 0; i < 2; ++i)
        for (const RecPoint &p : items[i].recItems.at(0).sideA)
            EXPECT_EQ(p.found, 1) << i << " " << p.geometry.top << "-" << p.geometry.bottom << " " << p.geometry.left
                                  << "-" << p.geometry.right << " frame " << frame.T << " " << frame.L;

    const auto saved = dir / "期末测评.tpl";
    ASSERT_TRUE(window.saveFile(qs(saved)));
    // A successful save clears the modified flag.
    EXPECT_FALSE(window.editor().document().isModified());

    MainWindow reopened;
    // A second window reads the file on its own, so the comparison below checks what was written,
    // not what stayed in memory.
    ASSERT_TRUE(reopened.openFile(qs(saved)));
    EXPECT_EQ(reopened.tree()->topLevelItem(0)->childCount(), 2);
    const QJsonObject json = dump(saved);
    const QJsonArray outputItems = json.value(QStringLiteral("outputItems")).toArray();
    ASSERT_EQ(outputItems.size(), 2);
    EXPECT_EQ(outputItems[1].toObject().value(QStringLiteral("name")).toString(), QStringLiteral("2"));
    const auto &reloaded = reopened.editor().document().content().outputItems;
    for (int i = 0; i < 2; ++i) {
        const QJsonArray sideA = outputItems[i]
                                     .toObject()
                                     .value(QStringLiteral("recItems"))
                                     .toArray()[0]
                                     .toObject()
                                     .value(QStringLiteral("sideA"))
                                     .toArray();
        ASSERT_EQ(sideA.size(), 2);
        for (int p = 0; p < 2; ++p) {
            const QJsonObject point = sideA[p].toObject();
            const RecPoint &expected = reloaded[i].recItems[0].sideA[p];
            EXPECT_EQ(point.value(QStringLiteral("value")).toString(), QString::fromStdU16String(expected.value));
            // EXPECT_DOUBLE_EQ allows only a few units in the last place, so the margins must
            // survive the save and dump nearly exactly.
            EXPECT_DOUBLE_EQ(point.value(QStringLiteral("topMargin")).toDouble(), expected.geometry.topMargin);
            EXPECT_DOUBLE_EQ(point.value(QStringLiteral("leftMargin")).toDouble(), expected.geometry.leftMargin);
        }
    }
    // The second item sits one grid row (111 pixels) below the first.
    EXPECT_NEAR(
        (reloaded[1].recItems[0].sideA[0].geometry.topMargin - reloaded[0].recItems[0].sideA[0].geometry.topMargin)
            * frame.height(),
        111, 3);
    // The flag is cleared before the window goes out of scope, as the other window tests also do.
    window.editor().document().setModified(false);
    std::filesystem::remove_all(dir);
}
