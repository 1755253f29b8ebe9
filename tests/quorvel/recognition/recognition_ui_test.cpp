/*
 * Drives the recognition dialog with FakeRecognitionTool: choosing pictures, reading them, the
 * review grid's rows and edits, the lines that result, ballot mode and cancel. Messages go to the
 * replaceable inform callback, so tests collect them instead of showing a box. The fixture points
 * the settings at a temporary file for each test, because the dialog stores the template it used
 * last. Screenshots are saved only when QUORVEL_SCREENSHOTS names a folder.
 */
#include "faketool.h"
#include "recognition/recognitionjob.h"
#include "core/registry.h"
#include "recognition/ui/trecogniseform.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace quorvel;
using namespace quorvel::test;

namespace {

// Without the environment variable the widget is never shown.
void screenshot(QWidget &widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    widget.show();
    widget.grab().save(QDir(folder).filePath(name + u".png"_s));
}

// The watch is made before the click so the finish is not missed. The result only says that the
// job ended within the default time-out, not that it succeeded.
bool readAll(TRecogniseForm &dialog)
{
    JobWatch watch(*dialog.job());
    dialog.startButton()->click();
    return watch.waitForEnd();
}

// The dialog remembers its template in the settings: a store of the test's own.
class RecogniseDialog : public ::testing::Test
{
protected:
    // Each test gets its own settings file, and TearDown clears the setting again, so no
    // remembered template carries over to the next test.
    void SetUp() override { setRegistryFile(m_settings.filePath(QStringLiteral("settings.ini"))); }
    void TearDown() override { setRegistryFile(QString()); }

private:
    QTemporaryDir m_settings;
};

} // namespace

TEST_F(RecogniseDialog, ReadsTheScansAndTheReviewChangesTheLines)
{
    FakeRecognitionTool fake;
    TRecogniseForm dialog(nullptr, fake.path());
    QStringList messages;
    dialog.inform = [&messages](const QString &text) { messages << text; };
    EXPECT_EQ(dialog.windowTitle(), u"识别答题卡"_s);
    // Import stays disabled until a reading has produced lines.
    EXPECT_FALSE(dialog.importButton()->isEnabled());

    dialog.setTemplatePath(fake.templatePath());
    dialog.setPictures({fake.picture(u"1.jpg"_s), fake.picture(u"doubt2.jpg"_s), fake.picture(u"bad3.jpg"_s)});
    ASSERT_TRUE(readAll(dialog));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u' ').toStdString();
    // The bar ends at the number of pictures, here 3.
    EXPECT_EQ(dialog.progressBar()->value(), 3);
    EXPECT_TRUE(dialog.summaryLabel()->text().contains(u"已识别 2 张"_s))
        << dialog.summaryLabel()->text().toStdString();

    QTableWidget *grid = dialog.reviewGrid();
    // One row for each doubtful field, then one for each unread sheet. Column 0 is the file name,
    // column 2 the read or edited text, and column 4 the cut-out.
    ASSERT_EQ(grid->rowCount(), 2) << "one doubtful field, one sheet not read";
    EXPECT_EQ(grid->item(0, 0)->text(), u"doubt2.jpg"_s);
    EXPECT_EQ(grid->item(0, 2)->text(), u"#"_s);
    EXPECT_FALSE(grid->item(0, 4)->data(Qt::DecorationRole).value<QPixmap>().isNull()) << "the cut-out is shown";
    // An unread sheet's row shows a fixed text and cannot be edited.
    EXPECT_EQ(grid->item(1, 2)->text(), u"未能识别"_s);
    EXPECT_FALSE(grid->item(1, 2)->flags() & Qt::ItemIsEditable);
    screenshot(dialog, u"recognise-dialog"_s);

    // lines() leaves out the unread sheet, so three pictures give two lines.
    EXPECT_EQ(dialog.lines(), (QStringList{u"A$B$C"_s, u"A$#$C"_s}));
    grid->item(0, 2)->setText(u"B"_s);
    EXPECT_EQ(dialog.lines(), (QStringList{u"A$B$C"_s, u"A$B$C"_s}));
    // A text with "$" is refused: one message is sent, and the cell goes back to the last accepted
    // value "B".
    grid->item(0, 2)->setText(u"A$B"_s); // refused: the field would split
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(grid->item(0, 2)->text(), u"B"_s);
    EXPECT_EQ(dialog.lines(), (QStringList{u"A$B$C"_s, u"A$B$C"_s}));
    EXPECT_TRUE(dialog.importButton()->isEnabled());

    // The next dialog offers the template used last.
    TRecogniseForm next(nullptr, fake.path());
    // The template comes from the settings file written by the first dialog, since both use the
    // fixture's settings file.
    EXPECT_EQ(QDir::fromNativeSeparators(next.templateEdit()->text()), fake.templatePath());
}

// The ballot window reads by position and hears how many items held several marks; the grid's
// headers stay readable when a reading is refused before it starts.
TEST_F(RecogniseDialog, BallotReadingAndColumnsAfterARefusal)
{
    FakeRecognitionTool fake;
    TRecogniseForm dialog(nullptr, fake.path());
    QStringList messages;
    dialog.inform = [&messages](const QString &text) { messages << text; };
    dialog.setTemplatePath(fake.templatePath());
    // Starting with no pictures only sends a message. The column widths are still checked, since
    // the grid was never filled.
    dialog.startButton()->click();
    ASSERT_EQ(messages, QStringList{u"没有选择答题卡图片。"_s});
    for (int column = 0; column < dialog.reviewGrid()->columnCount(); ++column)
        EXPECT_GE(dialog.reviewGrid()->columnWidth(column), 80) << column;

    // Ballot mode adds "--ballots". multi1 and multi3 each report one item with several marks, so
    // the summary says 2.
    dialog.setBallotReading(true);
    dialog.setPictures({fake.picture(u"multi1.jpg"_s), fake.picture(u"2.jpg"_s), fake.picture(u"multi3.jpg"_s)});
    ASSERT_TRUE(readAll(dialog));
    EXPECT_TRUE(fake.lastArguments().contains(u"--ballots"_s)) << fake.lastArguments().toStdString();
    EXPECT_TRUE(dialog.summaryLabel()->text().contains(u"2 个识别项涂了多个点"_s))
        << dialog.summaryLabel()->text().toStdString();
    EXPECT_EQ(dialog.lines(), (QStringList{u"*$B$C"_s, u"A$B$C"_s, u"*$B$C"_s}));

    // A new dialog starts without ballot mode, so the tool is not given "--ballots".
    TRecogniseForm questionnaire(nullptr, fake.path());
    questionnaire.setTemplatePath(fake.templatePath());
    questionnaire.setPictures({fake.picture(u"1.jpg"_s)});
    ASSERT_TRUE(readAll(questionnaire));
    EXPECT_FALSE(fake.lastArguments().contains(u"--ballots"_s)) << "questionnaires keep every marked value";
}

TEST_F(RecogniseDialog, CancelLeavesNothingToImport)
{
    FakeRecognitionTool fake;
    TRecogniseForm dialog(nullptr, fake.path());
    QStringList messages;
    dialog.inform = [&messages](const QString &text) { messages << text; };
    dialog.setTemplatePath(fake.templatePath());
    dialog.setPictures({fake.picture(u"slow.jpg"_s)});
    JobWatch watch(*dialog.job());
    dialog.startButton()->click();
    // While the slow run is going, start is disabled and cancel is enabled.
    EXPECT_FALSE(dialog.startButton()->isEnabled());
    EXPECT_TRUE(dialog.cancelButton()->isEnabled());
    dialog.cancelButton()->click();
    ASSERT_TRUE(watch.waitForEnd(5000));
    // After cancel there are no lines, import is disabled and start is enabled again.
    EXPECT_TRUE(messages.isEmpty()) << "a cancel is no error to report";
    EXPECT_TRUE(dialog.lines().isEmpty());
    EXPECT_FALSE(dialog.importButton()->isEnabled());
    EXPECT_TRUE(dialog.startButton()->isEnabled());

    // An empty picture list is refused with the same message; it is the only message, since the
    // cancel sent none.
    dialog.setPictures({});
    dialog.startButton()->click();
    EXPECT_EQ(messages, QStringList{u"没有选择答题卡图片。"_s});
}
