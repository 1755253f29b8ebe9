/*
 * Drives the form designer's dialogs and page directly on a SQLite database, with no user input.
 * Modal steps are replaced by hooks on the widgets (runItemDialog, runDialog, confirm, inform) and
 * by ModalAnswerer for message boxes. Each test sets a hook, calls a command, and checks both the
 * widgets and the stored rows. The tests cover the enable rules of the form dialog, building the
 * indicator tree, adding, modifying and deleting forms on the page, the extended-format dialog,
 * the template dialog, and the width and number checks on edits.
 */
#include "database/database.h"
#include "database/schema/schemacatalog.h"
#include "forms/cpbremoval.h"
#include "forms/cpdocsetting.h"
#include "forms/ui/cpbdesignpage.h"
#include "forms/ui/cpbformlist.h"
#include "forms/ui/sheetpreview.h"
#include "forms/ui/sheetwidget.h"
#include "forms/ui/tcpbsetform.h"
#include "forms/ui/tcpdocform.h"
#include "forms/ui/tcpitemform.h"
#include "forms/ui/tmdccpform.h"
#include "formfixture.h"
#include "forms/ui/categoryweightspage.h"
#include "modalanswerer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QStyleOptionViewItem>
#include <QTableWidget>

#include <memory>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Each test gets a fresh SQLite database; no form exists until a test stores one.
class DesignerUiTest : public ::testing::Test
{
protected:
    FormDatabase base{DbEngine::Sqlite};
    Database &db = base.db();
};

/// Fills a TCpItemForm as a user would: name, and optionally the first option's meaning.
std::function<bool(TCpItemForm &)> typeIndicator(const QString &name, std::vector<TCpItemData> *seen = nullptr)
{
    // The hook copies name and the seen pointer, so seen must outlive it. It records the dialog's
    // starting item when seen is given, types name as the indicator and returns true, which
    // accepts the dialog.
    return [name, seen](TCpItemForm &form) {
        if (seen)
            seen->push_back(form.item());
        form.nameEdit()->setText(name);
        return true;
    };
}

} // namespace

TEST_F(DesignerUiTest, FormDialogEnableRules)
{
    TCpbSetForm dialog(db);
    // true marks the form as new: the type starts unchosen and both layout buttons are enabled.
    dialog.editForm(newCpbDefaults(), true);
    EXPECT_EQ(dialog.typeBox()->currentIndex(), -1);
    EXPECT_FALSE(dialog.sheetBox()->isHidden());
    EXPECT_TRUE(dialog.layout2Button()->isChecked());
    EXPECT_TRUE(dialog.layout1Button()->isEnabled());
    EXPECT_TRUE(dialog.layoutHint()->isHidden());
    // Index 2 hides the sheet box, and index 1 shows it again.
    dialog.typeBox()->setCurrentIndex(2); // 领导班子民意调查
    EXPECT_TRUE(dialog.sheetBox()->isHidden());
    dialog.typeBox()->setCurrentIndex(1);
    EXPECT_FALSE(dialog.sheetBox()->isHidden());

    // Second-level indicators: allowed for 干部民主测评 or with 布局2, judged when the page shows.
    dialog.layout1Button()->setChecked(true);
    // The second-level check is judged only when page 1 is shown. So each change of layout or type
    // is followed by leaving and re-entering that page.
    dialog.pages()->setCurrentIndex(1);
    EXPECT_FALSE(dialog.allowSecondLevel()->isEnabled());
    dialog.pages()->setCurrentIndex(0);
    dialog.typeBox()->setCurrentIndex(0);
    dialog.pages()->setCurrentIndex(1);
    EXPECT_TRUE(dialog.allowSecondLevel()->isEnabled());
    // Adding a second-level entry also needs the check box ticked.
    EXPECT_FALSE(dialog.addSecondLevelButton()->isEnabled());
    dialog.allowSecondLevel()->setChecked(true);
    EXPECT_TRUE(dialog.addSecondLevelButton()->isEnabled());

    // Entering an empty title fills it with the name.
    dialog.nameEdit()->setText(QStringLiteral("年度考核"));
    // The dialog is shown and the title given focus, and processEvents delivers the focus change.
    // That is when an empty title is filled from the name.
    dialog.show();
    dialog.pages()->setCurrentIndex(0);
    dialog.titleEdit()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(dialog.titleEdit()->text(), QStringLiteral("年度考核"));
}

TEST_F(DesignerUiTest, ExistingFormShowsStoredLayoutAndTree)
{
    // One form has two flat indicators, the other a group holding one child.
    const int id = storeForm(db, 1, 4, {indicator(QStringLiteral("甲")), indicator(QStringLiteral("乙"), 2)});
    const int grouped = storeForm(db, 1, 1, {group(QStringLiteral("德"), {indicator(QStringLiteral("政治"))})});
    TCpbSetForm dialog(db);
    // For an existing form (false), both layout buttons are locked and the hint is shown.
    dialog.editForm(*readCpb(db, id), false);
    EXPECT_TRUE(dialog.layout1Button()->isChecked());
    EXPECT_FALSE(dialog.layout1Button()->isEnabled());
    EXPECT_FALSE(dialog.layout2Button()->isEnabled());
    EXPECT_FALSE(dialog.layoutHint()->isHidden());
    EXPECT_EQ(dialog.tree()->topLevelItemCount(), 2);
    EXPECT_FALSE(dialog.allowSecondLevel()->isChecked());
    EXPECT_EQ(dialog.pages()->currentIndex(), 0);

    // Reusing the dialog with the second form replaces the tree, the layout and the second-level
    // check, which shows ticked for the form with a group.
    dialog.editForm(*readCpb(db, grouped), false);
    EXPECT_TRUE(dialog.layout2Button()->isChecked());
    EXPECT_TRUE(dialog.allowSecondLevel()->isChecked());
    ASSERT_EQ(dialog.tree()->topLevelItemCount(), 1);
    EXPECT_EQ(dialog.tree()->topLevelItem(0)->child(0)->text(0), QStringLiteral("政治"));
}

TEST_F(DesignerUiTest, IndicatorCommandsBuildTheTreeWithDefaults)
{
    TCpbSetForm dialog(db);
    dialog.editForm(newCpbDefaults(), true);
    dialog.typeBox()->setCurrentIndex(0);
    dialog.nameEdit()->setText(QStringLiteral("两级表"));
    std::vector<TCpItemData> seen;

    // The first indicator starts with 优 100 … 差 40.
    dialog.runItemDialog = [&](TCpItemForm &form) {
        seen.push_back(form.item());
        form.nameEdit()->setText(QStringLiteral("甲"));
        // Only two options are kept. The first row gets description 好 in column 1 and score 10 in
        // column 2.
        form.optionCountBox()->setValue(2);
        form.optionGrid()->item(0, 1)->setText(QStringLiteral("好"));
        form.optionGrid()->item(0, 2)->setText(QStringLiteral("10"));
        return true;
    };
    // addIndicator runs the hook in place of showing the item dialog, and adds the entry only when
    // the hook returns true.
    dialog.addIndicator();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].descriptions[0], QStringLiteral("优"));
    EXPECT_EQ(seen[0].scores, (std::array<int, 4>{100, 80, 60, 40}));

    // The next starts with the previous one's options.
    dialog.runItemDialog = typeIndicator(QStringLiteral("乙"), &seen);
    dialog.addIndicator();
    ASSERT_EQ(seen.size(), 2u);
    // The second dialog opens with the two options typed into the first.
    EXPECT_EQ(seen[1].optionCount, 2);
    EXPECT_EQ(seen[1].descriptions[0], QStringLiteral("好"));
    EXPECT_EQ(seen[1].scores[0], 10);

    // With second-level indicators allowed, a first-level entry is a group without weight.
    dialog.pages()->setCurrentIndex(1);
    dialog.allowSecondLevel()->setChecked(true);
    bool weightDisabled = false;
    dialog.runItemDialog = [&](TCpItemForm &form) {
        // A first-level group's weight is both disabled and blank.
        weightDisabled = !form.weightEdit()->isEnabled() && form.weightEdit()->text().isEmpty();
        form.nameEdit()->setText(QStringLiteral("德"));
        return true;
    };
    dialog.addIndicator();
    EXPECT_TRUE(weightDisabled);
    // topLevelItem(2) is the group 德 just added; the second-level indicator goes under the current
    // item.
    dialog.tree()->setCurrentItem(dialog.tree()->topLevelItem(2));
    dialog.runItemDialog = [&](TCpItemForm &form) {
        weightDisabled = !form.weightEdit()->isEnabled();
        form.nameEdit()->setText(QStringLiteral("政治"));
        form.weightEdit()->setText(QStringLiteral("5"));
        return true;
    };
    dialog.addSecondLevelIndicator();
    EXPECT_FALSE(weightDisabled);

    // Cancel in the indicator dialog changes nothing.
    dialog.runItemDialog = [](TCpItemForm &) { return false; };
    dialog.addIndicator();
    // Still 甲, 乙 and 德.
    EXPECT_EQ(dialog.tree()->topLevelItemCount(), 3);

    // Delete removes an entry with its children.
    dialog.tree()->setCurrentItem(dialog.tree()->topLevelItem(0));
    // Deleting 甲 leaves 乙 and the group 德 with its child 政治, whose weight 5 came from the weight
    // edit.
    dialog.deleteIndicator();
    const IndicatorTree tree = dialog.indicatorTree();
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[1].children.size(), 1u);
    EXPECT_EQ(tree[1].children[0].data->weight, 5);

    // The save is expected to store type index 0 as btype 1, with two tb_cpbg rows under the
    // form's id and iNum 1.
    ASSERT_TRUE(dialog.save().ok);
    const int id = dialog.form().id;
    EXPECT_EQ(readCpb(db, id)->btype, 1);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tb_cpbg where bid=?"), {id}).toInt(), 2);
    EXPECT_EQ(db.scalar(QStringLiteral("select iNum from tb_cpb where id=?"), {id}).toInt(), 1);
}

TEST_F(DesignerUiTest, ItemDialogOptionRowsFollowTheCount)
{
    TCpItemForm form;
    // The item dialog starts with four options.
    EXPECT_EQ(form.optionCountBox()->value(), 4);
    form.optionCountBox()->setValue(3);
    // Lowering the count to 3 hides row index 3, the fourth row.
    EXPECT_TRUE(form.optionGrid()->isRowHidden(3));
    EXPECT_FALSE(form.optionGrid()->isRowHidden(2));
    // Column 0 labels each row with a letter, so the third row reads C.
    EXPECT_EQ(form.optionGrid()->item(2, 0)->text(), QStringLiteral("C"));
    const TCpItemData item = form.item();
    EXPECT_EQ(item.optionCount, 3);
    // item() reports only the visible rows: the hidden fourth description is empty, while the
    // third score keeps its default 60.
    EXPECT_TRUE(item.descriptions[3].isEmpty());
    EXPECT_EQ(item.scores[2], 60);
}

TEST_F(DesignerUiTest, PageAddsModifiesAndDeletesForms)
{
    CpbDesignPage page(db);
    std::vector<QString> asked;
    // confirm stands in for the confirmation box. This runDialog fills and saves a new-form dialog
    // and returns false for any other dialog.
    page.confirm = [&](const QString &text) {
        asked.push_back(text);
        return true;
    };
    page.runDialog = [](QDialog &dialog) {
        auto *form = qobject_cast<TCpbSetForm *>(&dialog);
        if (!form)
            return false;
        form->typeBox()->setCurrentIndex(0);
        form->nameEdit()->setText(QStringLiteral("新表"));
        form->runItemDialog = typeIndicator(QStringLiteral("指标"));
        form->addIndicator();
        return form->save().ok;
    };
    page.resize(1200, 800);
    page.show();
    // After adding, the new form is current in the list, and the preview shows it as a TGbcpFrame
    // sheet that takes no input.
    page.addForm();
    CpbFormList *list = page.navigationList();
    ASSERT_EQ(list->formCount(), 1);
    const int id = list->currentFormId();
    ASSERT_NE(page.preview()->sheet()->model(), nullptr);
    EXPECT_EQ(page.preview()->sheet()->model()->className(), QStringLiteral("TGbcpFrame"));
    EXPECT_FALSE(page.preview()->sheet()->isActiveForInput());

    // Modifying a form used by ballots asks first; Cancel opens nothing.
    storeEvent(db, id, true);
    bool opened = false;
    page.confirm = [&](const QString &text) {
        asked.push_back(text);
        return false;
    };
    // The assignment yields true, so opened records whether the dialog ran at all.
    page.runDialog = [&](QDialog &) { return opened = true; };
    page.modifyForm();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], QStringLiteral("发现有测评项目正在使用本测评表，建议新建测评表，确认要修改吗?"));
    EXPECT_FALSE(opened);

    // Deleting it retires it: it leaves the list but stays in the database.
    page.confirm = [&](const QString &text) {
        asked.push_back(text);
        return true;
    };
    // Deleting sets isold on the stored form instead of removing its row, and clears the preview.
    page.deleteForm();
    EXPECT_EQ(asked.back(), QStringLiteral("确认删除测评表?"));
    EXPECT_EQ(list->formCount(), 0);
    EXPECT_TRUE(readCpb(db, id)->isold);
    EXPECT_EQ(page.preview()->sheet()->model(), nullptr);

    std::vector<QString> told;
    page.inform = [&](const QString &text) { told.push_back(text); };
    // With no form left to select, print setup only informs.
    page.printSetup();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], QStringLiteral("请先选择或添加测评表。"));
}

// After "删除" the form that took the deleted one's place is current: the next in the list, or
// the one before when the last was deleted.
TEST_F(DesignerUiTest, DeleteKeepsTheNeighbourCurrent)
{
    // Four named forms are stored before the page loads them.
    for (const char16_t *name : {u"甲表", u"乙表", u"丙表", u"丁表"})
        storeForm(db, 1, 1, {indicator(QStringLiteral("指标"))}, 6, QString::fromUtf16(name));
    CpbDesignPage page(db);
    page.confirm = [](const QString &) { return true; };
    // enterPage fills the list from the database.
    page.enterPage();
    CpbFormList *list = page.navigationList();
    // Reads the form ids in display order by walking each top-level entry and the forms under it.
    const auto order = [&] {
        QList<int> ids;
        const QTreeWidget *tree = list->findChild<QTreeWidget *>();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            for (int c = 0; c < tree->topLevelItem(i)->childCount(); ++c)
                ids << tree->topLevelItem(i)
                           ->child(c)
                           ->data(0, Qt::UserRole + 1)
                           .toInt(); // the list keeps the id there
        }
        return ids;
    };
    const QList<int> before = order();
    ASSERT_EQ(before.size(), 4);
    // Deleting the second form makes the third current, and the preview shows it.
    ASSERT_TRUE(list->selectForm(before[1]));
    page.deleteForm();
    EXPECT_EQ(list->currentFormId(), before[2]);
    ASSERT_NE(page.preview()->sheet()->model(), nullptr);

    // Deleting the last form falls back to the one before it, before[2].
    ASSERT_TRUE(list->selectForm(before[3]));
    page.deleteForm();
    EXPECT_EQ(list->currentFormId(), before[2]);
    EXPECT_EQ(order(), (QList<int>{before[0], before[2]}));
}

TEST_F(DesignerUiTest, HiddenExtendedCommandAddsAndListsExtendedForms)
{
    CpbDesignPage page(db);
    // This hook handles only the extended dialog. It starts with no grades, and setting three
    // enables descriptions 0 to 2 but not 3.
    page.runDialog = [](QDialog &dialog) {
        auto *form = qobject_cast<TMdcCpForm *>(&dialog);
        if (!form)
            return false;
        EXPECT_EQ(form->gradeCountBox()->value(), 0);
        form->nameEdit()->setText(QStringLiteral("多等次"));
        form->gradeCountBox()->setValue(3);
        EXPECT_TRUE(form->gradeDescription(2)->isEnabled());
        EXPECT_FALSE(form->gradeDescription(3)->isEnabled());
        for (int i = 0; i < 3; ++i) {
            form->gradeDescription(i)->setText(QStringLiteral("等%1").arg(i + 1));
            // The three grades score 90, 80 and 70.
            form->gradeScore(i)->setValue(90 - 10 * i);
        }
        return form->save().ok;
    };
    // The extended command is an action on the page, triggered here directly.
    page.addExtendedAction()->trigger();
    CpbFormList *list = page.navigationList();
    ASSERT_EQ(list->formCount(), 1);
    // Extended forms are listed under their own top-level entry and previewed as a TMCPFrame
    // sheet.
    EXPECT_EQ(list->tree()->topLevelItem(0)->text(0), QStringLiteral("扩展格式测评表"));
    EXPECT_EQ(page.preview()->sheet()->model()->className(), QStringLiteral("TMCPFrame"));

    // Modify opens the extended dialog with the stored grades.
    int shownGrades = -1;
    // Returning false cancels, so only the grade count the dialog opened with is recorded.
    page.runDialog = [&](QDialog &dialog) {
        auto *form = qobject_cast<TMdcCpForm *>(&dialog);
        shownGrades = form ? form->gradeCountBox()->value() : -1;
        return false;
    };
    page.modifyForm();
    EXPECT_EQ(shownGrades, 3);
}

TEST_F(DesignerUiTest, TemplateDialogTicksEnableCellsAndKeepStoredDocument)
{
    const int id = storeForm(db, 1, 1, {indicator(QStringLiteral("甲"))});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("模板.docx"));
    {
        // The file is written in its own scope, so it is closed before the dialog reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("PK\x03\x04"
                   "docx bytes");
    }
    {
        // The dialog lives in its own scope, so it is gone before a second one loads the saved
        // setting.
        TCpDocForm dialog(db, id);
        // cellBoxes(5) stays disabled while partBox(2) is unticked; its first box shows the
        // default 2 of 2-1-2.
        EXPECT_FALSE(dialog.cellBoxes(5)[0]->isEnabled());
        EXPECT_EQ(dialog.cellBoxes(5)[0]->value(), 2); // 2-1-2
        // Without a chosen path the save is refused.
        EXPECT_EQ(dialog.save().message, QStringLiteral("模板文件不存在"));
        dialog.partBox(2)->setChecked(true);
        EXPECT_TRUE(dialog.cellBoxes(5)[0]->isEnabled());
        dialog.cellBoxes(5)[0]->setValue(3);
        // choosePath stands in for browsing, so this save reads the file.
        dialog.choosePath(path);
        ASSERT_TRUE(dialog.save().ok);
    }
    TCpDocForm reopened(db, id);
    // The reopened dialog shows only the stored file name, not the full path.
    EXPECT_EQ(reopened.pathEdit()->text(), QStringLiteral("模板.docx"));
    EXPECT_TRUE(reopened.partBox(2)->isChecked());
    EXPECT_EQ(reopened.cellBoxes(5)[0]->value(), 3);
    reopened.partBox(0)->setChecked(true);
    ASSERT_TRUE(reopened.save().ok); // "确定" without browsing
    EXPECT_EQ(cpDocTemplateBytes(db, id), QByteArray("PK\x03\x04"
                                                     "docx bytes"));
    // Ticking partBox(0) and partBox(2) is expected to store 5, the value the setting tests expect
    // for UnitPart | EvaluateesPart.
    EXPECT_EQ(loadCpDocSetting(db, id).outSel, 5);
}

// Edits take no more characters than their columns hold: PostgreSQL would refuse the save.
TEST(ColumnLimits, SchemaWidthsLimitTheDesignersEdits)
{
    const struct
    {
        const char *table, *column;
        int length;
    } cases[] = {{"tb_cpbi", "idesc1", 50}, {"tb_CPBI", "IDESC4", 50}, {"tb_cp", "tbrlb6", 50},
                 {"tb_wjdc", "title", 255}, {"tb_cadre", "xm", 0},     {"tb_cpbi", "ifz1", 0},
                 {"tb_none", "x", 0}};
    // maxLengthOf matches table and column names regardless of case. It gives 0 for the listed
    // columns without a width and for an unknown table.
    for (const auto &c : cases)
        EXPECT_EQ(maxLengthOf(QString::fromLatin1(c.table), QString::fromLatin1(c.column)), c.length) << c.column;

    TCpItemForm form;
    // The column 1 editor comes from the grid's item delegate, so the test builds one as the grid
    // would for row 0.
    auto *grid = form.findChild<QTableWidget *>();
    ASSERT_TRUE(grid);
    QStyleOptionViewItem option;
    std::unique_ptr<QWidget> editor(
        grid->itemDelegateForColumn(1)->createEditor(grid->viewport(), option, grid->model()->index(0, 1)));
    auto *line = qobject_cast<QLineEdit *>(editor.get());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->maxLength(), 50);
    line->setText(QString(60, u'优'));
    // Text longer than maxLength is cut to 50 characters.
    EXPECT_EQ(line->text().size(), 50);
}

TEST_F(DesignerUiTest, NumberFieldsTakeNumbersOnlyAndAnIndicatorNeedsText)
{
    TCpItemForm form;
    QTableWidget *grid = form.optionGrid();
    QStyleOptionViewItem option;
    // Column 2 holds scores; its editor carries a validator that rejects the leading letter.
    std::unique_ptr<QWidget> editor(
        grid->itemDelegateForColumn(2)->createEditor(grid->viewport(), option, grid->model()->index(1, 2)));
    auto *score = qobject_cast<QLineEdit *>(editor.get());
    ASSERT_TRUE(score);
    ASSERT_TRUE(score->validator());
    QString typed = QStringLiteral("x4");
    int position = 0;
    EXPECT_EQ(score->validator()->validate(typed, position), QValidator::Invalid);

    // Text that reached the grid another way (a paste) is refused by name, the dialog stays open.
    ModalAnswerer answerer;
    form.nameEdit()->setText(QStringLiteral("德"));
    grid->item(1, 2)->setText(QStringLiteral("x4"));
    // The result is set to Rejected first, so a result of Accepted can only come from an accept
    // that went through.
    form.setResult(QDialog::Rejected);
    // With a name but the score "x4" in row 1 (option B), accept refuses with the score message.
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    form.nameEdit()->clear();
    grid->item(1, 2)->setText(QStringLiteral("80"));
    // With a valid score but no name, accept refuses with the empty-indicator message.
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(answerer.messages,
              (QStringList{QStringLiteral("选项B的计分“x4”不是整数!"), QStringLiteral("测评指标不能为空!")}));
    form.nameEdit()->setText(QStringLiteral("德"));
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);

    // The form dialog adds no indicator without text, and saves no weight that is not a number.
    TCpbSetForm dialog(db);
    dialog.editForm(newCpbDefaults(), true);
    dialog.typeBox()->setCurrentIndex(0);
    dialog.nameEdit()->setText(QStringLiteral("权重表"));
    // A name of only a space counts as no text, so no entry is added.
    dialog.runItemDialog = typeIndicator(QStringLiteral(" "));
    dialog.addIndicator();
    EXPECT_EQ(dialog.tree()->topLevelItemCount(), 0);
    dialog.runItemDialog = typeIndicator(QStringLiteral("德"));
    dialog.addIndicator();
    EXPECT_EQ(dialog.tree()->topLevelItemCount(), 1);
    CategoryWeightsPage *weights = dialog.categoriesPage();
    // weightEdit is numbered from 1, so category 2's weight ends up in qz[1].
    weights->weightEdit(1)->setText(QStringLiteral("0.6"));
    weights->weightEdit(2)->setText(QStringLiteral("0,4"));
    // "0,4" uses a comma, which is refused as not a number, and nothing is written to tb_cpb.
    const Outcome refused = dialog.save();
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, QStringLiteral("类别2的权重“0,4”不是数字!"));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tb_cpb")).toInt(), 0);
    weights->weightEdit(2)->setText(QStringLiteral("0.4"));
    ASSERT_TRUE(dialog.save().ok);
    EXPECT_DOUBLE_EQ(readCpb(db, dialog.form().id)->qz[1], 0.4);
}
