/*
 * Tests three inspection windows against a fresh SQLite scratch database with the full schema: the
 * comment-phrase editor, the export dialog, and the document-check command. The forms' confirm and
 * inform hooks are swapped for lambdas that record the text and answer at once, so no modal box
 * blocks the run. Each test drives the widgets directly and then checks both the widgets and the
 * rows left in the database. A picture of a form is saved only when the screenshot folder variable
 * is set.
 */
#include "core/progress.h"
#include "database/database.h"
#include "database/schema/schemacreator.h"
#include "inspection/commentphrases.h"
#include "inspection/ui/maintenancecommands.h"
#include "inspection/ui/toutkhform.h"
#include "inspection/ui/tpyzsform.h"
#include "testdatabase.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Saves a picture of a window when QUORVEL_SCREENSHOT_DIR names a folder, for looking at it.
void screenshot(QWidget &widget, const QString &name)
{
    // An unset or empty variable skips the grab, so ordinary runs write no image files.
    const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        widget.grab().save(QDir(folder).filePath(name));
}

} // namespace

// Each test gets its own scratch database. scratch must stay declared before db, because db is
// bound to scratch.db() in declaration order. SetUp creates the schema before any test body runs.
class InspectionWindowsTest : public ::testing::Test
{
protected:
    ScratchDatabase scratch{DbEngine::Sqlite};
    Database &db = scratch.db();
    void SetUp() override { createSchema(db); }
};

TEST_F(InspectionWindowsTest, PhraseEditorAddsEditsDeletesAndMovesOnlyWhileTicked)
{
    TPyzsForm form(db);
    QStringList questions;
    // Answering true lets deletePhrase go ahead without a dialog, and the recorded questions show
    // exactly what the user would have been asked.
    form.confirm = [&questions](const QString &text) {
        questions << text;
        return true;
    };
    form.addPhrase();
    form.descEdit()->setText(QStringLiteral("德"));
    // setText does not emit textEdited in Qt, so the signal is emitted by hand to make the form
    // react as if the user had typed.
    emit form.descEdit()->textEdited(QStringLiteral("德"));
    form.contentEdit()->setPlainText(QStringLiteral("**同志政治坚定"));
    // addPhrase leaves the new phrase selected, which is why selectedId gives its key here.
    const int first = form.selectedId();
    form.addPhrase();
    const int second = form.selectedId();
    ASSERT_NE(first, second);
    EXPECT_EQ(form.tree()->topLevelItemCount(), 2);

    // With the drag box unticked the move is ignored, and the second phrase stays at top level
    // with pid 0.
    form.movePhrase(second, first);
    EXPECT_EQ(CommentPhrases::all(db)[1].pid, 0);
    form.dragBox()->setChecked(true);
    // Once ticked, the same move nests the second phrase under the first, leaving one top-level
    // item in the tree.
    form.movePhrase(second, first);
    EXPECT_EQ(CommentPhrases::all(db)[1].pid, first);
    EXPECT_EQ(form.tree()->topLevelItemCount(), 1);

    form.select(first);
    screenshot(form, QStringLiteral("phrase-editor.png"));
    EXPECT_EQ(form.contentEdit()->toPlainText(), QStringLiteral("**同志政治坚定"));
    form.deletePhrase();
    // The confirmation text contains the phrase's description, not its content.
    EXPECT_EQ(questions, QStringList{QStringLiteral("确实删除 德?")});
    // Only the selected phrase goes; the one under it moves to the top level.
    ASSERT_EQ(CommentPhrases::all(db).size(), 1u);
    EXPECT_EQ(CommentPhrases::all(db)[0].id, second);
    EXPECT_EQ(CommentPhrases::all(db)[0].pid, 0);
    EXPECT_EQ(form.tree()->topLevelItemCount(), 1);
}

TEST_F(InspectionWindowsTest, ExportDialogWritesTheTickedInspections)
{
    const int k = int(db.insert(QStringLiteral("tb_khManage"), {QStringLiteral("khName")}, {QStringLiteral("考察")},
                                QStringLiteral("id")));
    db.insert(QStringLiteral("tb_khManage"), {QStringLiteral("khName")}, {QStringLiteral("另一次")},
              QStringLiteral("id"));
    // The dialog writes its export template at DB/khOut.db inside the scratch folder, so the test
    // touches no shared files.
    TOutKhForm form(db, QDir(scratch.folder()).filePath(QStringLiteral("DB/khOut.db")));
    NullProgress progress;
    // runExport reports through this pointer, so it is set before the export runs.
    form.progress = &progress;
    QStringList messages;
    form.inform = [&messages](const QString &text) { messages << text; };
    // The grid lists every inspection, two here, and tick(k) selects only the first.
    EXPECT_EQ(form.grid()->rowCount(), 2);
    form.tick(k);
    screenshot(form, QStringLiteral("export-dialog.png"));
    EXPECT_EQ(form.tickedIds(), QList<int>{k});
    const QString path = QDir(scratch.folder()).filePath(QStringLiteral("out.khbak"));
    form.pathEdit()->setText(path);
    form.runExport();
    EXPECT_EQ(messages, QStringList{QStringLiteral("导出完成!")});
    EXPECT_TRUE(QFile::exists(path));
    // A successful export both reports completion through inform and closes the dialog as
    // accepted.
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(InspectionWindowsTest, DocumentCheckWritesTheReportFile)
{
    // A document row with no Binfile counts as empty, so the check must name it in the report.
    db.insert(QStringLiteral("tb_file"), {QStringLiteral("fileName")}, {QStringLiteral("空.doc")},
              QStringLiteral("id"));
    const QString path = QDir(scratch.folder()).filePath(QStringLiteral("Temp.log"));
    ASSERT_TRUE(runDocumentCheck(db, path, nullptr, false));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("空.doc")));
}
