// The dialogs' enabling rules, checked on the widgets; with STENVO_SCREENSHOT_DIR set the
// dialogs and the main window on an A4 sheet are also saved as pictures to look at.
#include "syntheticsheet.h"

#include "answergrid.h"
#include "copyoutputitemsdialog.h"
#include "generatenextdialog.h"
#include "mainwindow.h"
#include "newtabledialog.h"
#include "offsetpanel.h"
#include "outputitemdialog.h"
#include "recpointdialog.h"
#include "sheetview.h"
#include "tablepropertiesdialog.h"
#include "templatetree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace stenvo;

namespace {

// Does nothing unless the variable is set, so the enabling checks normally run on dialogs that
// were never shown. Otherwise it shows the widget, waits 50 ms for it to paint, and saves a grab
// as name.png in that folder.
void shoot(QWidget *widget, const char *name)
{
    const QByteArray dir = qgetenv("STENVO_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    widget->show();
    QTest::qWait(50);
    widget->grab().save(QString::fromLocal8Bit(dir) + u'/' + QString::fromLatin1(name) + QStringLiteral(".png"));
}

// Finds a radio button by its visible text and returns the first match, or null.
QRadioButton *radio(QWidget *w, const QString &text)
{
    for (QRadioButton *r : w->findChildren<QRadioButton *>())
        if (r->text() == text)
            return r;
    return nullptr;
}

} // namespace

TEST(DialogsTest, OutputItemDialogEnablingAndKeys)
{
    COutPutItem item;
    item.name = u"第1题";
    OutputItemDialog dialog(item);
    shoot(&dialog, "outputitemdialog");
    // Takes the first combo box found, so the dialog is expected to hold only one.
    auto *type = dialog.findChild<QComboBox *>();
    auto *forbid = radio(&dialog, QStringLiteral("不允许多选，以 * 代替。"));
    ASSERT_TRUE(type && forbid);
    auto *row = dialog.findChild<QSpinBox *>(QStringLiteral("topLeftRow"));
    EXPECT_FALSE(row->isEnabled());
    EXPECT_TRUE(forbid->isEnabled());
    // Type index 1 reverses the enabling of index 0; going back to 0 makes the later checks run in
    // the starting state.
    type->setCurrentIndex(1);
    EXPECT_TRUE(row->isEnabled());
    EXPECT_FALSE(forbid->isEnabled());
    type->setCurrentIndex(0);

    QCheckBox *unique = nullptr, *survey = nullptr;
    for (QCheckBox *c : dialog.findChildren<QCheckBox *>())
        (c->text() == QStringLiteral("设为唯一性标识") ? unique : survey) = c;
    // Checking the unique key forces the forbid radio, and checking the survey key then clears the
    // unique key: the two keys exclude each other.
    unique->setChecked(true);
    EXPECT_TRUE(forbid->isChecked());
    survey->setChecked(true);
    EXPECT_FALSE(unique->isChecked());
    const COutPutItem result = dialog.item();
    EXPECT_EQ(result.surveyKey, 1);
    EXPECT_EQ(result.uniqueKey, 0);
    // multiMode stays 1 after the unique key is cleared, so the forbid choice it forced is kept.
    EXPECT_EQ(result.multiMode, 1);
    EXPECT_EQ(result.name, u"第1题");
}

TEST(DialogsTest, GenerateNextDialogEnablesTheSideShownAndOneCheck)
{
    GenerateNextDialog dialog(QStringLiteral("识别项"), false, Side::B, true, false);
    shoot(&dialog, "generatenextdialog");
    OffsetPanel *panel = dialog.offsetPanel();
    auto *vertical = dialog.findChild<QCheckBox *>(QStringLiteral("verticalCheck"));
    auto *horizontal = dialog.findChild<QCheckBox *>(QStringLiteral("horizontalCheck"));
    EXPECT_FALSE(dialog.findChild<QLineEdit *>(QStringLiteral("name"))->isEnabled());
    // The first group belongs to the main table and the second to the secondary; with Side::B only
    // the second is enabled.
    const auto groups = panel->findChildren<QGroupBox *>();
    ASSERT_EQ(groups.size(), 2);
    EXPECT_FALSE(groups[0]->isEnabled()); // 主表格
    EXPECT_TRUE(groups[1]->isEnabled());  // 副表格
    // Checking horizontal unchecks vertical, and only the secondary horizontal spin box becomes
    // enabled.
    horizontal->setChecked(true);
    EXPECT_FALSE(vertical->isChecked());
    EXPECT_TRUE(dialog.findChild<QSpinBox *>(QStringLiteral("secondaryHorizontal"))->isEnabled());
    EXPECT_FALSE(dialog.findChild<QSpinBox *>(QStringLiteral("secondaryVertical"))->isEnabled());
    panel->setShownOffsets(5, 42);
    // The offsets read back keep the shown values, followed by the flags false and true, with
    // horizontal checked.
    EXPECT_EQ(panel->offsets(), (PointOffsets{5, 42, false, true}));
}

TEST(DialogsTest, CopyDialogRangeOnlyOnSideB)
{
    const QStringList names{QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
    CopyOutputItemsDialog sideA(names, 1, Side::A, true, false, false);
    // The end-of-range combo box is enabled only on side B.
    EXPECT_FALSE(sideA.findChild<QComboBox *>(QStringLiteral("to"))->isEnabled());
    CopyOutputItemsDialog sideB(names, 1, Side::B, true, false, true);
    shoot(&sideB, "copyoutputitemsdialog");
    EXPECT_TRUE(sideB.findChild<QComboBox *>(QStringLiteral("to"))->isEnabled());
    EXPECT_EQ(sideB.chosenEnd(), 1);
    EXPECT_TRUE(sideB.leadingNumber());
}

TEST(DialogsTest, TablePropertiesSideRadiosNeedASecondSide)
{
    TemplateEditor editor;
    editor.document().content().name = u"卷";
    // A fresh template has no second side, so the side B radio and the mark box start disabled.
    TablePropertiesDialog oneSided(editor.document(), editor.settings());
    EXPECT_FALSE(oneSided.findChild<QRadioButton *>(QStringLiteral("sideB"))->isEnabled());
    EXPECT_FALSE(oneSided.findChild<QCheckBox *>(QStringLiteral("abMark"))->isEnabled());

    editor.document().content().hasSecondary = true;
    // A second dialog is built after hasSecondary is set, and it is the one checked for the
    // two-sided case.
    TablePropertiesDialog twoSided(editor.document(), editor.settings());
    shoot(&twoSided, "tablepropertiesdialog");
    auto *abMark = twoSided.findChild<QCheckBox *>(QStringLiteral("abMark"));
    twoSided.findChild<QRadioButton *>(QStringLiteral("sideB"))->setChecked(true);
    EXPECT_TRUE(abMark->isEnabled());
    abMark->setChecked(true);
    EXPECT_TRUE(twoSided.properties().abMarkMode);
    radio(&twoSided, QStringLiteral("编辑主表格(A)"))->setChecked(true);
    // Choosing side A again unchecks the mark box, and the properties report side A.
    EXPECT_FALSE(abMark->isChecked());
    EXPECT_FALSE(twoSided.properties().editSideB);

    RecPointDialog point(QStringLiteral("A"));
    shoot(&point, "recpointdialog");
    // The point dialog gives back the value it was opened with.
    EXPECT_EQ(point.value(), QStringLiteral("A"));
    NewTableDialog newTable;
    shoot(&newTable, "newtabledialog");
}

// The main window on an A4 sheet at 300 dpi with a 40 x 5 grid: the tree lists the items,
// the view shows the sheet and its boxes.
TEST(MainWindowLook, ShowsARealSizeSheet)
{
    // The test exists only to produce a picture, so it is skipped without the folder.
    if (qEnvironmentVariableIsEmpty("STENVO_SCREENSHOT_DIR"))
        GTEST_SKIP() << "set STENVO_SCREENSHOT_DIR to save the pictures";
    testsheets::SheetLayout layout;
    // An A4 page at 300 dpi is 2480 x 3508 pixels (210 mm and 297 mm at 300 per 25.4 mm).
    layout.width = 2480;
    layout.height = 3508;
    layout.top = 400;
    layout.bottom = 3299;
    layout.left = 150;
    layout.right = 2329;
    layout.gridRows = 40;
    layout.gridColumns = 6;
    layout.boxesPerRow = 5;
    MainWindow window;
    window.resize(1280, 860);
    NewTableFields fields;
    fields.name = u"2026年度民主测评表";
    ASSERT_TRUE(window.editor().createNewTable(fields, testsheets::drawSheet(layout), nullptr));
    const TableFrame f = window.editor().document().sheet(Side::A).frame;
    // Boxes are 30 x 30 every 40 pixels across and 71 down from 15 pixels inside the frame, so the
    // last column starts at L + 175 and the last row at T + 1364.
    AnswerGrid grid;
    grid.rows = 20;
    grid.columns = 5;
    grid.originX = f.L + 15;
    grid.originY = f.T + 15;
    grid.stepX = 40;
    grid.stepY = 71;
    grid.boxWidth = 30;
    grid.boxHeight = 30;
    ASSERT_TRUE(addAnswerGrid(window.editor().document(), grid).ok);
    // The grid is written straight into the document, so the tree is rebuilt from it before the
    // window is shown.
    window.editor().rebuildTree();
    window.show();
    // Selects the first rec item of the second output item, which relies on the grid having made
    // at least two output items.
    window.tree()->setCurrentItem(window.tree()->topLevelItem(0)->child(1)->child(0));
    shoot(&window, "mainwindow");
}
