/*
 * Drives the evaluation windows directly against an Sqlite scratch database: the event window
 * TCpDetailForm, the events page EvaluationPage and the search dialog TKhQueryForm. The fixture
 * creates the schema, hands TDataM a second connection to it, and adds two forms, one department
 * and two cadres in that department. Tests replace the windows' inform, confirm and ask callbacks
 * with lambdas that record text or return fixed answers. Modal dialogs are answered through
 * whenShown, which must be set up before the call that opens the dialog. screenshot only saves
 * pictures when an environment variable names a folder.
 */
#include "core/credentialstore.h"
#include "database/database.h"
#include "database/datamodule.h"
#include "database/schema/schemacreator.h"
#include "evaluation/eventsave.h"
#include "evaluation/ui/evaluateegrid.h"
#include "evaluation/ui/evaluationpage.h"
#include "evaluation/ui/taddcpdxform.h"
#include "evaluation/ui/tcpdetailform.h"
#include "eventfixture.h"
#include "inspection/ui/tkhqueryform.h"
#include "core/ui/recordtablemodel.h"
#include "cadres/ui/tqueryform1.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Saves a picture of a window when QUORVEL_SCREENSHOT_DIR names a folder, for looking at it.
void screenshot(QWidget &widget, const QString &name)
{
    // With the variable unset, nothing is shown, so the tests run without opening windows.
    const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    widget.show();
    // Processing events once lets the widget lay out and paint before it is grabbed.
    QApplication::processEvents();
    widget.grab().save(QDir(folder).filePath(name));
}

// Runs `answer` on the next modal dialog of type T once it is shown (or gives up after a few
// seconds, so that a dialog that never comes fails the test instead of hanging it).
template<typename T>
void whenShown(std::function<void(T &)> answer, int triesLeft = 200)
{
    // Polls every 20 ms. The default of 200 tries gives a dialog about four seconds to appear.
    QTimer::singleShot(20, [answer, triesLeft] {
        // A modal dialog of another type does not match, so polling continues until a dialog of
        // type T appears or the tries run out.
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
            answer(*dialog);
            return;
        }
        if (triesLeft > 0)
            whenShown<T>(answer, triesLeft - 1);
        else
            ADD_FAILURE() << "the dialog was not shown";
    });
}

} // namespace

class EvaluationWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Credentials are kept in memory during these tests.
        CredentialStore::setMemoryOnly(true);
        createSchema(scratch.db());
        // TDataM works through a second connection to the same scratch database, so the windows
        // and the test's db() see the same rows.
        data.adoptMain(scratch.openAnother());
        data.bindCadreSource();
        // This form puts three evaluatees on each sheet, which gives the page numbers checked in
        // the first test.
        form = addForm(db(), QStringLiteral("干部民主测评表"), 1, 3);
        addForm(db(), QStringLiteral("班子测评表"), 11, 6);
        unit = int(db().insert(QStringLiteral("tb_department"),
                               {QStringLiteral("name"), QStringLiteral("parentID"), QStringLiteral("dwIndex")},
                               {QStringLiteral("组织部"), 0, QStringLiteral("001")}, QStringLiteral("ID")));
        for (const QString &name : {QStringLiteral("王一"), QStringLiteral("王二")}) {
            const int cadre = int(db().insert(QStringLiteral("tb_cadre"),
                                              {QStringLiteral("xm"), QStringLiteral("py"), QStringLiteral("classid")},
                                              {name, QStringLiteral("wy"), 0}, QStringLiteral("CadreID")));
            cadres << cadre;
            // cadres.size() is read after the append, so the two cadres get zwOrder 1 and 2.
            db().execute(QStringLiteral("insert into tb_cadre_node (ZwCadreID, dwID, zwOrder) values (?, ?, ?)"),
                         {cadre, unit, int(cadres.size())});
        }
    }
    Database &db() { return data.main(); }

    ScratchDatabase scratch{DbEngine::Sqlite};
    TDataM data{false};
    int form = 0;
    int unit = 0;
    QList<int> cadres;
    // Collects every text the windows pass to inform, so tests can check messages instead of
    // showing message boxes.
    QStringList messages;
};

TEST_F(EvaluationWindowsTest, CreateAnEventByPasteAndPickerSaveAndReopen)
{
    // Event id 0 opens the window for a new, unsaved event.
    TCpDetailForm window(data, 0);
    window.inform = [this](const QString &text) { messages << text; };
    EXPECT_TRUE(window.allowEdit()->isChecked());
    EXPECT_EQ(window.unitBox()->text(), QStringLiteral("<点击选择>"));

    // Entry rules before the first save.
    window.openItem(QStringLiteral("得票录入"));
    EXPECT_EQ(messages.value(0), QStringLiteral("请先选择设置测评基本信息！"));

    window.nameEdit()->setText(QStringLiteral("2010年度干部考核"));
    window.dateEdit()->setDate(QDate(2010, 12, 1));
    window.kindBox()->setCurrentText(QStringLiteral("干部测评"));
    // Only one of the two forms is offered for this kind.
    EXPECT_EQ(window.formBox()->count(), 1);
    window.formBox()->setCurrentText(QStringLiteral("干部民主测评表"));
    window.chooseUnit(QStringLiteral("组织部"), unit);
    window.receivedEdit()->setValue(30);

    // exec() blocks, so the answer must be set up first. Its timer then fires inside the dialog's
    // own event loop.
    whenShown<TAddCPDxForm>([](TAddCPDxForm &dialog) {
        dialog.namesEdit()->setPlainText(QStringLiteral("张三\n李四\n\n赵六\n"));
        dialog.accept();
    });
    window.askNames = [&window]() -> std::optional<QStringList> {
        TAddCPDxForm form(&window);
        if (form.exec() != QDialog::Accepted)
            return std::nullopt;
        return form.names();
    };
    // The blank line in the middle counts as a nameless evaluatee, while the final newline adds no
    // row, which gives four rows. Row 3 is the fourth, so with sheets of three it lands on page 2.
    window.addTyped();
    ASSERT_EQ(window.grid()->rowCount(), 4);
    EXPECT_EQ(window.grid()->item(3, 2)->text(), QStringLiteral("2")); // sheets of 3

    // The picker opens on the event's unit and hands over both of its persons.
    whenShown<TQueryForm1>([](TQueryForm1 &picker) {
        picker.showAll();
        for (int row = 0; row < picker.initialModel()->rowCount(); ++row) {
            picker.initialList()->setCurrentIndex(picker.initialModel()->index(row, 0));
            picker.addCurrent();
        }
        picker.accept();
    });
    window.button(QStringLiteral("从干部库选择"))->click();
    // Two picked cadres follow the four typed names. Rows 3 to 5 share sheet 2.
    ASSERT_EQ(window.grid()->rowCount(), 6);
    EXPECT_EQ(window.grid()->item(5, 1)->text(), QStringLiteral("王二"));
    EXPECT_EQ(window.grid()->item(5, 2)->text(), QStringLiteral("2"));

    // Moving without a focused row asks for one; moving keeps the focus on the moved row.
    window.grid()->setCurrentCell(-1, -1);
    window.moveUp();
    EXPECT_EQ(messages.last(), QStringLiteral("请在列表中选中要移动的干部。"));
    window.setFocusedRow(1);
    // Row 1 (李四) moves to row 0, and the current row follows it.
    window.moveUp();
    EXPECT_EQ(window.grid()->item(0, 1)->text(), QStringLiteral("李四"));
    EXPECT_EQ(window.grid()->currentRow(), 0);
    screenshot(window, QStringLiteral("event-window.png"));

    // After saving, editing is locked again (the checks below).
    window.button(QStringLiteral("保存"))->click();
    const int id = window.eventId();
    ASSERT_NE(id, 0);
    EXPECT_FALSE(window.allowEdit()->isChecked());
    EXPECT_FALSE(window.nameEdit()->isEnabled());
    EXPECT_EQ(evaluateeCount(db(), id), 6);
    // Six evaluatees give 36 rows, six for each evaluatee.
    EXPECT_EQ(rowsOfEvent(db(), QStringLiteral("tb_CPS"), id), 36);
    EXPECT_EQ(window.invalidLabel()->text(), QStringLiteral("（收回票数-有效票数）"));

    TCpDetailForm reopened(data, id);
    reopened.inform = [this](const QString &text) { messages << text; };
    EXPECT_EQ(reopened.nameEdit()->text(), QStringLiteral("2010年度干部考核"));
    EXPECT_EQ(reopened.dateEdit()->date(), QDate(2010, 12, 1));
    EXPECT_EQ(reopened.formBox()->currentText(), QStringLiteral("干部民主测评表"));
    EXPECT_EQ(reopened.unitBox()->text(), QStringLiteral("组织部"));
    EXPECT_EQ(reopened.receivedEdit()->value(), 30);
    ASSERT_EQ(reopened.grid()->rowCount(), 6);
    EXPECT_EQ(reopened.grid()->item(0, 1)->text(), QStringLiteral("李四"));
    // After the move the rows are 李四, 张三, the blank, 赵六, 王一 and 王二, so row 4 is the first cadre
    // and keeps its cadre id.
    EXPECT_EQ(reopened.gridEvaluatees()[4].cid, cadres[0]);
    // A reopened event starts read-only and unchanged, so saving stays disabled until editing is
    // allowed.
    EXPECT_FALSE(reopened.button(QStringLiteral("保存"))->isEnabled());
    EXPECT_FALSE(reopened.listChanged());

    // A name edited in the grid counts as a change and is saved.
    reopened.allowEdit()->setChecked(true);
    // Row 2 is the blank name typed earlier, so this edit gives it a name.
    reopened.grid()->item(2, 1)->setText(QStringLiteral("王五"));
    EXPECT_TRUE(reopened.listChanged());
    reopened.save();
    EXPECT_EQ(loadEvaluatees(db(), id)[2].name, QStringLiteral("王五"));
    reopened.openItem(QStringLiteral("得票录入"));
    // After saving, the event has evaluatees, so this refusal is expected to be absent.
    EXPECT_NE(messages.last(), QStringLiteral("请先选择测评对象！"));

    // A registered item handler runs for the saved event and keeps the page it made.
    int made = 0;
    // Handlers are registered on the class, not on one window, so this handler is removed again
    // below to keep it out of other tests.
    TCpDetailForm::setItemHandler(QStringLiteral("得票汇总"), [&made](TCpDetailForm &form) {
        form.showPage(QStringLiteral("得票汇总"), [&made](TCpDetailForm &f) {
            ++made;
            return new QLabel(QString::number(f.event().id));
        });
    });
    reopened.openItem(QStringLiteral("得票汇总"));
    // The second open reuses the page made by the first, so the factory runs only once.
    reopened.openItem(QStringLiteral("得票汇总"));
    TCpDetailForm::setItemHandler(QStringLiteral("得票汇总"), {});
    EXPECT_EQ(made, 1);
    auto *page = qobject_cast<QLabel *>(reopened.page(QStringLiteral("得票汇总")));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->text(), QString::number(id));
}

TEST_F(EvaluationWindowsTest, SavingWithoutAFormShowsTheMessageAndAnEmptyEventRefusesInput)
{
    TCpDetailForm window(data, 0);
    window.inform = [this](const QString &text) { messages << text; };
    window.nameEdit()->setText(QStringLiteral("无表"));
    // Without a form, saving is expected to be refused with a message and to leave the event
    // unsaved.
    window.save();
    EXPECT_EQ(messages.value(0), QStringLiteral("请选择使用的测评表！"));
    EXPECT_EQ(window.eventId(), 0);

    // The team form belongs to the team kind, so the kind is changed first to make that form
    // selectable.
    window.kindBox()->setCurrentText(QStringLiteral("领导班子测评"));
    window.formBox()->setCurrentText(QStringLiteral("班子测评表"));
    window.save();
    ASSERT_NE(window.eventId(), 0);
    // A saved event without evaluatees still refuses ballot input.
    window.openItem(QStringLiteral("得票录入"));
    EXPECT_EQ(messages.last(), QStringLiteral("请先选择测评对象！"));
}

TEST_F(EvaluationWindowsTest, ASaveThatDiscardsBallotsAsksAndUpdateFormSavesPendingEditsFirst)
{
    EventDraft draft;
    draft.event.cpmc = QStringLiteral("有票的测评");
    draft.event.cplb = QStringLiteral("干部测评");
    draft.formName = QStringLiteral("干部民主测评表");
    draft.evaluatees = typed({QStringLiteral("甲"), QStringLiteral("乙")});
    for (Evaluatee &e : draft.evaluatees)
        e.pageNo = 1;
    // listChanged tells saveEvent to write the evaluatees as well.
    draft.listChanged = true;
    const int id = saveEvent(db(), draft).eventId;
    // A single ballot, so the question below counts one ballot.
    db().execute(QStringLiteral("insert into tb_CPInput (CPID, CPBYID, ord, abcd) values (?, 1, 1, 'A')"), {id});

    TCpDetailForm window(data, id);
    QStringList questions;
    bool answer = false;
    window.inform = [this](const QString &text) { messages << text; };
    // Each question is recorded and answered with `answer`, which stays false, meaning cancel.
    window.confirm = [&](const QString &text) {
        questions << text;
        return answer;
    };
    window.allowEdit()->setChecked(true);
    window.setFocusedRow(1);
    // Deleting an evaluatee would discard the ballot, so the save asks first. Because the answer
    // is no, the database keeps both evaluatees and the ballot.
    window.deleteRow();
    window.save(); // answered "取消": nothing happens
    EXPECT_EQ(questions, QStringList{QStringLiteral("保存将删除已录入的1张选票和统计结果，是否继续？")});
    EXPECT_EQ(evaluateeCount(db(), id), 2);
    EXPECT_EQ(rowsOfEvent(db(), QStringLiteral("tb_CPInput"), id), 1);
    EXPECT_TRUE(window.listChanged());

    // A rename asks nothing and keeps the ballot; "更新测评表" saves it before updating.
    window.cancel();
    window.allowEdit()->setChecked(true);
    window.grid()->item(0, EvaluateeGrid::ColumnName)->setText(QStringLiteral("甲一"));
    window.nameEdit()->setText(QStringLiteral("改名的测评"));
    // updateForm is expected to save the rename and the new event name first, without asking,
    // since no ballot is lost.
    window.updateForm();
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(loadEvaluatees(db(), id)[0].name, QStringLiteral("甲一"));
    EXPECT_EQ(loadEvent(db(), id)->cpmc, QStringLiteral("改名的测评"));
    EXPECT_EQ(rowsOfEvent(db(), QStringLiteral("tb_CPInput"), id), 1);
    EXPECT_EQ(window.nameEdit()->text(), QStringLiteral("改名的测评"));
}

TEST_F(EvaluationWindowsTest, PageListsTreeNodesAddsDeletesAndSearches)
{
    EventDraft draft;
    draft.event.cpmc = QStringLiteral("二〇一〇年测评");
    draft.event.cplb = QStringLiteral("干部测评");
    draft.event.khDate = QDate(2010, 5, 1);
    draft.formName = QStringLiteral("干部民主测评表");
    ASSERT_TRUE(saveEvent(db(), draft).outcome.ok);
    EventDraft team = draft;
    // Clearing the event drops the date, so this event falls under the no-date node.
    team.event = {};
    team.event.cpmc = QStringLiteral("班子测评无日期");
    team.event.cplb = QStringLiteral("领导班子测评");
    team.formName = QStringLiteral("班子测评表");
    ASSERT_TRUE(saveEvent(db(), team).outcome.ok);

    EvaluationPage page(data);
    page.inform = [this](const QString &text) { messages << text; };
    // activate fills the tree and the list. At first the list holds both events.
    page.activate();
    EXPECT_EQ(page.list()->rowCount(), 2);
    EXPECT_EQ(page.list()->item(0, 3)->text(), QStringLiteral("二〇一〇年测评"));
    ASSERT_NE(page.node({QStringLiteral("历史考核"), QStringLiteral("<无时间>"), QStringLiteral("领导班子测评")}),
              nullptr);

    page.applyNode(page.node({QStringLiteral("历史考核"), QStringLiteral("<无时间>"), QStringLiteral("领导班子测评")}));
    ASSERT_EQ(page.list()->rowCount(), 1);
    EXPECT_EQ(page.list()->item(0, 3)->text(), QStringLiteral("班子测评无日期"));

    // The search node asks for a condition through askSearch. Here it is stubbed to return one
    // that matches the text of the first event's name.
    page.askSearch = [] {
        return std::optional<EventCondition>(buildEventCondition({{}, {}, {}, QStringLiteral("二〇一〇"), {}}));
    };
    page.applyNode(page.node({QStringLiteral("搜索")}));
    ASSERT_EQ(page.list()->rowCount(), 1);
    EXPECT_EQ(page.list()->item(0, 2)->text(), QStringLiteral("干部测评"));

    // "添加" opens the event window for a new event, then lists and grows the year nodes.
    page.openEvent = [this](int eventId) {
        EXPECT_EQ(eventId, 0);
        EventDraft later;
        later.event.cpmc = QStringLiteral("二〇一二年测评");
        later.event.cplb = QStringLiteral("干部测评");
        later.event.khDate = QDate(2012, 5, 1);
        later.formName = QStringLiteral("干部民主测评表");
        saveEvent(db(), later);
    };
    // This node lists the recent events, so the event added next appears in the list.
    page.applyNode(page.node({QStringLiteral("近30次考核")}));
    page.addEvent();
    EXPECT_EQ(page.list()->rowCount(), 3);
    // addEvent also adds a year node for 2012.
    EXPECT_NE(page.node({QStringLiteral("历史考核"), QStringLiteral("2012")}), nullptr);
    page.resize(900, 360);
    screenshot(page, QStringLiteral("evaluation-page.png"));

    // Only this exact question is answered yes. Any other question counts as no and would stop the
    // deletion.
    page.confirm = [](const QString &text) { return text == QStringLiteral("确认当前测评记录?"); };
    page.list()->setCurrentCell(0, 0);
    const int first = page.eventIdAt(0);
    page.deleteEvent();
    EXPECT_EQ(page.list()->rowCount(), 2);
    // loadEvent gives an empty result for a deleted event.
    EXPECT_FALSE(loadEvent(db(), first));

    // "清除数据" asks, empties the tables, says so and asks the program to end.
    page.confirm = [](const QString &text) { return text == QStringLiteral("确认删除数据库信息"); };
    // The spy counts how many times the page asks the program to end.
    QSignalSpy ending(&page, &EvaluationPage::programEndRequested);
    page.clearData();
    EXPECT_EQ(ending.count(), 1);
    EXPECT_EQ(messages.last(), QStringLiteral("数据已清除，请重启软件!"));
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from tb_cp")).toInt(), 0);
}

TEST_F(EvaluationWindowsTest, SearchDialogGivesTheConditionOfTheFilledFields)
{
    TKhQueryForm dialog;
    // A dialog with no field filled gives an empty condition.
    EXPECT_TRUE(dialog.condition().isEmpty());
    dialog.kindBox()->setCurrentText(QStringLiteral("干部测评"));
    // The spaces are trimmed and the text is wrapped in % for a pattern match. The quote stays
    // inside the bound value, in the values list, rather than being escaped in the condition text.
    dialog.personEdit()->setText(QStringLiteral(" 张' "));
    dialog.toCheck()->setChecked(true);
    dialog.toEdit()->setDate(QDate(2011, 1, 1));
    const EventCondition condition = dialog.condition();
    EXPECT_EQ(condition.values, (QVariantList{QDate(2011, 1, 1), QStringLiteral("干部测评"), QStringLiteral("%张'%")}));
    screenshot(dialog, QStringLiteral("search-dialog.png"));
}
