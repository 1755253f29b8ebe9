// Commands of the main window as a new user meets them: the save question before a new
// table, both redo keys, the help without a browser, and the picture messages of the
// new-table dialog.
#include "../../uniquetemppath.h"
#include "dialogdriver.h"

#include "helpwindow.h"
#include "mainwindow.h"
#include "newtabledialog.h"

#include <QAbstractButton>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>

using namespace stenvo;
using namespace stenvo::testing;

namespace {

// A window holding one unsaved output item.
void makeUnsavedWork(MainWindow &window)
{
    TemplateEditor &editor = window.editor();
    editor.document().content().name = u"期中";
    editor.select(TreeSelection::table());
    COutPutItem item;
    item.name = u"1";
    editor.insertOutputItem(Placement::End, item);
    ASSERT_TRUE(editor.document().isModified());
}

void clickButton(QWidget *w, QMessageBox::StandardButton which)
{
    auto *box = qobject_cast<QMessageBox *>(w);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("是否保存对 期中 的更改?"));
    box->button(which)->click();
}

} // namespace

// "新建表格" replaces the template: with unsaved work it asks first, as "新建" does.
TEST(WindowCommandsTest, NewTableAsksToSaveUnsavedWorkFirst)
{
    MainWindow window;
    window.show();
    makeUnsavedWork(window);
    {
        DialogDriver driver;
        driver.expect([](QWidget *w) { clickButton(w, QMessageBox::Cancel); });
        bool tableDialogOpened = false;
        driver.expect([&](QWidget *w) {
            tableDialogOpened = qobject_cast<NewTableDialog *>(w) != nullptr;
            qobject_cast<QDialog *>(w)->reject();
        });
        window.newTable();
        QTest::qWait(100);
        EXPECT_FALSE(tableDialogOpened);
    }
    EXPECT_EQ(window.editor().document().content().outputItems.size(), 1u);
    EXPECT_TRUE(window.editor().undoStack().canUndo());
    {
        DialogDriver driver;
        driver.expect([](QWidget *w) { clickButton(w, QMessageBox::No); });
        driver.expect([](QWidget *w) {
            ASSERT_NE(qobject_cast<NewTableDialog *>(w), nullptr);
            qobject_cast<QDialog *>(w)->reject();
        });
        window.newTable();
        EXPECT_TRUE(driver.allHandled());
    }
    window.editor().document().setModified(false);
}

// The help names Ctrl+Y for redo and the menu shows Ctrl+Shift+Z: both redo.
TEST(WindowCommandsTest, CtrlYAndCtrlShiftZBothRedo)
{
    MainWindow window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    makeUnsavedWork(window);
    QUndoStack &stack = window.editor().undoStack();
    for (const QKeyCombination keys : {Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z}) {
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(stack.index(), 0);
        QTest::keyClick(&window, keys.key(), keys.keyboardModifiers());
        EXPECT_EQ(stack.index(), 1) << QKeySequence(keys).toString().toStdString();
    }
    window.editor().document().setModified(false);
}

// Without a program to open the help page, the page is shown in a window of the editor.
TEST(WindowCommandsTest, HelpIsShownInTheProgramWhenNoBrowserOpensIt)
{
    const auto dir = uniqueTempPath("stenvo_help");
    std::filesystem::create_directories(dir);
    const QString page = QString::fromStdU16String((dir / "guide.html").u16string());
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><head><meta charset=\"utf-8\"><title>使用指南</title></head><body><p>第一步</p></body></html>");
    file.close();

    HelpWindow fallback;
    QList<QUrl> asked;
    openHelpPage(
        page,
        [&](const QUrl &url) {
            asked << url;
            return true;
        },
        fallback);
    EXPECT_EQ(asked, QList<QUrl>{QUrl::fromLocalFile(page)});
    EXPECT_FALSE(fallback.isVisible());

    openHelpPage(
        page, [](const QUrl &) { return false; }, fallback);
    EXPECT_TRUE(fallback.isVisible());
    EXPECT_EQ(fallback.browser()->documentTitle(), QStringLiteral("使用指南"));
    EXPECT_TRUE(fallback.browser()->toPlainText().contains(QStringLiteral("第一步")));
    std::filesystem::remove_all(dir);

    // The menu's page, shipped beside the program.
    MainWindow window;
    window.setUrlOpener([](const QUrl &) { return false; });
    window.openHelp(QStringLiteral("help_tpl.html"));
    ASSERT_NE(window.helpWindow(), nullptr);
    EXPECT_TRUE(window.helpWindow()->isVisible());
    EXPECT_TRUE(window.helpWindow()->browser()->toPlainText().contains(QStringLiteral("新建表格")));
}

// A file that is not a picture is refused with a message in the dialog, not in silence.
TEST(WindowCommandsTest, NewTableDialogSaysWhyAPictureIsRefused)
{
    const auto dir = uniqueTempPath("stenvo_pictures");
    std::filesystem::create_directories(dir);
    const QString text = QString::fromStdU16String((dir / "名单.png").u16string());
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture\n");
    file.close();

    NewTableDialog dialog;
    DialogDriver driver;
    QString shown;
    driver.expect([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        shown = box->text();
        box->accept();
    });
    EXPECT_FALSE(dialog.loadPicture(Side::A, text));
    EXPECT_TRUE(driver.allHandled());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("无法读取图片 名单.png"))) << shown.toStdString();

    // A white page loads, but OK says that no table was found on it and keeps the dialog open.
    const QString white = QString::fromStdU16String((dir / "white.png").u16string());
    QImage page(1000, 1400, QImage::Format_Grayscale8);
    page.fill(255);
    ASSERT_TRUE(page.save(white));
    ASSERT_TRUE(dialog.loadPicture(Side::A, white));
    driver.expect([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        shown = box->text();
        box->accept();
    });
    dialog.accept();
    EXPECT_TRUE(driver.allHandled());
    EXPECT_TRUE(shown.contains(QStringLiteral("空白页"))) << shown.toStdString();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    std::filesystem::remove_all(dir);
}
