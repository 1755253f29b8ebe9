/*
 * GUI tests of SheetWidget and SheetPreview on the stored sample forms in a SQLite fixture. Each
 * test builds a widget for a stored form with createForForm, makes it accept input with
 * activateForInput where needed, and drives it with QTest mouse clicks or context-menu actions,
 * which it finds by path through findAction. It then checks the marks, the signals emitted, or
 * pixel colours taken from grab(). The preview tests cover centring, size refusal messages and the
 * state left after a failed showForm.
 */
#include "forms/ui/sheetpreview.h"
#include "forms/ui/sheetwidget.h"
#include "formfixture.h"
#include "sampleforms.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;

namespace {

QStringList namesOf(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QStringLiteral("人%1").arg(i);
    return names;
}

QRect buttonRect(const SheetModel &sheet, int position, int option)
{
    // Looks up the rectangle of one option button of a position; if no such button exists, it
    // records a failure and returns an empty rectangle.
    for (const SheetButton &b : sheet.buttons()) {
        if (b.position == position && b.option == option)
            return b.rect;
    }
    ADD_FAILURE() << "no button " << position << "/" << option;
    return {};
}

QAction *findAction(QMenu *menu, const QString &path)
{
    // The path is split on "/", and each part before the last must name an action whose submenu is
    // searched next.
    const QStringList parts = path.split(u'/');
    QMenu *current = menu;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QAction *found = nullptr;
        for (QAction *action : current->actions()) {
            // With duplicate texts, the last matching action wins, because the loop keeps
            // overwriting found.
            if (action->text() == parts[i])
                found = action;
        }
        if (!found)
            return nullptr;
        if (i + 1 == parts.size())
            return found;
        current = found->menu();
    }
    return nullptr;
}

class SheetWidgetTest : public ::testing::Test
{
protected:
    // base is declared before forms, so the database exists and has its schema before
    // storeSampleForms runs in the member initialiser below.
    FormDatabase base{DbEngine::Sqlite};
    SampleForms forms = storeSampleForms(base.db());
};

} // namespace

// Each layout built from its stored form: clicking the second option of the first position and
// the first option of the last position gives those letters; clicking a chosen one clears it.
TEST_F(SheetWidgetTest, ClicksOnEveryLayoutReadBackAsMarks)
{
    const std::pair<const char *, int> layouts[] = {{"TGbcpFrame", forms.gbcp},
                                                    {"TGbCP2Frame", forms.gbcp2},
                                                    {"TBzCPFrame", forms.bzcp},
                                                    {"TMyDcFrame", forms.mydc},
                                                    {"TMCPFrame", forms.mcp}};
    for (const auto &[className, id] : layouts) {
        SCOPED_TRACE(className);
        SheetWidget widget;
        ASSERT_TRUE(widget.createForForm(base.db(), id));
        EXPECT_EQ(widget.model()->className(), QString::fromLatin1(className));
        EXPECT_EQ(widget.size(), widget.model()->size());
        // Every place is named, so every position accepts clicks, including the last one.
        widget.setNames(namesOf(widget.model()->places()));
        widget.activateForInput();
        widget.show();
        QSignalSpy changed(&widget, &SheetWidget::marksChanged);

        // The last position over all places; for gbcp, n positions per place times six places.
        const int last = widget.model()->totalPositions() - 1;
        QTest::mouseClick(&widget, Qt::LeftButton, {}, buttonRect(*widget.model(), 0, 1).center());
        QTest::mouseClick(&widget, Qt::LeftButton, {}, buttonRect(*widget.model(), last, 0).center());
        QString expected(last + 1, u'*');
        expected[0] = u'B';
        expected[last] = u'A';
        EXPECT_EQ(widget.marks(), expected);
        // Each click emits marksChanged once.
        EXPECT_EQ(changed.count(), 2);

        // Clicking each chosen button again clears its position, and with no marks left, marks()
        // is empty.
        QTest::mouseClick(&widget, Qt::LeftButton, {}, buttonRect(*widget.model(), 0, 1).center());
        QTest::mouseClick(&widget, Qt::LeftButton, {}, buttonRect(*widget.model(), last, 0).center());
        EXPECT_EQ(widget.marks(), QString());

        widget.setMarks(QStringLiteral("B"));
        // Setting "B" leaves every other position unmarked, so marks() is B followed by one "*"
        // for each remaining position.
        EXPECT_EQ(widget.marks(), expected.left(1) + QString(last, u'*'));
    }
}

TEST_F(SheetWidgetTest, PreviewIsNotClickableAndDrawsChosenButtonsInverted)
{
    SheetWidget widget;
    ASSERT_TRUE(widget.createForForm(base.db(), forms.gbcp));
    widget.show();
    const QRect first = buttonRect(*widget.model(), 0, 0);
    // The widget was never activated for input, so the click changes nothing and no context menu
    // is offered.
    QTest::mouseClick(&widget, Qt::LeftButton, {}, first.center());
    EXPECT_EQ(widget.marks(), QString());
    EXPECT_EQ(widget.createContextMenu(first.center()), nullptr);

    widget.setMarks(QStringLiteral("A"));
    const QImage picture = widget.grab().toImage();
    const QColor chosen = picture.pixelColor(first.topLeft() + QPoint(1, 1));
    const QColor unchosen = picture.pixelColor(buttonRect(*widget.model(), 0, 1).topLeft() + QPoint(1, 1));
    // A chosen button is filled with 0x80, 0, 0, which darkRedPixels in the render tests counts as
    // dark red.
    EXPECT_EQ(chosen, QColor(0x80, 0, 0));
    EXPECT_EQ(unchosen, widget.palette().color(QPalette::Base));

    // Quick entry: a reached position left unmarked turns light blue on all its buttons.
    widget.setQuickEntryOpen(true);
    // "X" is not a grade, so position 1 is reached but unmarked and is drawn light blue; position
    // 2 lies beyond the string and keeps the base colour.
    widget.setMarks(QStringLiteral("AX"));
    const QImage marked = widget.grab().toImage();
    EXPECT_EQ(marked.pixelColor(buttonRect(*widget.model(), 1, 3).topLeft() + QPoint(1, 1)), QColor(0xAD, 0xD8, 0xE6));
    EXPECT_EQ(marked.pixelColor(buttonRect(*widget.model(), 2, 0).topLeft() + QPoint(1, 1)),
              widget.palette().color(QPalette::Base));
}

TEST_F(SheetWidgetTest, CategoryBoxesFollowTheCount)
{
    SheetWidget widget;
    ASSERT_TRUE(widget.createForForm(base.db(), forms.gbcp2));
    widget.activateForInput();
    // Only the first two category boxes are active, so the click on box 3 below is ignored and
    // only two changes are signalled.
    widget.setCategoryCount(2);
    widget.show();
    QSignalSpy changed(&widget, &SheetWidget::categoryChanged);
    const auto &boxes = widget.model()->categoryBoxes();
    QTest::mouseClick(&widget, Qt::LeftButton, {}, boxes[1].tick.center());
    EXPECT_EQ(widget.category(), 2);
    // Clicking the label of a box works the same as clicking its tick box.
    QTest::mouseClick(&widget, Qt::LeftButton, {}, boxes[0].label.center());
    EXPECT_EQ(widget.category(), 1);
    QTest::mouseClick(&widget, Qt::LeftButton, {}, boxes[3].tick.center());
    EXPECT_EQ(widget.category(), 1);
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(SheetWidgetTest, PopupMenuOfColumnsLayout)
{
    SheetWidget widget;
    ASSERT_TRUE(widget.createForForm(base.db(), forms.gbcp));
    // gbcp has six places, so four names leave places 4 and 5 without a name and positionCount
    // becomes 4 × n.
    widget.setNames(namesOf(4)); // six places, four names
    widget.activateForInput();
    SheetModel &sheet = *widget.model();
    const int n = sheet.positionsPerPlace();
    EXPECT_EQ(sheet.positionCount(), 4 * n);

    auto overFifth = widget.createContextMenu(sheet.nameRects().at(4).center());
    ASSERT_TRUE(overFifth);
    QAction *column = findAction(overFifth.get(), QStringLiteral("本列统一设置为.../A"));
    ASSERT_TRUE(column);
    EXPECT_TRUE(findAction(overFifth.get(), QStringLiteral("本列统一设置为..."))->isEnabled());
    EXPECT_FALSE(findAction(overFifth.get(), QStringLiteral("本行统一设置为..."))->isEnabled());
    // Column 4 has no name, so applying A to it leaves every position unmarked.
    column->trigger();
    EXPECT_EQ(widget.marks(), QString());

    widget.setMarks(QStringLiteral("C"));
    auto overTitle = widget.createContextMenu(sheet.titleRect().center());
    QAction *only = findAction(overTitle.get(), QStringLiteral("仅修改未选择项"));
    ASSERT_TRUE(only);
    // Only-unmarked mode starts ticked, so setting A everywhere keeps the C at position 0 and
    // fills only the named places.
    EXPECT_TRUE(only->isChecked());
    findAction(overTitle.get(), QStringLiteral("全部设为.../A"))->trigger();
    const QString marks = widget.marks();
    ASSERT_EQ(marks.size(), 6 * n);
    EXPECT_EQ(marks.left(4 * n), QStringLiteral("C") + QString(4 * n - 1, u'A'));
    EXPECT_EQ(marks.mid(4 * n), QString(2 * n, u'*'));

    only->trigger(); // unticked: marked cells change too
    EXPECT_FALSE(sheet.onlyUnmarked());
    auto overCell = widget.createContextMenu(buttonRect(sheet, 0, 0).center());
    // Row 0 is indicator 0, so positions 0 and n (places 0 and 1) both become B, overwriting the C
    // now that only-unmarked mode is off.
    findAction(overCell.get(), QStringLiteral("本行统一设置为.../B"))->trigger();
    EXPECT_EQ(widget.marks().at(0), u'B');
    EXPECT_EQ(widget.marks().at(n), u'B');

    SheetWidget single;
    ASSERT_TRUE(single.createForForm(base.db(), forms.bzcp));
    single.activateForInput();
    auto menu = single.createContextMenu(QPoint(10, 200));
    ASSERT_TRUE(menu);
    // bzcp has four survey indicators with four options each, so D reaches all four positions.
    findAction(menu.get(), QStringLiteral("全部设置为.../D"))->trigger();
    EXPECT_EQ(single.marks(), QStringLiteral("DDDD"));
}

TEST_F(SheetWidgetTest, PreviewCentresTheSheetAndReleases)
{
    SheetPreview preview;
    preview.resize(1600, 700);
    preview.show();
    ASSERT_TRUE(preview.showForm(base.db(), forms.mydc));
    // The panel is the sheet plus 16 pixels of margin, and it is centred while the viewport is
    // wider than that.
    const int panelWidth = preview.sheet()->width() + 16;
    EXPECT_EQ(preview.panelLeft(), (preview.viewport()->width() - panelWidth) / 2);
    preview.resize(300, 300);
    // Processing events lets the resize reach the preview before panelLeft is read; in a narrower
    // viewport the panel sits at 0.
    QApplication::processEvents();
    EXPECT_EQ(preview.panelLeft(), 0);
    EXPECT_FALSE(preview.sheet()->isActiveForInput());
    // A failed showForm for a missing id leaves the preview with no model.
    EXPECT_FALSE(preview.showForm(base.db(), 9999));
    EXPECT_EQ(preview.sheet()->model(), nullptr);
}

TEST_F(SheetWidgetTest, PreviewSaysWhyAFormTooLargeIsNotDrawn)
{
    // 5000 places are far beyond the 200 accepted by checkSheetSize, so the preview must refuse
    // the form and give the reason.
    base.db().execute(QStringLiteral("update tb_cpb set mNum=? where id=?"), {5000, forms.gbcp});
    SheetPreview preview;
    preview.resize(800, 600);
    preview.show();
    EXPECT_FALSE(preview.showForm(base.db(), forms.gbcp));
    EXPECT_EQ(preview.sheet()->model(), nullptr);
    EXPECT_TRUE(preview.message().startsWith(QStringLiteral("测评表过大"))) << preview.message().toStdString();
    // Showing a form that fits afterwards clears the earlier message.
    ASSERT_TRUE(preview.showForm(base.db(), forms.mydc));
    EXPECT_TRUE(preview.message().isEmpty());
}
