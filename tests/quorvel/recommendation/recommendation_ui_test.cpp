/*
 * Drives the recommendation windows through their widgets on a GUI fixture: the TTjForm pages for
 * basic data, candidates, ballot entry, tally and result; the TMztjForm ballot window with its
 * TPyTjForm quick input; and the RecommendationPage list. Message boxes, questions, file choices
 * and the ballot window are function members that each test replaces before acting, so the tests
 * run without a user. Messages shown to the user are collected and checked with takeLast.
 * keepPicture saves screenshots only when asked through an environment variable.
 */
#include "core/progress.h"
#include "guifixture.h"
#include "recommendation/candidates.h"
#include "recommendation/ui/recommendationpage.h"
#include "recommendation/ui/tjballotpanel.h"
#include "recommendation/ui/tjbasicpage.h"
#include "recommendation/ui/tjcandidatepage.h"
#include "recommendation/ui/tjresultpage.h"
#include "recommendation/ui/tmztjform.h"
#include "recommendation/ui/tpytjform.h"
#include "recommendation/ui/ttjform.h"
#include "recommendationfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Cells without an item read as empty strings, so a whole row can be compared at once.
QStringList viewRow(const QTableWidget *view, int row)
{
    QStringList texts;
    for (int c = 0; c < view->columnCount(); ++c)
        texts << (view->item(row, c) ? view->item(row, c)->text() : QString());
    return texts;
}

// With QUORVEL_SCREENSHOTS set, a picture of the window for a look at it.
void keepPicture(QWidget &widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    if (!folder.isEmpty())
        widget.grab().save(QDir(folder).filePath(name));
}

} // namespace

class RecommendationUiTest : public GuiTest
{
protected:
    // Every text the form would show to the user, oldest first.
    QStringList messages;
    NullProgress progress;

    // Sends the form's messages into the list and hands it a progress object that does nothing.
    void answerWindow(TTjForm &form)
    {
        form.inform = [this](const QString &text) { messages << text; };
        form.progress = [this]() -> Progress & { return progress; };
    }
};

TEST_F(RecommendationUiTest, SetUpTypeTwoBallotsTallyAndReadTheResult)
{
    // Event id 0: until the basic page is saved there is no event, and eventId() turns positive
    // only after that save.
    TTjForm form(*data, 0, true);
    answerWindow(form);
    form.show();

    // Before the first save there is no event to work on.
    form.openItem(QStringLiteral("得票录入"));
    EXPECT_EQ(messages.takeLast(), QStringLiteral("请先保存推荐基本信息。"));

    TjBasicPage *basic = form.basicPage();
    // The grid starts with ten empty post rows, but after the save only the two named posts
    // remain.
    EXPECT_EQ(basic->postGrid()->rowCount(), 10);
    EXPECT_EQ(basic->categoryEdit(1)->text(), QStringLiteral("区（市县）领导干部"));
    basic->nameEdit()->setText(QStringLiteral("2024年换届推荐"));
    basic->postGrid()->item(0, 0)->setText(QStringLiteral("局长"));
    basic->postGrid()->item(1, 0)->setText(QStringLiteral("副局长"));
    basic->button(QStringLiteral("保存"))->click();
    EXPECT_EQ(messages.takeLast(), QStringLiteral("保存成功!"));
    ASSERT_GT(form.eventId(), 0);
    // After a successful save editing is switched off.
    EXPECT_FALSE(basic->allowEdit()->isChecked());
    EXPECT_FALSE(basic->nameEdit()->isEnabled());
    EXPECT_EQ(basic->postGrid()->rowCount(), 2);
    form.resize(1100, 700);
    keepPicture(form, QStringLiteral("recommendation-basic.png"));

    form.openItem(QStringLiteral("符合推荐条件的干部"));
    TjCandidatePage *candidates = form.candidatePage();
    // The pasted list is tab-separated lines, and the third line has no position. All three become
    // candidates.
    candidates->askPastedList = [] { return std::optional<QString>(QStringLiteral("张三\t科长\n李四\t主任\n王五")); };
    candidates->button(QStringLiteral("粘贴列表"))->click();
    EXPECT_EQ(loadCandidates(db(), form.eventId()).size(), 3u);
    EXPECT_EQ(candidates->grid()->rowCount(), 3);
    keepPicture(form, QStringLiteral("recommendation-candidates.png"));

    // Opening ballot entry calls this lambda with the event id, so the ballot window runs here
    // instead of as a dialog.
    form.openBallots = [this](int id) {
        TMztjForm input(db(), id);
        input.show();
        // Two lines, one for each post, since the two posts have one seat each.
        ASSERT_EQ(input.ballot()->grid()->rowCount(), 2);
        EXPECT_EQ(input.ballot()->categoryBox()->count(), 2);
        EXPECT_EQ(input.ballot()->heading()->text(), QStringLiteral("第1票"));
        // Ballot 1 typed in the grid.
        input.ballot()->grid()->item(0, 2)->setText(QStringLiteral("张三"));
        input.ballot()->grid()->item(1, 2)->setText(QStringLiteral("李四"));
        input.ballot()->selectCategory(1);
        // Moving on saves ballot 1 and shows ballot 2, and the voted list then holds 张三 and 李四.
        input.nextPage();
        EXPECT_EQ(input.ballot()->heading()->text(), QStringLiteral("第2票"));
        EXPECT_EQ(input.ballotTotal(), 2);
        EXPECT_EQ(input.votedList()->rowCount(), 2);
        // Ballot 2 through the quick input: by initials, then by name.
        input.ballot()->selectCategory(2);
        input.showQuickInput();
        TPyTjForm *quick = input.quickInput();
        // "ls" lists only 李四, and Enter enters a single listed entry on the first empty line. "王"
        // then matches 王五 by name.
        quick->textBox()->setText(QStringLiteral("ls"));
        ASSERT_EQ(quick->results()->count(), 1);
        QTest::keyClick(quick->textBox(), Qt::Key_Return);
        quick->textBox()->setText(QStringLiteral("王"));
        QTest::keyClick(quick->textBox(), Qt::Key_Return);
        EXPECT_EQ(input.ballot()->names(), (QStringList{QStringLiteral("李四"), QStringLiteral("王五")}));
        keepPicture(input, QStringLiteral("recommendation-ballot.png"));
        // The text is typed only for the screenshot and cleared before the window is closed.
        quick->textBox()->setText(QStringLiteral("z"));
        keepPicture(*quick, QStringLiteral("recommendation-quickinput.png"));
        quick->textBox()->clear();
        input.accept(); // closing saves the ballot shown
    };
    form.openItem(QStringLiteral("得票录入"));
    EXPECT_EQ(storedVotes(db(), form.eventId()), (QStringList{QStringLiteral("1:1=张三"), QStringLiteral("1:2=李四"),
                                                              QStringLiteral("2:1=李四"), QStringLiteral("2:2=王五")}));

    // 生成统计 runs the tally that 推荐结果 then shows.
    form.openItem(QStringLiteral("生成统计"));
    form.openItem(QStringLiteral("推荐结果"));
    TjResultPage *result = form.resultPage();
    ASSERT_TRUE(result);
    const QTableWidget *view = result->view();
    // Row 0 carries each post over its three columns, row 1 names the columns, and the three
    // people follow.
    ASSERT_EQ(view->rowCount(), 5);
    EXPECT_EQ(viewRow(view, 0)[3], QStringLiteral("局长"));
    EXPECT_EQ(view->columnSpan(0, 3), 3);
    EXPECT_EQ(view->rowSpan(0, 1), 2);
    EXPECT_EQ(viewRow(view, 1), (QStringList{QStringLiteral("序号"), QStringLiteral("姓名"), QStringLiteral("现任职"),
                                             QStringLiteral("总票数"), QStringLiteral("区（市县）领导干部"),
                                             QStringLiteral("中层及其他"), QStringLiteral("总票数"),
                                             QStringLiteral("区（市县）领导干部"), QStringLiteral("中层及其他")}));
    // 李四 got 局长 on ballot 2 (category 2) and 副局长 on ballot 1 (category 1), so each total is 1 with
    // the other category left blank.
    EXPECT_EQ(viewRow(view, 2),
              (QStringList{QStringLiteral("1"), QStringLiteral("李四"), QStringLiteral("主任"), QStringLiteral("1"),
                           QString(), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QString()}));
    EXPECT_EQ(viewRow(view, 3)[1], QStringLiteral("张三"));
    EXPECT_EQ(viewRow(view, 4)[1], QStringLiteral("王五"));

    keepPicture(form, QStringLiteral("recommendation-result1.png"));
    result->styleAction(2)->trigger();
    keepPicture(form, QStringLiteral("recommendation-result2.png"));
    // In style 2 each of the three people takes three rows under one heading row, which gives 1 +
    // 9.
    EXPECT_EQ(view->rowCount(), 1 + 9);
    EXPECT_EQ(viewRow(view, 3)[3], QStringLiteral("合计"));
    EXPECT_EQ(view->rowSpan(1, 0), 3);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("结果.xlsx"));
    // The export writes to a file in the temporary folder rather than asking for a path.
    result->askPath = [file] { return file; };
    result->exportAction()->trigger();
    EXPECT_EQ(messages.takeLast(), QStringLiteral("导出完成!"));
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(RecommendationUiTest, BallotWindowDeletesTidiesAndWritesTheReport)
{
    const TjEvent event = addTjEvent(db(), {QStringLiteral("领导")}, {{QStringLiteral("局长"), 1}});
    // Ballot 2 is stored with no name, ready for the tidy step.
    for (int page = 1; page <= 5; ++page)
        typeBallot(db(), event.id, page, {page == 2 ? QString() : QStringLiteral("p%1").arg(page)}, 1);

    QTemporaryDir dir;
    TMztjForm input(db(), event.id);
    QStringList asked;
    input.confirm = [&asked](const QString &text) {
        asked << text;
        return true;
    };
    // Every question is answered yes and recorded, and the range to delete is ballot 4 alone.
    input.askDeleteRange = [](int) { return std::optional<std::pair<int, int>>({4, 4}); };
    input.reportPath = dir.filePath(QStringLiteral("得票统计.log"));
    QString opened;
    input.openReport = [&opened](const QString &path) { opened = path; };
    EXPECT_EQ(input.ballotTotal(), 5);

    // Ballot 4 (p4) goes and p5 moves down to 4.
    input.deleteSeveralPages();
    EXPECT_EQ(input.ballotTotal(), 4);
    EXPECT_EQ(storedVotes(db(), event.id).join(u' '), QStringLiteral("1:1=p1 3:1=p3 4:1=p5"));

    // Tidying removes the blank ballot 2, renumbers the rest and writes a report that counts the
    // three ballots under 领导, then opens it and shows ballot 1.
    input.tidy();
    EXPECT_EQ(
        asked.last(),
        QStringLiteral("删除所有空白票，并对测评页码重新排序并统计录入结果？\n操作前,请确认其他主机已结束录入。"));
    EXPECT_EQ(storedVotes(db(), event.id).join(u' '), QStringLiteral("1:1=p1 2:1=p3 3:1=p5"));
    EXPECT_EQ(opened, input.reportPath);
    QFile log(opened);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("合计：\t3票\n领导\t3票\n")));
    EXPECT_EQ(input.loadedPage(), 1);
}

TEST_F(RecommendationUiTest, PageListsRecommendationsAndDeletesAfterTheQuestion)
{
    addTjEvent(db(), {}, {}, QStringLiteral("甲"));
    // A tb_cp row with another khmethod: the list shows only the recommendation, and deleting it
    // leaves this row in place.
    db().execute(QStringLiteral("insert into tb_cp (cpmc, khmethod) values ('测评', 1)"));
    RecommendationPage page(*data);
    bool answer = false;
    page.confirm = [&answer](const QString &text) {
        EXPECT_EQ(text, QStringLiteral("确认当前测评记录?"));
        return answer;
    };
    page.activate();
    ASSERT_EQ(page.list()->rowCount(), 1);
    EXPECT_EQ(page.list()->item(0, 2)->text(), QStringLiteral("甲"));
    EXPECT_EQ(page.historyNode()->childCount(), 1);
    // The question is answered no first, so nothing is deleted.
    page.deleteEvent();
    EXPECT_EQ(page.list()->rowCount(), 1);
    answer = true;
    page.deleteEvent();
    EXPECT_EQ(page.list()->rowCount(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from tb_cp")).toInt(), 1);
}

TEST_F(RecommendationUiTest, NamesAddedByQuickInputSurviveTheNextSaveOfTheCandidatePage)
{
    const TjEvent event = addTjEvent(db(), {QStringLiteral("领导")}, {{QStringLiteral("局长"), 1}});
    ASSERT_TRUE(saveCandidates(db(), event.id, {{QStringLiteral("张三"), QStringLiteral("科长")}}));
    TTjForm form(*data, event.id, false);
    answerWindow(form);
    form.openItem(QStringLiteral("符合推荐条件的干部"));
    ASSERT_EQ(form.candidatePage()->grid()->rowCount(), 1);
    // The added row with 孙七 is not saved yet.
    form.candidatePage()->addTyped(); // an unsaved edit, kept as well
    form.candidatePage()->grid()->item(1, 0)->setText(QStringLiteral("孙七"));

    // 赵六 is not a candidate, so Enter adds the typed name, and closing the window saves the
    // ballot.
    form.openBallots = [this](int id) {
        TMztjForm input(db(), id);
        input.showQuickInput();
        input.quickInput()->textBox()->setText(QStringLiteral("赵六"));
        QTest::keyClick(input.quickInput()->textBox(), Qt::Key_Return);
        input.accept();
    };
    form.openItem(QStringLiteral("得票录入"));
    // The page now shows the saved 张三, the unsaved 孙七 and the new 赵六, and the next save keeps all
    // three in that order.
    EXPECT_EQ(form.candidatePage()->grid()->rowCount(), 3);
    form.candidatePage()->button(QStringLiteral("保存"))->click();
    const std::vector<Candidate> kept = loadCandidates(db(), event.id);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[1].dxName, QStringLiteral("孙七"));
    EXPECT_EQ(kept[2].dxName, QStringLiteral("赵六"));
    EXPECT_EQ(storedVotes(db(), event.id), QStringList{QStringLiteral("1:1=赵六")});
}

TEST_F(RecommendationUiTest, BasicPageAsksBeforeAPostTakesItsVotesAndRefusesTooFewSeats)
{
    // 局长 has two seats and ballot 1 names two people for it, so cutting it to one seat must be
    // refused.
    const TjEvent event =
        addTjEvent(db(), {QStringLiteral("领导")}, {{QStringLiteral("局长"), 2}, {QStringLiteral("副局长"), 1}});
    typeBallot(db(), event.id, 1, {QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五")}, 1);
    TTjForm form(*data, event.id, true);
    answerWindow(form);
    TjBasicPage *basic = form.basicPage();
    QStringList asked;
    bool answer = false;
    basic->confirm = [&](const QString &text) {
        asked << text;
        return answer;
    };

    // Sets the seat count through the edit role, as a spin editor would.
    basic->postGrid()->item(0, 1)->setData(Qt::EditRole, 1);
    basic->button(QStringLiteral("保存"))->click();
    EXPECT_EQ(messages.takeLast(), QStringLiteral("局长：已有选票为该职务填写了2人，职数不能少于2。"));
    EXPECT_EQ(loadPosts(db(), event.id)[0].zwCount, 2);

    // Cancelling drops the refused edit, and editing is then switched back on.
    basic->cancel();
    basic->setEditable(true);
    basic->postGrid()->item(1, 0)->setText(QStringLiteral("副主任")); // a rename: the old post goes
    basic->button(QStringLiteral("保存"))->click();
    // The rename asks once and names the post with its vote, and the answer no keeps both the post
    // and its vote.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(QStringLiteral("副局长（1票）"))) << asked[0].toStdString();
    EXPECT_EQ(storedVotes(db(), event.id).size(), 3);
    EXPECT_EQ(loadPosts(db(), event.id)[1].zwmc, QStringLiteral("副局长"));

    answer = true;
    basic->button(QStringLiteral("保存"))->click();
    EXPECT_EQ(messages.takeLast(), QStringLiteral("保存成功!"));
    EXPECT_EQ(loadPosts(db(), event.id)[1].zwmc, QStringLiteral("副主任"));
    // After yes, the old post's vote for 王五 is gone with it.
    EXPECT_EQ(storedVotes(db(), event.id), (QStringList{QStringLiteral("1:1=张三"), QStringLiteral("1:2=李四")}));
}

TEST_F(RecommendationUiTest, ABallotThatCannotBeSavedKeepsTheWindowOpen)
{
    const TjEvent event = addTjEvent(db(), {QStringLiteral("领导")}, {{QStringLiteral("局长"), 1}});
    TMztjForm input(db(), event.id);
    QStringList told;
    input.inform = [&told](const QString &text) { told << text; };
    input.show();
    // 51 characters, one over the 50 allowed for a name.
    input.ballot()->setLineName(0, QString(51, QChar(u'长')));
    input.accept();
    // The refused save keeps the window open and reports the line once.
    EXPECT_TRUE(input.isVisible());
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0], QStringLiteral("第1行的姓名不能超过50个字符。"));
    input.nextPage(); // nor does it leave the ballot
    EXPECT_EQ(input.loadedPage(), 1);

    input.ballot()->setLineName(0, QStringLiteral("张三"));
    input.accept();
    EXPECT_FALSE(input.isVisible());
    EXPECT_EQ(storedVotes(db(), event.id), QStringList{QStringLiteral("1:1=张三")});
}

TEST_F(RecommendationUiTest, TallySaysWhatItCountedAndTheResultIsRebuiltOnEveryEntry)
{
    // No category names and two candidates, with ballot 1 stored under category 0.
    const TjEvent event = addTjEvent(db(), {}, {{QStringLiteral("局长"), 1}});
    ASSERT_TRUE(
        saveCandidates(db(), event.id, {{QStringLiteral("张三"), QString()}, {QStringLiteral("李四"), QString()}}));
    typeBallot(db(), event.id, 1, {QStringLiteral("张三")}, 0);
    TTjForm form(*data, event.id, false);
    answerWindow(form);
    form.openItem(QStringLiteral("生成统计"));
    EXPECT_EQ(messages.takeLast(), QStringLiteral("统计完成，共统计1张选票。"));
    form.openItem(QStringLiteral("推荐结果"));
    // One heading row and then 张三; 李四 has no votes yet and is not listed.
    ASSERT_EQ(form.resultPage()->view()->rowCount(), 2);

    // Another page is opened before new ballots are typed, so the result is built again on the
    // next entry.
    form.openItem(QStringLiteral("测评基本信息"));
    typeBallot(db(), event.id, 2, {QStringLiteral("李四")}, 0);
    typeBallot(db(), event.id, 3, {QStringLiteral("李四")}, 0);
    form.openItem(QStringLiteral("生成统计"));
    EXPECT_EQ(messages.takeLast(), QStringLiteral("统计完成，共统计3张选票。"));
    form.openItem(QStringLiteral("推荐结果"));
    const QTableWidget *view = form.resultPage()->view();
    // 李四 now leads with 2 votes, and people are listed most first under the single heading row.
    ASSERT_EQ(view->rowCount(), 3);
    EXPECT_EQ(viewRow(view, 1)[1], QStringLiteral("李四"));
    EXPECT_EQ(viewRow(view, 1)[3], QStringLiteral("2"));
}
