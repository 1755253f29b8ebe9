/*
 * Drives the rewards page and its record dialog as a user would, with message boxes and modal
 * dialogs replaced by callbacks so nothing waits for input. The fixture builds a RewardsPage over
 * the GuiTest database and routes inform and confirm into messages, with confirm always answering
 * yes. answerDialog replaces the page's runDialog, so the next add or details command fills the
 * record dialog, clicks save and returns whether it was accepted. The tests then read the page's
 * list, footer, navigation tree and search panel, and check stored rows with readJcRecord and
 * plain SQL. If QUORVEL_SCREENSHOTS names a folder, pictures of the widgets are saved there too.
 */
#include "guifixture.h"
#include "rewards/jcquery.h"
#include "rewards/jcrecord.h"
#include "rewards/ui/rewardsnavigation.h"
#include "rewards/ui/rewardspage.h"
#include "rewards/ui/tdmform.h"
#include "rewards/ui/tjcmform.h"
#include "cadres/ui/tseloneform.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace quorvel;
using namespace quorvel::test;

namespace {

void screenshot(QWidget &widget, const QString &name)
{
    // Does nothing unless the variable is set, so normal runs show no windows.
    const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    // The widget is shown before grab so that it is laid out, and the file is written as name.png
    // in that folder.
    widget.show();
    widget.grab().save(QDir(folder).filePath(name + u".png"_s));
}

// Reads one column from top to bottom, so comparisons follow the list's row order.
QStringList listColumn(const QTableWidget &grid, int column)
{
    QStringList texts;
    for (int row = 0; row < grid.rowCount(); ++row)
        texts << grid.item(row, column)->text();
    return texts;
}

// Searches only the direct children of parent, by their column-0 text, and returns the first
// match. nullptr lets tests check that a year node has gone.
QTreeWidgetItem *child(QTreeWidgetItem *parent, const QString &text)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->text(0) == text)
            return parent->child(i);
    }
    return nullptr;
}

class RewardsUiTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Built after GuiTest::SetUp, because it needs db() and the cadre source from data.
        page = std::make_unique<RewardsPage>(db(), data->cadreSource());
        page->inform = [this](const QString &text) { messages << text; };
        // Records the question and always agrees, so delete goes ahead and the question text can
        // be checked afterwards.
        page->confirm = [this](const QString &text) {
            messages << text;
            return true;
        };
        page->resize(900, 500);
        page->navigation()->resize(260, 500);
    }
    void TearDown() override
    {
        // The page is destroyed before the base teardown, because it works on the fixture's
        // database.
        page.reset();
        GuiTest::TearDown();
    }

    // Answers the record dialog with `fill`, then saves it.
    void answerDialog(std::function<void(TJcMForm &)> fill)
    {
        // fill is captured by value because the lambda outlives this call. Each call replaces the
        // previous runDialog.
        page->runDialog = [fill](TJcMForm &dialog) {
            QStringList refused;
            // Refusals raised by the dialog are collected, and any refusal fails the test with all
            // of them joined.
            dialog.inform = [&refused](const QString &text) { refused << text; };
            fill(dialog);
            dialog.saveButton()->click();
            EXPECT_TRUE(refused.isEmpty()) << refused.join(u' ').toStdString();
            // The page is told the edit succeeded only when save accepted the dialog.
            return dialog.result() == QDialog::Accepted;
        };
    }

    RewardsNavigation &nav() { return *page->navigation(); }

    std::unique_ptr<RewardsPage> page;
    QStringList messages;
};

} // namespace

TEST_F(RewardsUiTest, AddSearchByYearAndPersonEditAndDelete)
{
    // The id returned here is later compared with the cid of the saved record.
    const int zhang = addPerson(u"张三"_s, u"zs"_s);
    addPerson(u"李四"_s, u"ls"_s);
    page->enterPage();
    EXPECT_EQ(page->list()->rowCount(), 0);
    EXPECT_EQ(page->footer()->text(), u"共 0 条"_s);

    // A reward for a person, chosen in the person picker.
    answerDialog([](TJcMForm &dialog) {
        // Answers the person picker that chooseRecipient opens: the filter "zs" leaves one row,
        // and double-clicking it chooses that person.
        ModalAnswerer answerer;
        answerer.onDialog = [](QDialog *modal) {
            auto *picker = qobject_cast<TSelOneForm *>(modal);
            ASSERT_NE(picker, nullptr);
            picker->filterEdit()->setText(u"zs"_s);
            ASSERT_EQ(picker->list()->model()->rowCount(), 1);
            emit picker->list()->doubleClicked(picker->list()->model()->index(0, 0));
        };
        // A fresh dialog starts with the person button checked and with the page's current kind,
        // which is reward at this point.
        EXPECT_TRUE(dialog.personButton()->isChecked());
        EXPECT_EQ(dialog.kindBox()->currentText(), u"奖类"_s);
        dialog.chooseRecipient();
        EXPECT_EQ(dialog.recipientEdit()->text(), u"张三"_s);
        dialog.categoryBox(false)->setCurrentText(u"荣誉称号"_s);
        dialog.rewardNameEdit()->setText(u"优秀共产党员"_s);
        dialog.authorityEdit(false)->setText(u"市委"_s);
        // The level is chosen by its data code "3". The list then shows that level's text in
        // column 5.
        dialog.levelBox()->setCurrentIndex(dialog.levelBox()->findData(u"3"_s));
        dialog.dateEdit(false)->setText(u"2010-07-01"_s);
        screenshot(dialog, u"rewards-dialog"_s);
    });
    page->action(u"添加"_s)->trigger();
    ASSERT_EQ(page->list()->rowCount(), 1);
    EXPECT_EQ(page->list()->item(0, 5)->text(), u"地（市、厅、局）级奖励"_s);
    // The new row's id comes from the page's records, so the stored cid and the person type 0 can
    // be checked.
    const std::optional<JcRecord> saved = readJcRecord(db(), page->records().at(0).value(u"id"_s).toInt());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->cid, zhang);
    EXPECT_EQ(saved->dxType, 0);

    // A punishment of a team, entered after choosing the kind in the tree.
    nav().tree()->setCurrentItem(nav().kindItem(true));
    EXPECT_EQ(page->currentKind(), u"惩类"_s);
    answerDialog([](TJcMForm &dialog) {
        EXPECT_EQ(dialog.kindBox()->currentText(), u"惩类"_s);
        dialog.teamButton()->click();
        // Sets the team recipient directly with id 4, without the picker.
        dialog.setRecipient(u"城建局"_s, 4);
        dialog.categoryBox(true)->setCurrentText(u"纪律处分"_s);
        dialog.punishmentNameBox()->setCurrentText(u"警告"_s);
        // No date is entered, so this record falls under <未知> in the year tree.
        dialog.reasonEdit(true)->setPlainText(u"违反规定"_s);
    });
    page->action(u"添加"_s)->trigger();
    screenshot(*page, u"rewards-page"_s);
    screenshot(nav(), u"rewards-navigation"_s);

    // The year tree: 2010 under "奖", "<未知>" under "惩" (no date).
    QTreeWidgetItem *year = child(nav().kindItem(false), u"2010"_s);
    ASSERT_NE(year, nullptr);
    QTreeWidgetItem *unknown = child(nav().kindItem(true), u"<未知>"_s);
    ASSERT_NE(unknown, nullptr);
    nav().tree()->setCurrentItem(year);
    EXPECT_EQ(listColumn(*page->list(), 2), (QStringList{u"优秀共产党员"_s}));
    nav().tree()->setCurrentItem(unknown);
    EXPECT_EQ(listColumn(*page->list(), 2), (QStringList{u"警告"_s}));

    // Search by person: "个人" rewards only, then by name.
    nav().recipientTypeBox()->setCurrentText(u"个人"_s);
    nav().findButton()->click();
    EXPECT_EQ(listColumn(*page->list(), 3), (QStringList{u"张三"_s}));
    // Index 0 clears the recipient type filter, so only the name text "城建" narrows the search.
    nav().recipientTypeBox()->setCurrentIndex(0);
    nav().recipientEdit()->setText(u"城建"_s);
    nav().findButton()->click();
    EXPECT_EQ(listColumn(*page->list(), 3), (QStringList{u"城建局"_s}));
    // Month 13 is not a valid date: find reports it through inform instead of searching.
    nav().fromEdit()->setText(u"2010-13-01"_s);
    nav().findButton()->click();
    EXPECT_TRUE(messages.last().contains(u"不是有效的日期"_s));
    nav().fromEdit()->clear();
    // Switches the navigation to its second page, the search panel, before that screenshot.
    nav().setCurrentIndex(1);
    screenshot(nav(), u"rewards-search"_s);
    nav().showAllButton()->click();
    EXPECT_EQ(page->list()->rowCount(), 2);

    // Edit the punishment: it gets a date and moves to its year.
    page->list()->selectRow(1);
    answerDialog([](TJcMForm &dialog) {
        EXPECT_EQ(dialog.kindBox()->currentText(), u"惩类"_s);
        EXPECT_TRUE(dialog.teamButton()->isChecked());
        EXPECT_EQ(dialog.recipientEdit()->text(), u"城建局"_s);
        EXPECT_EQ(dialog.punishmentNameBox()->currentText(), u"警告"_s);
        EXPECT_EQ(dialog.reasonEdit(true)->toPlainText(), u"违反规定"_s);
        // A single-digit month and day are accepted, and the list shows the date as 2012-03-05.
        dialog.dateEdit(true)->setText(u"2012-3-5"_s);
    });
    // Details opens the dialog on the selected row and saves the edit through the same runDialog.
    page->action(u"查看详细"_s)->trigger();
    // With no undated record left, the <未知> node is removed and a 2012 node appears.
    EXPECT_EQ(child(nav().kindItem(true), u"<未知>"_s), nullptr);
    ASSERT_NE(child(nav().kindItem(true), u"2012"_s), nullptr);
    EXPECT_EQ(listColumn(*page->list(), 6), (QStringList{u"2012-03-05"_s, u"2010-07-01"_s}));

    // Export what the list shows.
    QTemporaryDir out;
    // The chosen path ends in .xls, but the export is expected to write a .xlsx file next to it.
    page->chooseSaveFile = [&out] { return out.filePath(u"奖惩.xls"_s); };
    page->action(u"导出Excel"_s)->trigger();
    EXPECT_TRUE(QFileInfo::exists(out.filePath(u"奖惩.xlsx"_s)));
    EXPECT_TRUE(messages.last().startsWith(u"导出完成!"_s));

    // Delete the selected row after the question.
    page->list()->selectRow(0);
    // Delete asks first, and confirm answers yes, so the selected punishment goes and one row
    // remains in tb_jc.
    page->action(u"删除"_s)->trigger();
    EXPECT_EQ(messages.last(), u"确认当前奖惩信息?"_s);
    EXPECT_EQ(listColumn(*page->list(), 2), (QStringList{u"优秀共产党员"_s}));
    EXPECT_EQ(db().scalar(u"select count(*) from tb_jc"_s).toInt(), 1);
}

TEST_F(RewardsUiTest, DetailsOfAnEmptyListAndRecipientRules)
{
    page->enterPage();
    // With an empty list, details only informs, and delete does nothing, not even ask, so exactly
    // one message is recorded.
    page->action(u"查看详细"_s)->trigger();
    EXPECT_EQ(messages.value(0), u"没有选中的奖惩项目!"_s);
    page->action(u"删除"_s)->trigger(); // nothing to delete: no question
    EXPECT_EQ(messages.size(), 1);

    // Changing the recipient type after choosing empties the box, so saving asks again.
    TJcMForm dialog(db(), data->cadreSource(), JcRecord{});
    QStringList refused;
    dialog.inform = [&refused](const QString &text) { refused << text; };
    dialog.setRecipient(u"张三"_s, 1);
    // Switching to team after a person was set clears the recipient box, so the save below is
    // refused.
    dialog.teamButton()->click();
    EXPECT_TRUE(dialog.recipientEdit()->text().isEmpty());
    dialog.saveButton()->click();
    EXPECT_EQ(refused, (QStringList{u"请选择奖惩对象!"_s}));
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    // A date that is no date is refused rather than dropped.
    dialog.setRecipient(u"财政局"_s, 2);
    dialog.dateEdit(false)->setText(u"2010-02-30"_s);
    dialog.saveButton()->click();
    EXPECT_EQ(refused.size(), 2);
    EXPECT_EQ(db().scalar(u"select count(*) from tb_jc"_s).toInt(), 0);
    // Clears the bad date so the final save can succeed.
    dialog.dateEdit(false)->clear();

    // Enter moves to the next field instead of closing the dialog; the reason box keeps it.
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.authorityEdit(false)->setFocus();
    ASSERT_TRUE(dialog.authorityEdit(false)->hasFocus());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(dialog.authorityEdit(false), &enter);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.authorityEdit(false)->hasFocus());
    dialog.reasonEdit(false)->setFocus();
    // The event carries "\r" as text, so the plain text box inserts a line break instead of moving
    // on.
    QKeyEvent enterInReason(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, u"\r"_s);
    QApplication::sendEvent(dialog.reasonEdit(false), &enterInReason);
    EXPECT_TRUE(dialog.reasonEdit(false)->hasFocus());
    EXPECT_EQ(dialog.reasonEdit(false)->toPlainText(), u"\n"_s);

    dialog.saveButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The recipient was last set while the team button was on, so the stored type is 1.
    EXPECT_EQ(readJcRecord(db(), dialog.savedId())->dxType, 1);
}

TEST_F(RewardsUiTest, PunishmentNamesAndCommonReasonsComeFromTheCodeLists)
{
    // Writes code rows into tb_DMJ, just as addCode does in the database tests.
    const auto code = [this](const QString &list, int level, const QString &parent, const QString &dm,
                             const QString &shown) {
        db().execute(u"insert into tb_DMJ (DMJMC, DMLevel, PDM, DM, DMShow) values (?,?,?,?,?)"_s,
                     {list, level, parent, dm, shown});
    };
    // Only codes under parent 20X in this list become names for the 纪律处分 category. The 10X row
    // must not show.
    code(u"ZB19-94/JCLB"_s, 1, u"20X"_s, u"201"_s, u"警告"_s);
    code(u"ZB19-94/JCLB"_s, 1, u"10X"_s, u"101"_s, u"嘉奖"_s);
    // The 刑事处罚 list has no parent filter, so its level-0 row is listed.
    code(u"ZB68-2006/XSCF"_s, 0, {}, u"1"_s, u"管制"_s);
    // Under the punishment kind, only the reason under parent "2" is expected in the picker, not
    // the one under "1".
    code(u"ZB20-2006/JCYY"_s, 1, u"2"_s, u"21"_s, u"违反政治纪律"_s);
    code(u"ZB20-2006/JCYY"_s, 1, u"1"_s, u"11"_s, u"成绩突出"_s);

    JcRecord record;
    record.jclbx = u"惩类"_s;
    TJcMForm dialog(db(), data->cadreSource(), record);
    const auto names = [&dialog] {
        QStringList texts;
        for (int i = 0; i < dialog.punishmentNameBox()->count(); ++i)
            texts << dialog.punishmentNameBox()->itemText(i);
        return texts;
    };
    dialog.categoryBox(true)->setCurrentText(u"纪律处分"_s);
    EXPECT_EQ(names(), (QStringList{u"警告"_s}));
    dialog.categoryBox(true)->setCurrentText(u"刑事处罚"_s);
    EXPECT_EQ(names(), (QStringList{u"管制"_s}));
    // A category with no code list leaves the name box empty.
    dialog.categoryBox(true)->setCurrentText(u"通报"_s);
    EXPECT_TRUE(names().isEmpty());

    // The reason picker is found as a child of the dialog. Clicking a reason copies its text into
    // the punishment reason box.
    dialog.reasonButton()->click();
    auto *picker = dialog.findChild<TDmForm *>();
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(picker->tree()->topLevelItemCount(), 1);
    QTreeWidgetItem *reason = picker->tree()->topLevelItem(0);
    EXPECT_EQ(reason->text(0), u"违反政治纪律"_s);
    emit picker->tree()->itemClicked(reason, 0);
    EXPECT_EQ(dialog.reasonEdit(true)->toPlainText(), u"违反政治纪律"_s);
    picker->close();
}

TEST_F(RewardsUiTest, SwitchingAStoredRecordBetweenRewardAndPunishmentKeepsItsCommonFields)
{
    JcRecord stored;
    stored.jclbx = u"奖类"_s;
    stored.jclb = u"其他奖励"_s;
    stored.jcmc = u"记功"_s;
    stored.dxName = u"张三"_s;
    stored.cid = 7;
    stored.jcjg = u"县委"_s;
    stored.A14Z207 = u"4"_s;
    stored.jcsj = QDate(2012, 3, 4);
    stored.jcyy = u"抗洪救灾"_s;
    stored.jcsm = u"表现突出"_s;
    ASSERT_TRUE(saveJcRecord(db(), stored).ok);

    // The dialog is loaded from the stored reward, so every field starts from the saved values.
    TJcMForm dialog(db(), data->cadreSource(), *readJcRecord(db(), stored.id));
    // Any refusal while saving fails the test with its text.
    dialog.inform = [](const QString &text) { ADD_FAILURE() << text.toStdString(); };
    // Index 1 is the punishment kind and index 0 is the reward kind.
    dialog.kindBox()->setCurrentIndex(1);
    dialog.categoryBox(true)->setCurrentText(u"纪律处分"_s);
    dialog.punishmentNameBox()->setCurrentText(u"警告"_s);
    // Edited on the punishment page, then back once more: the last texts are saved.
    dialog.reasonEdit(true)->setPlainText(u"违反纪律"_s);
    // Switching away and back must neither lose the reason typed on the punishment side nor drop
    // the authority, date and remark carried over from the reward.
    dialog.kindBox()->setCurrentIndex(0);
    dialog.kindBox()->setCurrentIndex(1);
    dialog.saveButton()->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);

    const JcRecord saved = *readJcRecord(db(), stored.id);
    EXPECT_EQ(saved.jclbx, u"惩类"_s);
    EXPECT_EQ(saved.jclb, u"纪律处分"_s);
    EXPECT_EQ(saved.jcmc, u"警告"_s);
    EXPECT_EQ(saved.jcjg, u"县委"_s);
    EXPECT_EQ(saved.jcsj, QDate(2012, 3, 4));
    EXPECT_EQ(saved.jcyy, u"违反纪律"_s);
    EXPECT_EQ(saved.jcsm, u"表现突出"_s);
    EXPECT_EQ(saved.dxName, u"张三"_s);
}
