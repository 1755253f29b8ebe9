/*
 * UI tests for the questionnaire wizard, the filter dialog and the questionnaire page, each on a
 * fresh SQLite database. The widgets' hooks are replaced by lambdas, so no modal window blocks:
 * inform collects messages, confirm answers yes, chooseSaveFile returns a temporary path, and
 * runDialog fills in whichever dialog the page opens and returns whether it was accepted. The
 * tests drive the widgets through their buttons, grids and lists, then check what the widgets show
 * and what was written to the database. When QUORVEL_SCREENSHOTS is set, windows are also saved as
 * pictures.
 */
#include "core/progress.h"
#include "core/registry.h"
#include "questionnaire/scannerprogram.h"
#include "questionnaire/answerimport.h"
#include "questionnaire/questionnaire.h"
#include "questionnaire/ui/questionnairelist.h"
#include "questionnaire/ui/questionnairepage.h"
#include "questionnaire/ui/timportform.h"
#include "questionnaire/ui/tquerywjform.h"
#include "questionnaire/ui/twjdcsetform.h"
#include "questionnaire/ui/wjdcsummarypanel.h"
#include "questionnairefixture.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace quorvel;
using namespace quorvel::test;

namespace {

// Saves a picture of a window when QUORVEL_SCREENSHOTS names a folder, to look at by eye.
void screenshot(QWidget &widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    // Without the variable nothing is shown or written, so a normal run opens no windows.
    if (folder.isEmpty())
        return;
    widget.show();
    // grab renders the widget into a pixmap, which is saved as "<name>.png" in the folder.
    widget.grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

// Reads one column from top to bottom, using an empty string for a cell with no item, so the list
// always has rowCount entries.
QStringList column(const QTableWidget &grid, int column)
{
    QStringList texts;
    for (int row = 0; row < grid.rowCount(); ++row)
        texts << (grid.item(row, column) ? grid.item(row, column)->text() : QString());
    return texts;
}

// The same as column, but across one row, giving columnCount entries.
QStringList rowTexts(const QTableWidget &grid, int row)
{
    QStringList texts;
    for (int c = 0; c < grid.columnCount(); ++c)
        texts << (grid.item(row, c) ? grid.item(row, c)->text() : QString());
    return texts;
}

// Each test gets its own SQLite questionnaire database. db refers into data and is initialised
// after it because it is declared later.
class QuestionnaireUiTest : public ::testing::Test
{
protected:
    QuestionnaireDatabase data{DbEngine::Sqlite};
    Database &db = data.db();
};

} // namespace

TEST_F(QuestionnaireUiTest, WizardWalksItsPagesAndSavesTheGrid)
{
    TWjdcSetForm wizard(db);
    QString refused;
    // Refusals arrive as text in refused instead of in a message box.
    wizard.inform = [&refused](const QString &text) { refused = text; };
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("问卷调查设置"));
    // On the first page there is nothing to go back to.
    EXPECT_FALSE(wizard.backButton()->isEnabled());
    wizard.nameEdit()->setText(QStringLiteral("职工满意度调查"));
    wizard.nextButton()->click();
    wizard.questionCountBox()->setValue(5);
    wizard.defaultOptionsBox()->setValue(3);
    wizard.nextButton()->click();
    ASSERT_EQ(wizard.pageIndex(), 2);
    EXPECT_EQ(wizard.grid()->rowCount(), 5);
    // Row 5 reads title, options, choices and description: its number, 3 from the default options
    // box, cansel 1, and an empty description.
    EXPECT_EQ(rowTexts(*wizard.grid(), 4), (QStringList{u"5"_s, u"3"_s, u"1"_s, u""_s}));

    wizard.renumberBox()->setValue(3);
    // Renumbering from row 3 restarts the titles there, as renumberFrom does on the draft.
    wizard.renumberButton()->click();
    EXPECT_EQ(column(*wizard.grid(), 0), (QStringList{u"1"_s, u"2"_s, u"1"_s, u"2"_s, u"3"_s}));
    wizard.grid()->item(0, 0)->setText(QStringLiteral("性别"));
    // Clearing row 1's 可选数 sets up the refusal checked after the round trip below.
    wizard.grid()->item(0, 2)->setText(QString());
    wizard.grid()->item(1, 3)->setText(QStringLiteral("可多选"));
    screenshot(wizard, QStringLiteral("wizard-grid"));

    // Back and forward without a change keeps the edits.
    wizard.backButton()->click();
    wizard.nextButton()->click();
    EXPECT_EQ(wizard.grid()->item(0, 0)->text(), QStringLiteral("性别"));
    // An empty "可选数" would drop every answer to the question: refused, naming the row.
    wizard.nextButton()->click();
    EXPECT_EQ(wizard.pageIndex(), 2);
    EXPECT_EQ(refused, QStringLiteral("第1行的可选数应至少为1。"));
    wizard.grid()->item(0, 2)->setText(QStringLiteral("2"));
    // With 2 in the cell the grid passes, and on the last page the next button turns into 确定.
    wizard.nextButton()->click();
    EXPECT_EQ(wizard.pageIndex(), 3);
    EXPECT_EQ(wizard.nextButton()->text(), QStringLiteral("确定"));
    screenshot(wizard, QStringLiteral("wizard-last"));
    // 确定 saves and accepts the dialog; if it does not, the captured refusal is printed with the
    // failure.
    wizard.nextButton()->click();
    EXPECT_EQ(wizard.result(), QDialog::Accepted) << refused.toStdString();

    // savedId is the id written by that accept, so the saved items can be read back.
    const auto items = questionnaireItems(db, wizard.savedId());
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].tm, QStringLiteral("性别"));
    EXPECT_EQ(items[0].cansel, 2);
    EXPECT_EQ(items[1].tmdesc, QStringLiteral("可多选"));
    EXPECT_EQ(items[4].xx, 3);
    // tms holds the question count, 5.
    EXPECT_EQ(readQuestionnaire(db, wizard.savedId())->tms, 5);
}

TEST_F(QuestionnaireUiTest, WizardResetsTheGridWhenTheCountChangesAndNeedsAName)
{
    TWjdcSetForm wizard(db);
    QString refused;
    wizard.inform = [&refused](const QString &text) { refused = text; };
    // A questionnaire without a name does not pass the first page.
    wizard.nextButton()->click();
    EXPECT_EQ(wizard.pageIndex(), 0);
    EXPECT_EQ(refused, QStringLiteral("请输入问卷名称。"));
    wizard.nameEdit()->setText(QStringLiteral("问卷"));
    wizard.nextButton()->click();
    wizard.questionCountBox()->setValue(3);
    wizard.nextButton()->click();
    wizard.grid()->item(0, 0)->setText(QStringLiteral("改过"));
    wizard.backButton()->click();
    // Going back and changing the count from 3 to 2 rebuilds the grid, so the edited title 改过 is
    // replaced by the numbers 1 and 2.
    wizard.questionCountBox()->setValue(2);
    wizard.nextButton()->click();
    EXPECT_EQ(column(*wizard.grid(), 0), (QStringList{u"1"_s, u"2"_s}));
    // Cancelling rejects the dialog, and no questionnaire is written.
    wizard.cancelButton()->click();
    EXPECT_EQ(wizard.result(), QDialog::Rejected);
    EXPECT_TRUE(listQuestionnaires(db).empty());
}

TEST_F(QuestionnaireUiTest, FilterDialogCollectsConditionsAndGroups)
{
    // A second questionnaire lets the test check what prepare does when the questionnaire changes.
    const int wjid = data.addQuestionnaire({3, 5});
    const int other = data.addQuestionnaire({2});
    NullProgress progress;
    // Each import reads one sheet per line, with answers separated by $, and tags it with a group.
    // Two groups give the group box three entries, counting 所有分组.
    ASSERT_TRUE(
        AnswerImport::run(db, {wjid, data.writeText(u"a.txt"_s, u"A$B\n"_s), QStringLiteral("一处"), {}}, progress)
            .outcome.ok);
    ASSERT_TRUE(
        AnswerImport::run(db, {wjid, data.writeText(u"b.txt"_s, u"B$C\n"_s), QStringLiteral("二处"), {}}, progress)
            .outcome.ok);

    TQueryWjForm dialog;
    dialog.prepare(db, wjid);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("过滤条件"));
    // Two questions are listed. letterList offers five letters, matching the 5-option question;
    // the later switch to a single 2-option question leaves 2.
    EXPECT_EQ(dialog.questionList()->count(), 2);
    EXPECT_EQ(dialog.letterList()->count(), 5);
    ASSERT_EQ(dialog.groupBox()->count(), 3);
    EXPECT_EQ(dialog.groupBox()->itemText(0), QStringLiteral("所有分组"));
    // group() is empty while 所有分组 is selected.
    EXPECT_FALSE(dialog.group());

    // Question 2 with letter C is added first, then question 1 with letter A twice. Removing the
    // current row, index 2, drops the duplicate, leaving two conditions in the order they were
    // added.
    dialog.questionList()->setCurrentRow(1);
    dialog.letterList()->setCurrentRow(2);
    dialog.addButton()->click();
    dialog.questionList()->setCurrentRow(0);
    dialog.letterList()->setCurrentRow(0);
    dialog.addButton()->click();
    dialog.addButton()->click();
    dialog.conditionGrid()->setCurrentCell(2, 0);
    dialog.removeButton()->click();
    // findText selects the group by name, so the test does not depend on the order of entries.
    dialog.groupBox()->setCurrentIndex(dialog.groupBox()->findText(QStringLiteral("二处")));
    screenshot(dialog, QStringLiteral("filter-dialog"));

    const auto conditions = dialog.conditions();
    ASSERT_EQ(conditions.size(), 2u);
    EXPECT_EQ(conditions[0].itemId, itemIds(db, wjid)[1]);
    EXPECT_EQ(conditions[0].letter, QStringLiteral("C"));
    EXPECT_EQ(conditions[1].itemId, itemIds(db, wjid)[0]);
    EXPECT_EQ(dialog.group(), QStringLiteral("二处"));

    // The next showing keeps the conditions and the group; another questionnaire drops both.
    dialog.prepare(db, wjid);
    // Preparing for the same questionnaire again keeps both conditions and the chosen group.
    EXPECT_EQ(dialog.conditions().size(), 2u);
    EXPECT_EQ(dialog.group(), QStringLiteral("二处"));
    dialog.prepare(db, other);
    EXPECT_TRUE(dialog.conditions().empty());
    EXPECT_FALSE(dialog.group());
    // The letters now follow the other questionnaire's single 2-option question.
    EXPECT_EQ(dialog.letterList()->count(), 2);
}

TEST_F(QuestionnaireUiTest, PageImportsFiltersShowsAndExports)
{
    // An older questionnaire is added first, so the navigation list has two entries and the newest
    // is selected.
    data.addQuestionnaire({3});
    const int wjid = data.addQuestionnaire({3, 4}, 2, QStringLiteral("最新问卷"));
    QuestionnairePage page(db);
    QStringList messages;
    page.inform = [&messages](const QString &text) { messages << text; };
    // Every confirmation is answered yes, so the delete actions below go ahead.
    page.confirm = [](const QString &) { return true; };
    QTemporaryDir out;
    // The save path points into a temporary folder instead of asking the user.
    page.chooseSaveFile = [&out] { return out.filePath(QStringLiteral("结果.xls")); };
    // Three sheets over two questions. With letter B on question 1 chosen in the filter, B and AB
    // match and A does not: 2 of 3 sheets.
    const QString answers = data.writeText(u"a.txt"_s, u"A$AB\nB$C\nAB$D\n"_s);
    // Fills whichever dialog the page opens and accepts it; any other dialog is declined.
    page.runDialog = [&](QDialog &dialog) {
        if (auto *import = qobject_cast<TImportForm *>(&dialog)) {
            import->groupEdit()->setText(QStringLiteral("一处"));
            import->fileEdit()->setText(answers);
            return true;
        }
        if (auto *filter = qobject_cast<TQueryWjForm *>(&dialog)) {
            filter->questionList()->setCurrentRow(0);
            filter->letterList()->setCurrentRow(1);
            filter->addButton()->click();
            return true;
        }
        return false;
    };
    // enterPage loads the navigation list and selects the newest questionnaire.
    page.enterPage();
    EXPECT_EQ(page.navigationList()->count(), 2);
    EXPECT_EQ(page.navigationList()->currentTitle(), QStringLiteral("最新问卷"));

    page.importAnswers();
    EXPECT_EQ(messages.value(0), QStringLiteral("导入完成!"));
    // All three lines became sheets.
    EXPECT_EQ(page.summary()->importedEdit()->text(), QStringLiteral("3"));

    // Two of the three sheets match, so the share is 2/3 shown as 66.67.
    page.filterAnswers();
    EXPECT_EQ(messages.value(1), QStringLiteral("共有 2 条记录符合条件!"));
    // Filtering checks the 关闭筛选 action, which stays checked while the filter is in force.
    EXPECT_TRUE(page.action(QStringLiteral("关闭筛选"))->isChecked());
    EXPECT_EQ(page.summary()->matchingEdit()->text(), QStringLiteral("2"));
    EXPECT_EQ(page.summary()->shareEdit()->text(), QStringLiteral("66.67"));
    page.summary()->outPageEdit()->setText(QStringLiteral("10"));
    // The save button writes the handouts typed into the summary to the questionnaire record.
    page.summary()->saveButton()->click();
    EXPECT_EQ(readQuestionnaire(db, wjid)->outPage, 10);
    page.resize(700, 420);
    screenshot(page, QStringLiteral("page-summary"));

    page.tabs()->setCurrentIndex(1);
    const QTableWidget &stats = *page.statisticsGrid();
    ASSERT_EQ(stats.rowCount(), 2);
    EXPECT_TRUE(stats.isColumnHidden(0));
    // Column 0 is hidden. The rest are question 1's title "1", then counts for A to D over the two
    // matching sheets: A once (from AB), B twice, and none for C or D.
    EXPECT_EQ(rowTexts(stats, 0).mid(1), (QStringList{u"1"_s, u"1"_s, u"2"_s, u""_s, u""_s}));
    screenshot(page, QStringLiteral("page-statistics"));
    page.exportGrid();
    // The file typed as "结果.xls" is written as .xlsx, and the message says so.
    EXPECT_EQ(messages.last(), QStringLiteral("导出完成!\n文件按Excel 2007及以后的格式保存为：")
                                   + out.filePath(QStringLiteral("结果.xlsx")));
    // Only the .xlsx file exists in the output folder.
    EXPECT_TRUE(QFileInfo::exists(out.filePath(QStringLiteral("结果.xlsx"))));

    page.tabs()->setCurrentIndex(2);
    ASSERT_EQ(page.rawGrid()->rowCount(), 2);
    // The raw grid lists only the matching sheets. Each row shows a sequence number, the group and
    // each question's answer as imported.
    EXPECT_EQ(rowTexts(*page.rawGrid(), 1), (QStringList{u"2"_s, u"一处"_s, u"AB"_s, u"D"_s}));
    screenshot(page, QStringLiteral("page-raw"));

    // Closing the filter unchecks the action and returns to the first tab. The matching count goes
    // to 0, and all three sheets are back in the raw grid.
    page.closeFilter();
    EXPECT_FALSE(page.action(QStringLiteral("关闭筛选"))->isChecked());
    EXPECT_EQ(page.tabs()->currentIndex(), 0);
    EXPECT_EQ(page.summary()->matchingEdit()->text(), QStringLiteral("0"));
    page.tabs()->setCurrentIndex(2);
    EXPECT_EQ(page.rawGrid()->rowCount(), 3);

    page.deleteAnswers();
    // With the answers deleted the grid is empty, so export refuses and writes nothing.
    page.exportGrid();
    EXPECT_EQ(messages.last(), QStringLiteral("表格中无数据，无法导出!"));
    EXPECT_EQ(importedSheetCount(db, wjid), 0);
    // The navigation list reloads with the one remaining questionnaire.
    page.deleteQuestionnaire();
    EXPECT_EQ(page.navigationList()->count(), 1);
    EXPECT_FALSE(readQuestionnaire(db, wjid));
}

TEST_F(QuestionnaireUiTest, PageAsksForAQuestionnaireFirstAndNamesAScannerThatDoesNotStart)
{
    QuestionnairePage page(db);
    QStringList messages;
    page.inform = [&messages](const QString &text) { messages << text; };
    page.runDialog = [](QDialog &) { return true; };
    page.enterPage();
    // With no questionnaire, import and filter both stop with the same request and open no dialog.
    page.importAnswers();
    page.filterAnswers();
    EXPECT_EQ(messages, (QStringList{u"请先新建问卷。"_s, u"请先新建问卷。"_s}));

    QTemporaryDir settings;
    // The scanner command is kept in a temporary settings file; the empty path at the end undoes
    // this.
    setRegistryFile(settings.filePath(QStringLiteral("settings.ini")));
    ScannerProgram::setCommand(QStringLiteral("/nonexistent/Optivane.exe"));
    // The program cannot be started, and the message names the path that was tried.
    page.startScanner();
    EXPECT_TRUE(messages.last().contains(QStringLiteral("/nonexistent/Optivane.exe")));
    setRegistryFile(QString());
}

TEST_F(QuestionnaireUiTest, ImportOfRecognisedLinesOpensWithTheirFileChosen)
{
    const int wjid = data.addQuestionnaire({3, 4}, 2, QStringLiteral("扫描问卷"));
    QuestionnairePage page(db);
    QStringList messages;
    page.inform = [&messages](const QString &text) { messages << text; };
    // Two lines in the file give two sheets.
    const QString lines = data.writeText(u"识别结果.txt"_s, u"A$B\nC$#\n"_s);
    QString offered;
    page.runDialog = [&offered](QDialog &dialog) {
        auto *import = qobject_cast<TImportForm *>(&dialog);
        if (import)
            offered = import->fileEdit()->text();
        return import != nullptr;
    };
    page.enterPage();
    // importAnswersFrom opens the import dialog with the given file already entered, which
    // runDialog records before accepting.
    page.importAnswersFrom(lines);
    EXPECT_EQ(offered, lines);
    EXPECT_EQ(messages.value(0), QStringLiteral("导入完成!"));
    EXPECT_EQ(importedSheetCount(db, wjid), 2);
}

TEST_F(QuestionnaireUiTest, WizardRefusesBadNumbersAndANamelessQuestionnaireNamingTheField)
{
    TWjdcSetForm wizard(db);
    QString refused;
    wizard.inform = [&refused](const QString &text) { refused = text; };
    wizard.nextButton()->click();
    EXPECT_EQ(wizard.pageIndex(), 0);
    EXPECT_EQ(refused, QStringLiteral("请输入问卷名称。"));
    wizard.nameEdit()->setText(QStringLiteral("调查"));
    wizard.nextButton()->click();
    wizard.questionCountBox()->setValue(2);
    wizard.nextButton()->click();
    ASSERT_EQ(wizard.pageIndex(), 2);

    // Each case puts an options text and a choices text into row 2 and expects the wizard to stay
    // on the grid page. The message names the row and the field: a non-number, 16 or 0 options,
    // and 0 or empty choices are all refused.
    const struct
    {
        QString options;
        QString choices;
        QString message;
    } cases[] = {
        {u"四"_s, u"1"_s, u"第2行的选项数“四”不是整数。"_s}, {u"4"_s, u"a"_s, u"第2行的可选数“a”不是整数。"_s},
        {u"16"_s, u"1"_s, u"第2行的选项数应为1至15。"_s},    {u"0"_s, u"1"_s, u"第2行的选项数应为1至15。"_s},
        {u"4"_s, u"0"_s, u"第2行的可选数应至少为1。"_s},     {u"4"_s, u""_s, u"第2行的可选数应至少为1。"_s},
    };
    for (const auto &c : cases) {
        wizard.grid()->item(1, 1)->setText(c.options);
        wizard.grid()->item(1, 2)->setText(c.choices);
        refused.clear();
        wizard.nextButton()->click();
        EXPECT_EQ(wizard.pageIndex(), 2) << c.message.toStdString();
        EXPECT_EQ(refused, c.message);
    }
    // 15 options with 15 choices is the largest pair allowed and passes.
    wizard.grid()->item(1, 1)->setText(u"15"_s);
    wizard.grid()->item(1, 2)->setText(u"15"_s);
    wizard.nextButton()->click();
    // The second click is 确定 on the last page.
    wizard.nextButton()->click();
    ASSERT_EQ(wizard.result(), QDialog::Accepted) << refused.toStdString();
    EXPECT_EQ(questionnaireItems(db, wizard.savedId())[1].xx, 15);
}

TEST_F(QuestionnaireUiTest, FilterStartsOnAllGroupsAndWithoutConditionsEverySheetMatches)
{
    // One sheet is grouped under 一处 and the other, below, has an empty group.
    const int wjid = data.addQuestionnaire({3, 3}, 1, QStringLiteral("分组问卷"));
    NullProgress progress;
    ASSERT_TRUE(
        AnswerImport::run(db, {wjid, data.writeText(u"a.txt"_s, u"A$B\n"_s), QStringLiteral("一处"), {}}, progress)
            .outcome.ok);
    ASSERT_TRUE(
        AnswerImport::run(db, {wjid, data.writeText(u"b.txt"_s, u"A$C\n"_s), QString(), {}}, progress).outcome.ok);
    QuestionnairePage page(db);
    QStringList messages;
    page.inform = [&messages](const QString &text) { messages << text; };
    bool addCondition = true;
    page.runDialog = [&](QDialog &dialog) {
        auto *filter = qobject_cast<TQueryWjForm *>(&dialog);
        if (filter && addCondition) {
            filter->questionList()->setCurrentRow(0);
            filter->letterList()->setCurrentRow(0);
            filter->addButton()->click();
        }
        return filter != nullptr;
    };
    page.enterPage();

    // The case tried on paper: 题目1 contains A holds on both sheets, grouped or not.
    page.filterAnswers();
    // The dialog opens on 所有分组, so the ungrouped sheet counts too.
    EXPECT_EQ(page.filterDialog()->groupBox()->currentText(), QStringLiteral("所有分组"));
    EXPECT_EQ(messages.takeLast(), QStringLiteral("共有 2 条记录符合条件!"));

    // "确定" with no condition and every group leaves no sheet out.
    page.filterDialog()->conditionGrid()->setRowCount(0);
    // The dialog is now accepted with an empty condition grid.
    addCondition = false;
    page.filterAnswers();
    EXPECT_EQ(messages.takeLast(), QStringLiteral("共有 2 条记录符合条件!"));
    // Two of two sheets gives 100.00, with two decimals.
    EXPECT_EQ(page.summary()->shareEdit()->text(), QStringLiteral("100.00"));
    page.tabs()->setCurrentIndex(1);
    // Question 1's title "1", then A counted on both sheets; B and C are empty because they appear
    // only in question 2.
    EXPECT_EQ(rowTexts(*page.statisticsGrid(), 0).mid(1), (QStringList{u"1"_s, u"2"_s, u""_s, u""_s}));
}

TEST_F(QuestionnaireUiTest, DeletingTheAnswersClearsTheFilterAndRefreshesTheSummary)
{
    // Two questionnaires, so the last step can check that the share clears when the selection
    // moves.
    const int first = data.addQuestionnaire({3}, 1, QStringLiteral("甲"));
    const int wjid = data.addQuestionnaire({3}, 1, QStringLiteral("乙"));
    NullProgress progress;
    ASSERT_TRUE(
        AnswerImport::run(db, {wjid, data.writeText(u"a.txt"_s, u"A\nB\nA\n"_s), QString(), {}}, progress).outcome.ok);
    QuestionnairePage page(db);
    page.inform = [](const QString &) {};
    page.confirm = [](const QString &) { return true; };
    page.runDialog = [](QDialog &dialog) {
        auto *filter = qobject_cast<TQueryWjForm *>(&dialog);
        if (filter) {
            filter->questionList()->setCurrentRow(0);
            filter->letterList()->setCurrentRow(0);
            filter->addButton()->click();
        }
        return filter != nullptr;
    };
    page.enterPage();
    page.filterAnswers();
    EXPECT_EQ(page.summary()->shareEdit()->text(), QStringLiteral("66.67"));

    // Deleting the answers also drops the filter and unchecks its action, and both summary counts
    // go to 0.
    page.deleteAnswers();
    EXPECT_FALSE(page.filter());
    EXPECT_FALSE(page.action(QStringLiteral("关闭筛选"))->isChecked());
    EXPECT_EQ(page.summary()->importedEdit()->text(), QStringLiteral("0"));
    EXPECT_EQ(page.summary()->matchingEdit()->text(), QStringLiteral("0"));

    // Sheets imported afterwards are all counted, none was tested against the old conditions.
    ASSERT_TRUE(
        AnswerImport::run(db, {wjid, data.writeText(u"b.txt"_s, u"B\nC\n"_s), QString(), {}}, progress).outcome.ok);
    // The new sheets B and C are each counted once under the title "1", and A is empty.
    page.tabs()->setCurrentIndex(1);
    EXPECT_EQ(rowTexts(*page.statisticsGrid(), 0).mid(1), (QStringList{u"1"_s, u""_s, u"1"_s, u"1"_s}));

    // The share belongs to the questionnaire it was computed for.
    page.tabs()->setCurrentIndex(0);
    // runDialog still adds letter A, which neither new sheet holds, so the share is 0.
    page.filterAnswers();
    EXPECT_EQ(page.summary()->shareEdit()->text(), QStringLiteral("0"));
    // With the grid emptied and a runDialog that adds nothing, there are no conditions, so both
    // sheets match: 100.00.
    page.filterDialog()->conditionGrid()->setRowCount(0);
    page.runDialog = [](QDialog &dialog) { return qobject_cast<TQueryWjForm *>(&dialog) != nullptr; };
    page.filterAnswers();
    EXPECT_EQ(page.summary()->shareEdit()->text(), QStringLiteral("100.00"));
    // Selecting the other questionnaire clears the share computed for this one.
    page.navigationList()->reload(db, first);
    EXPECT_EQ(page.summary()->shareEdit()->text(), QString());
}
