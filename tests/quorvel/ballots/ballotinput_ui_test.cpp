/*
 * Drives the real input window (TCPInputForm), its quick-entry window (TQuickInputForm) and the
 * paste dialog (TForm5) on a SQLite BallotDatabase. Each test checks what clicks and keys leave on
 * the drawn sheet and in tb_CPInput. Confirmation questions go through setQuestionHook: each
 * question text is recorded and answered with the fixture's `answer` flag, which a test can flip
 * before a click. Modal dialogs and messages are handled by a ModalAnswerer created in the test.
 * screenshot optionally saves pictures of the windows.
 */
#include "ballotfixture.h"
#include "ballots/ui/tcpinputform.h"
#include "ballots/ui/tform5.h"
#include "ballots/ui/tquickinputform.h"
#include "core/ui/messages.h"
#include "database/database.h"
#include "forms/ui/sheetwidget.h"
#include "modalanswerer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

// Saves a picture of a window when QUORVEL_SCREENSHOT_DIR names a folder, for looking at it.
void screenshot(QWidget &widget, const QString &name)
{
    // Without the environment variable set, nothing is grabbed or written.
    const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    // Running the event loop a few times lets queued layout and paint events finish before the
    // widget is grabbed.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    widget.grab().save(QDir(folder).filePath(name));
}

} // namespace

class BallotInputUiTest : public ::testing::Test
{
protected:
    // 2 evaluatees × 3 indicators give six mark positions on the sheet, hence marks like "*B*C**"
    // and a quick-entry limit of 6.
    BallotDatabase base{DbEngine::Sqlite, 2, 2, 3};
    QStringList questions;
    bool answer = true;

    void SetUp() override
    {
        // The lambda captures `this`. TearDown removes the hook so that no later question can
        // reach a destroyed fixture.
        setQuestionHook([this](QWidget *, const Question &q) {
            questions << q.text;
            return answer;
        });
    }
    void TearDown() override { setQuestionHook({}); }

    static void click(TCPInputForm &form, const QString &caption)
    {
        // ASSERT_NE leaves only this helper, so the calling test carries on after reporting a
        // missing button.
        QPushButton *b = form.button(caption);
        ASSERT_NE(b, nullptr) << caption.toStdString();
        b->click();
    }

    // Clicks the grade button (0 = "A") of a mark position on the drawn sheet.
    static void clickMark(TCPInputForm &form, int position, int option)
    {
        // Positions count from 0. So (1,1) puts B at index 1 and (3,2) puts C at index 3, while
        // clicking (4,0) twice sets A and then clears it, giving "*B*C**".
        for (const SheetButton &b : form.sheetWidget()->model()->buttons())
            if (b.position == position && b.option == option) {
                QTest::mouseClick(form.sheetWidget(), Qt::LeftButton, {}, b.rect.center());
                return;
            }
        ADD_FAILURE() << "no button " << position << "/" << option;
    }

    static QString counter(TCPInputForm &form, const QString &caption) { return form.counter(caption)->text(); }
};

TEST_F(BallotInputUiTest, MarkWithClicksAndQuickEntryNavigateAndCount)
{
    TCPInputForm form(base.db(), base.eventId());
    form.show();
    // A new window opens on ballot 1, and with nothing stored the total counter is empty.
    ASSERT_EQ(form.currentOrd(), 1);
    EXPECT_TRUE(counter(form, u"共计录入："_s).isEmpty());

    // Ballot 1 marked with clicks; clicking a chosen button again clears it.
    clickMark(form, 1, 1);
    clickMark(form, 3, 2);
    clickMark(form, 4, 0);
    clickMark(form, 4, 0);
    EXPECT_EQ(form.sheetWidget()->marks(), u"*B*C**"_s);
    // Moving to the next ballot saves the current one first, with the default category 1.
    click(form, u"下一页"_s);
    EXPECT_EQ(form.currentOrd(), 2);
    EXPECT_EQ(base.ballots(), QStringList{u"1:*B*C**:1"_s});

    // Ballot 2 skipped, ballot 3 typed as digits in the quick-entry box.
    QTest::keyClick(form.sheetWidget(), Qt::Key_PageDown);
    EXPECT_EQ(form.currentOrd(), 3);
    click(form, u"键盘输入"_s);
    ASSERT_TRUE(form.quickInput()->isVisible());
    EXPECT_EQ(form.quickInput()->textEdit()->maxLength(), 6);
    // Digits 1 to 4 stand for grades A to D, and the rest of the six positions shows as "*".
    QTest::keyClicks(form.quickInput()->textEdit(), u"1234"_s);
    EXPECT_EQ(form.sheetWidget()->marks(), u"ABCD**"_s);
    // PageUp from the box saves ballot 3 with category 1, moves to 2 and clears the box.
    QTest::keyClick(form.quickInput()->textEdit(), Qt::Key_PageUp);
    EXPECT_EQ(form.currentOrd(), 2);
    EXPECT_EQ(base.ballots(), (QStringList{u"1:*B*C**:1"_s, u"3:ABCD**:1"_s}));
    EXPECT_TRUE(form.quickInput()->textEdit()->text().isEmpty());
    // Highest number 3 and two stored ballots make one blank; both stored ballots are category 1.
    EXPECT_EQ(counter(form, u"共计录入："_s), u"3"_s);
    EXPECT_EQ(counter(form, u"非空白票："_s), u"2"_s);
    EXPECT_EQ(counter(form, u"空白票："_s), u"1"_s);
    EXPECT_EQ(counter(form, u"类型1"_s), u"2"_s);

    // "保存" of the blank ballot asks first; refused, nothing is stored.
    answer = false;
    click(form, u"保存"_s);
    EXPECT_EQ(questions, QStringList{u"确认保存空白页？"_s});
    EXPECT_EQ(base.ballots().size(), 2);
    answer = true;
    click(form, u"保存"_s);
    // Once confirmed, the blank ballot is stored with empty marks and category 1.
    EXPECT_EQ(base.ballots().at(1), u"2::1"_s);

    // Back on 3, "取消" drops an unsaved click.
    click(form, u"下一页"_s);
    // Index 5 gets grade D, but "取消" restores the stored "ABCD**".
    clickMark(form, 5, 3);
    click(form, u"取消"_s);
    EXPECT_EQ(form.sheetWidget()->marks(), u"ABCD**"_s);

    // Accepting the window writes RevP; 3 matches the three ballots now stored.
    form.accept();
    EXPECT_EQ(base.db().scalar(u"select RevP from tb_cpby where cpbyid=?"_s, {base.sheets().value(0)}).toInt(), 3);
}

TEST_F(BallotInputUiTest, MaintenanceMenuAndPaste)
{
    base.storeBallots({u"A"_s, u"B"_s, u"C"_s});
    TCPInputForm form(base.db(), base.eventId());
    form.show();
    form.goToBallot(2);
    // The question is answered yes by the hook. C then moves from 3 to 2 and is shown padded to
    // six positions.
    form.deleteBallot();
    EXPECT_EQ(questions.last(), u"确认删除当前测评页？"_s);
    EXPECT_EQ(base.ballots(), (QStringList{u"1:A:1"_s, u"2:C:1"_s}));
    EXPECT_EQ(form.sheetWidget()->marks(), u"C*****"_s);

    // Inserting at the current ballot 2 pushes C to 3 and leaves 2 free and blank.
    form.insertBallot();
    EXPECT_EQ(base.ballots(), (QStringList{u"1:A:1"_s, u"3:C:1"_s}));
    EXPECT_TRUE(form.sheetWidget()->marks().isEmpty());

    // Pasted lines go after the highest ballot, positions beyond a line giving nothing.
    ModalAnswerer answerer;
    // With rule "2,3，4", line "x1b3" gives "ABC" and "x2" gives only "B". The full-width comma is
    // accepted too. Both ballots are appended after the highest, 3, and the trailing newline
    // yields no ballot.
    answerer.onDialog = [](QDialog *dialog) {
        auto *paste = qobject_cast<TForm5 *>(dialog);
        ASSERT_NE(paste, nullptr);
        paste->linesEdit()->setPlainText(u"x1b3\nx2\n"_s);
        paste->positionsEdit()->setText(u"2,3，4"_s);
        paste->accept();
    };
    form.pasteLines();
    EXPECT_EQ(base.ballots(), (QStringList{u"1:A:1"_s, u"3:C:1"_s, u"4:ABC:1"_s, u"5:B:1"_s}));
    EXPECT_EQ(form.currentOrd(), 5);
    // The rule is saved verbatim in tb_conf, full-width comma included.
    EXPECT_EQ(base.db()
                  .scalar(u"select ItemV from tb_conf where GID=? and ItemID=?"_s, {u"机读卡导入"_s, u"读取位"_s})
                  .toString(),
              u"2,3，4"_s);

    // Clean-up renumbers the four stored ballots 1 … 4 in order, closing gap 2, and returns to
    // ballot 1.
    form.cleanUpBallots();
    EXPECT_EQ(base.ballots(), (QStringList{u"1:A:1"_s, u"2:C:1"_s, u"3:ABC:1"_s, u"4:B:1"_s}));
    EXPECT_EQ(form.currentOrd(), 1);
    EXPECT_EQ(counter(form, u"共计录入："_s), u"4"_s);
}

TEST_F(BallotInputUiTest, DigitsFiveToEightAreGradesWhenTheFormIsOfTheExtendedKind)
{
    // The event's kind is never the extended one; its form is: six grades, one per evaluatee.
    BallotDatabase extended{DbEngine::Sqlite, 2, 2, 6};
    // Only the form's khmethod changes, yet with 31 the digits 5 and 6 type E and F.
    extended.db().execute(u"update tb_cpb set khmethod=31 where id=?"_s, {extended.formId()});
    TCPInputForm form(extended.db(), extended.eventId());
    form.show();
    form.openQuickInput();
    QTest::keyClicks(form.quickInput()->textEdit(), u"56"_s);
    EXPECT_EQ(form.sheetWidget()->marks(), u"EF"_s);

    // On the default form digit 5 is not a grade, so "15" gives only A.
    TCPInputForm cadres(base.db(), base.eventId());
    cadres.show();
    cadres.openQuickInput();
    QTest::keyClicks(cadres.quickInput()->textEdit(), u"15"_s);
    EXPECT_EQ(cadres.sheetWidget()->marks(), u"A*****"_s);
}

TEST_F(BallotInputUiTest, QuickEntryRangeCopiesIntoEveryBallot)
{
    base.storeBallots({u"A"_s});
    TCPInputForm form(base.db(), base.eventId());
    form.show();
    form.openQuickInput();
    TQuickInputForm *quick = form.quickInput();
    // From 3 to 4 counts two pages, and a start above the end counts none.
    quick->rangeBox()->setChecked(true);
    quick->fromBox()->setValue(3);
    quick->toBox()->setValue(4);
    EXPECT_EQ(quick->pageCountLabel()->text(), u"(共2页)"_s);
    EXPECT_EQ(TQuickInputForm::pageCountText(5, 4), u"(共0页)"_s);
    // The box starts with the current marks. Ballot 1 lies outside the range: typing does not
    // touch it.
    EXPECT_EQ(quick->textEdit()->text(), u"A"_s);
    quick->textEdit()->clear();
    // The box started with ballot 1's "A". Typing "21" gives "BA", but ballot 1 lies outside the
    // range, so the sheet stays "A*****".
    QTest::keyClicks(quick->textEdit(), u"21"_s);
    EXPECT_EQ(form.sheetWidget()->marks(), u"A*****"_s);
    // The copy writes "BA" with category 1 into ballots 3 and 4 only, leaving 2 empty, and ends on
    // the last copied ballot.
    quick->copyButton()->click();
    EXPECT_EQ(base.ballots(), (QStringList{u"1:A:1"_s, u"3:BA:1"_s, u"4:BA:1"_s}));
    EXPECT_EQ(form.currentOrd(), 4);
}

TEST_F(BallotInputUiTest, ReadFileAppendsAfterTheLastBallotAndShowsIt)
{
    base.storeBallots({u"A"_s, u"B"_s});
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(u"in.txt"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // With the category column on, each line's first character is its category, so "3CC" becomes
    // marks CC with category 3. The line starting with 6 is the one skipped, and the two read
    // ballots follow the existing 2.
    file.write("3CC\r\n6DD\r\n4AB*C\r\n");
    file.close();

    TCPInputForm form(base.db(), base.eventId());
    form.show();
    // Replacing the chooser avoids a real file dialog; returning true lets the import go ahead.
    form.askImportFile = [&path](QWidget *, QString *chosen, BallotImportOptions *options) {
        *chosen = path;
        options->category = BallotImportOptions::FromFile;
        options->categoryColumn = true;
        options->invalidAsValid = false;
        return true;
    };
    ModalAnswerer answerer;
    form.importFile();
    EXPECT_EQ(answerer.messages, QStringList{u"共读入2张选票，跳过1行。"_s});
    EXPECT_EQ(base.ballots(), (QStringList{u"1:A:1"_s, u"2:B:1"_s, u"3:CC:3"_s, u"4:AB*C:4"_s}));
    EXPECT_EQ(form.currentOrd(), 4);
    EXPECT_EQ(form.sheetWidget()->marks(), u"AB*C**"_s);
    EXPECT_EQ(form.sheetWidget()->category(), 4);
    EXPECT_EQ(counter(form, u"类型3"_s), u"1"_s);
    EXPECT_TRUE(form.dataChanged());
}

TEST_F(BallotInputUiTest, CategoryChosenInQuickEntryIsStoredWithTheTypedBallots)
{
    TCPInputForm form(base.db(), base.eventId());
    form.show();
    click(form, u"键盘输入"_s);
    TQuickInputForm *quick = form.quickInput();
    // Index 0 stands for category 1, the default for a new ballot.
    ASSERT_EQ(quick->categoryList()->count(), 2);
    EXPECT_EQ(quick->categoryList()->currentIndex(), 0);

    // Only the keyboard: category 2 chosen in the list, two ballots typed and paged.
    quick->categoryList()->setCurrentIndex(1);
    // Changing the current index from code does not emit activated in Qt, so the signal is emitted
    // by hand as a user pick would.
    Q_EMIT quick->categoryList()->activated(1);
    EXPECT_EQ(form.sheetWidget()->category(), 2);
    // "12" becomes "AB****" and PageDown stores it with category 2. The list keeps index 1, so "3"
    // is stored as ballot 2 with category 2.
    QTest::keyClicks(quick->textEdit(), u"12"_s);
    QTest::keyClick(quick->textEdit(), Qt::Key_PageDown);
    EXPECT_EQ(quick->categoryList()->currentIndex(), 1);
    QTest::keyClicks(quick->textEdit(), u"3"_s);
    QTest::keyClick(quick->textEdit(), Qt::Key_PageDown);
    EXPECT_EQ(base.ballots(), (QStringList{u"1:AB****:2"_s, u"2:C*****:2"_s}));
    EXPECT_EQ(counter(form, u"类型2"_s), u"2"_s);

    // A category ticked on the sheet shows in the list; a stored ballot shows its own.
    form.sheetWidget()->setCategory(1);
    // The sheet's signal is emitted by hand as a user tick would; the list then follows to
    // category 1.
    Q_EMIT form.sheetWidget()->categoryChanged(1);
    EXPECT_EQ(quick->categoryList()->currentIndex(), 0);
    // Back on stored ballot 2, the list shows that ballot's own category 2.
    QTest::keyClick(quick->textEdit(), Qt::Key_PageUp);
    EXPECT_EQ(form.currentOrd(), 2);
    EXPECT_EQ(quick->categoryList()->currentIndex(), 1);
    screenshot(form, u"input-window.png"_s);
    screenshot(*quick, u"input-quick.png"_s);
}

TEST_F(BallotInputUiTest, AWindowThatCannotTakeBallotsSaysWhy)
{
    // The form is gone: every control but "关 闭" is disabled and the reason stands in the window.
    base.db().execute(u"delete from tb_cpb where id=?"_s, {base.formId()});
    TCPInputForm form(base.db(), base.eventId());
    form.show();
    EXPECT_FALSE(form.button(u"保存"_s)->isEnabled());
    EXPECT_TRUE(form.button(u"关 闭"_s)->isEnabled());
    EXPECT_FALSE(form.refusalText().isEmpty());
    const auto labels = form.findChildren<QLabel *>();
    EXPECT_TRUE(std::any_of(labels.cbegin(), labels.cend(), [&form](const QLabel *label) {
        return label->isVisible() && label->text() == form.refusalText();
    }));
    screenshot(form, u"input-refused.png"_s);
    form.accept();

    // An unsaved event.
    TCPInputForm unsaved(base.db(), 0);
    EXPECT_EQ(unsaved.refusalText(), u"请先保存测评基本信息，再录入测评票。"_s);
}
