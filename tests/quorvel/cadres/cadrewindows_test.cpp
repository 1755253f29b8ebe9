/*
 * GUI tests that drive the cadre windows through their public accessors instead of mouse clicks.
 * Each test creates a ModalAnswerer first. It records every message box text in messages, answers
 * the confirmations noted in the comments, and hands other modal dialogs to onDialog when that is
 * set. The widgets are built over the fixture's data and db(), and each test checks the database
 * after the window actions.
 */
#include "guifixture.h"

#include "cadres/cadrelist.h"
#include "cadres/ui/cadrepage.h"
#include "core/ui/recordtablemodel.h"
#include "cadres/ui/tcadreform.h"
#include "cadres/ui/tphotoform.h"
#include "cadres/ui/tdelcadreform.h"
#include "cadres/ui/tdepforms.h"
#include "cadres/ui/tqueryform1.h"
#include "cadres/ui/tqueryform2.h"
#include "cadres/ui/unittreepanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>

using namespace quorvel;
using namespace quorvel::test;

class CadreWindowsTest : public GuiTest
{};

TEST_F(CadreWindowsTest, UnitDialogAddsContinuesAndTreeDeletes)
{
    ModalAnswerer answers;
    UnitTreePanel panel(*data);
    TDepFormS dialog(db());
    // startAdd(0) opens the dialog without a parent unit, shown as <无>.
    dialog.startAdd(0);
    EXPECT_EQ(dialog.parentEdit()->text(), s(u"<无>"));
    // Saving with an empty name fails and reports why.
    EXPECT_FALSE(dialog.save());
    EXPECT_EQ(answers.messages.last(), s(u"单位名称不能为空."));
    dialog.nameEdit()->setText(s(u"甲局"));
    ASSERT_TRUE(dialog.save());
    const int top = dialog.savedUnitId();
    dialog.startAdd(0);
    dialog.setParentUnit(top, s(u"甲局"));
    dialog.nameEdit()->setText(s(u"办公室"));
    // saveAndContinue() stores 办公室 and clears the form for another unit: the parent stays and the
    // name is emptied.
    dialog.saveAndContinue();
    EXPECT_EQ(dialog.parentEdit()->text(), s(u"甲局")); // next unit under the same parent
    EXPECT_TRUE(dialog.nameEdit()->text().isEmpty());
    dialog.nameEdit()->setText(s(u"人事处"));
    ASSERT_TRUE(dialog.save());
    // 人事处 is the second unit under 甲局, and its stored dwIndex is 00102.
    EXPECT_EQ(
        db().scalar(QStringLiteral("select dwIndex from tb_department where ID=?"), {dialog.savedUnitId()}).toString(),
        QStringLiteral("00102"));

    // A person placed in 人事处 shows that deleting a unit removes its placements but not the person.
    const int person = addPerson(s(u"张三"));
    CadrePlacements::addPersons(db(), dialog.savedUnitId(), {person});
    panel.reload(top);
    EXPECT_EQ(panel.tree()->topLevelItemCount(), 1);
    // One top unit, 甲局, with the two child units saved above.
    EXPECT_EQ(panel.tree()->topLevelItem(0)->childCount(), 2);
    // After the confirmation the unit and its child units leave the tree, their placements are
    // deleted, and the person row survives.
    panel.deleteUnit(); // confirmed
    EXPECT_EQ(answers.messages.last(), s(u"确认删除此单位及下属单位?"));
    EXPECT_EQ(panel.tree()->topLevelItemCount(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from tb_cadre_node")).toInt(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from tb_cadre")).toInt(), 1);
}

TEST_F(CadreWindowsTest, CadrePageMovesAndRemoves)
{
    ModalAnswerer answers;
    const int a = addPerson(QStringLiteral("a")), b = addPerson(QStringLiteral("b")),
              c = addPerson(QStringLiteral("c"));
    CadrePlacements::addPersons(db(), 5, {a, b, c});
    CadrePage page(*data);
    // Loads unit 5 with a, b, c in placement order.
    page.setUnit(5);
    ASSERT_EQ(page.model()->rowCount(), 3);
    // With no row selected, moving only shows a hint.
    page.moveUp();
    EXPECT_EQ(answers.messages.last(), s(u"请在列表中选中要移动的干部。"));
    page.grid()->selectRow(0);
    page.moveUp(); // first row: nothing changes
    EXPECT_EQ(page.model()->row(0).value(QStringLiteral("xm")).toString(), QStringLiteral("a"));
    // From row 0, moveDown swaps a with b, so a ends up in row 1.
    page.moveDown();
    EXPECT_EQ(page.model()->row(1).value(QStringLiteral("xm")).toString(), QStringLiteral("a"));

    // Accepting the delete dialog with its default choice removes the person from the unit only.
    // The remaining rows are renumbered from 1 and all three person rows remain.
    answers.onDialog = [](QDialog *d) { d->accept(); }; // TDelCadreForm: remove from the unit
    page.grid()->selectRow(0);
    page.deletePerson();
    ASSERT_EQ(page.model()->rowCount(), 2);
    EXPECT_EQ(page.model()->row(0).value(QStringLiteral("zwOrder")).toInt(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from tb_cadre")).toInt(), 3);
    // Ticking the complete-delete choice before accepting deletes the person row as well.
    answers.onDialog = [](QDialog *d) {
        static_cast<TDelCadreForm *>(d)->completeChoice()->setChecked(true);
        d->accept();
    };
    page.grid()->selectRow(1);
    page.deletePerson();
    EXPECT_EQ(page.model()->rowCount(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from tb_cadre")).toInt(), 2);
    EXPECT_EQ(page.importAction()->isEnabled(), false);
}

TEST_F(CadreWindowsTest, CadreWindowNewPersonRulesAndSave)
{
    ModalAnswerer answers;
    TCadreForm form(*data);
    // A new person starts with editing already allowed.
    form.openNew();
    EXPECT_TRUE(form.allowEditBox()->isChecked());
    form.savePerson();
    EXPECT_EQ(answers.messages.last(), s(u"姓名不能为空!"));
    form.edit(QStringLiteral("xm"))->setText(s(u"王五"));
    form.edit(QStringLiteral("csnyStr"))->setText(QStringLiteral("1899.12"));
    // A birth month before 1900 blocks the save, and personSaved() stays false.
    form.savePerson();
    EXPECT_EQ(answers.messages.last(), s(u"错误的出生年月!"));
    EXPECT_FALSE(form.personSaved());
    form.edit(QStringLiteral("csnyStr"))->setText(QStringLiteral("1970.06"));
    // The age label follows the birth-month text as it is typed.
    EXPECT_TRUE(form.ageLabel()->text().endsWith(s(u"岁")));
    // In-service education is filled in, so after saving gxl holds 研究生.
    form.edit(QStringLiteral("zzxl"))->setText(s(u"研究生"));
    form.savePerson();
    EXPECT_EQ(answers.messages.last(), s(u"干部信息保存完成!"));
    ASSERT_TRUE(form.personSaved());
    EXPECT_EQ(db().scalar(QStringLiteral("select gxl from tb_cadre where CadreID=?"), {form.lastSavedId()}).toString(),
              s(u"研究生"));

    // Reopened: read-only until "允许修改"; typing says so.
    TCadreForm view(*data);
    // A saved person opens read-only, with the save button disabled until 允许修改 is ticked.
    view.openPerson(form.lastSavedId());
    EXPECT_EQ(view.edit(QStringLiteral("xm"))->text(), s(u"王五"));
    EXPECT_FALSE(view.allowEditBox()->isChecked());
    EXPECT_TRUE(view.edit(QStringLiteral("xm"))->isReadOnly());
    EXPECT_FALSE(view.saveButton()->isEnabled());

    // The photo can be looked at and exported without "允许修改"; changing it needs it.
    QList<bool> changeAllowed;
    // Records whether each photo dialog allowed changes, then closes it unchanged.
    answers.onDialog = [&](QDialog *dialog) {
        if (auto *photo = qobject_cast<TPhotoForm *>(dialog))
            changeAllowed << photo->changeAllowed();
        dialog->reject();
    };
    view.editPhoto();
    view.allowEditBox()->setChecked(true);
    view.editPhoto();
    // The photo dialog allowed changes only after 允许修改 was ticked, and ticking it also unlocked
    // the text fields.
    EXPECT_EQ(changeAllowed, (QList<bool>{false, true}));
    EXPECT_FALSE(view.edit(QStringLiteral("xm"))->isReadOnly());
}

TEST_F(CadreWindowsTest, CodeListFieldsTakeListValuesAndEnterMovesOn)
{
    const int id = addPerson(s(u"张三"));
    // Stores a nation value that is not in the code list.
    db().execute(QStringLiteral("update tb_cadre set mz=? where CadreID=?"), {s(u"旧写法族"), id});
    ModalAnswerer answers;
    TCadreForm form(*data);
    form.openPerson(id);
    QComboBox *sex = form.combo(QStringLiteral("xb"));
    QComboBox *nation = form.combo(QStringLiteral("mz"));
    // Code-list combos cannot be typed into, and their first entry is the empty choice.
    EXPECT_FALSE(sex->isEditable());
    EXPECT_EQ(sex->findText(QString()), 0); // the empty choice
    // A stored value outside the list is shown as it is, and kept.
    EXPECT_EQ(nation->currentText(), s(u"旧写法族"));
    // Showing a value from outside the list does not count as a change.
    EXPECT_FALSE(form.isChanged());

    // The form must be shown for focus to move. Enter in the sex combo has to hand focus to a
    // widget outside it.
    form.show();
    form.allowEditBox()->setChecked(true);
    sex->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(sex, &enter);
    ASSERT_NE(form.focusWidget(), nullptr);
    EXPECT_NE(form.focusWidget(), sex);
    EXPECT_FALSE(sex->isAncestorOf(form.focusWidget()));
}

TEST_F(CadreWindowsTest, CadreWindowListSearchAndSwitchSaves)
{
    addPerson(s(u"张三"), QStringLiteral("ZS"));
    addPerson(s(u"李四"), QStringLiteral("LS"));
    ModalAnswerer answers;
    TCadreForm form(*data);
    // The list shows both people, and the detail pane starts on the first.
    form.openList();
    EXPECT_EQ(form.list()->model()->rowCount(), 2);
    EXPECT_EQ(form.edit(QStringLiteral("xm"))->text(), s(u"张三"));
    form.allowEditBox()->setChecked(true);
    form.edit(QStringLiteral("xrz"))->setText(s(u"局长"));
    // Selecting another row saves the pending edit to 张三 before 李四 is loaded.
    form.list()->selectRow(1); // moving on saves the change
    EXPECT_EQ(form.edit(QStringLiteral("xm"))->text(), s(u"李四"));
    EXPECT_EQ(db().scalar(QStringLiteral("select xrz from tb_cadre where xm=?"), {s(u"张三")}).toString(), s(u"局长"));
    // The search matches initials regardless of case, so "zs" finds ZS.
    form.searchEdit()->setText(QStringLiteral("zs"));
    form.search();
    EXPECT_EQ(form.list()->model()->rowCount(), 1);
    // The search left only 张三: the detail pane follows the list instead of keeping 李四.
    EXPECT_EQ(form.edit(QStringLiteral("xm"))->text(), s(u"张三"));
    form.searchEdit()->setText(QStringLiteral("nobody"));
    form.search();
    EXPECT_EQ(form.list()->model()->rowCount(), 0);
    // With no matches the detail pane is emptied.
    EXPECT_EQ(form.edit(QStringLiteral("xm"))->text(), QString());
    form.showAll();
    EXPECT_EQ(form.list()->model()->rowCount(), 2);

    // A new person saved as retired: the list switches to the retired list and stays on them.
    form.addPerson();
    form.edit(QStringLiteral("xm"))->setText(s(u"王五"));
    // State index 1 is the retired state, per the comment above; saving switches the state filter
    // to match and keeps the new person selected.
    form.combo(QStringLiteral("classid"))->setCurrentIndex(1);
    form.savePerson();
    EXPECT_EQ(form.stateFilter()->currentIndex(), 1);
    EXPECT_EQ(form.edit(QStringLiteral("xm"))->text(), s(u"王五"));
    EXPECT_EQ(form.list()->model()->rowCount(), 1);
}

TEST_F(CadreWindowsTest, PickerKeepsEachPersonOnceAndCancelLeavesNothing)
{
    addPerson(s(u"张三"), QStringLiteral("ZS"));
    // Two people with the same name and initials.
    addPerson(s(u"张三"), QStringLiteral("ZS"));
    addPerson(s(u"李四"), QStringLiteral("LS"));
    ModalAnswerer answers;
    TQueryForm1 picker(*data);
    picker.show();
    ASSERT_EQ(picker.initialModel()->rowCount(), 3);
    picker.initialList()->selectRow(0);
    // Adding the same row twice leaves a single entry in the final list.
    picker.addCurrent();
    picker.initialList()->selectRow(0);
    picker.addCurrent();
    EXPECT_EQ(picker.finalList()->rowCount(), 1);
    // addAll() asks with the number of rows, and after the confirmation all three are in the final
    // list.
    picker.addAll(); // confirmed
    EXPECT_EQ(answers.messages.last(), s(u"是否添加全部3项?"));
    EXPECT_EQ(picker.finalList()->rowCount(), 3);

    // Names may be separated by a full-width comma or 、, and the message reports the searched,
    // found and duplicate-name counts.
    picker.filterByNameList(s(u"张三，李四、张三"));
    EXPECT_EQ(answers.messages.last(), s(u"搜索名单共3人，找到3人，重名1人"));

    // Rejecting leaves no picked persons, even though the final list was filled.
    picker.reject();
    EXPECT_TRUE(picker.pickedPersons().isEmpty());
    picker.show();
    picker.initialList()->selectRow(2);
    picker.addCurrent();
    picker.accept();
    // After reopening, adding one row and accepting, exactly one id is returned.
    EXPECT_EQ(picker.pickedIds().size(), 1);
}

TEST_F(CadreWindowsTest, ConditionSearchChecksAgeInputs)
{
    ModalAnswerer answers;
    TQueryForm2 form(db());
    form.show();
    // Index 3 is 介于, which enables the second age field.
    form.ageOperatorBox()->setCurrentIndex(3); // 介于
    EXPECT_TRUE(form.ageToEdit()->isEnabled());
    form.ageFromEdit()->setText(QStringLiteral("30"));
    // With only the lower age filled in, find() refuses and reports incomplete input.
    form.find();
    EXPECT_EQ(answers.messages.last(), s(u"年龄输入不完整"));
    // Index 1 disables the upper age field again.
    form.ageOperatorBox()->setCurrentIndex(1);
    EXPECT_FALSE(form.ageToEdit()->isEnabled());
    form.ageFromEdit()->clear();
    addPerson(QStringLiteral("x"));
    // With no age given, every serving person is found; here that is the one person just added.
    form.find();
    EXPECT_EQ(answers.messages.last(), s(u"共找到1位干部。"));
    EXPECT_EQ(form.results().size(), 1);
}
