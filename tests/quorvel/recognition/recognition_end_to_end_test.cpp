#include "clirun.h"
#include "core/registry.h"
#include "faketool.h"
#include "database/database.h"
#include "database/schema/schemacreator.h"
#include "questionnaire/questionnairedraft.h"
#include "recognition/recognitionjob.h"
#include "recognition/reviewedlines.h"
#include "recognition/ui/trecogniseform.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace quorvel;
using namespace quorvel::test;

namespace {

// Writes a template and scans with the given marks (see stenvo_test_sheets) into `folder`.
bool makeSheets(const QString &folder, const QStringList &sheets)
{
    QProcess generator;
    generator.start(QStringLiteral(STENVO_TEST_SHEETS_PATH), QStringList{folder} + sheets);
    return generator.waitForFinished(120000) && generator.exitStatus() == QProcess::NormalExit
           && generator.exitCode() == 0;
}

QJsonObject countsOf(const QJsonObject &statistics, int row)
{
    return statistics.value(u"rows"_s).toArray().at(row).toObject().value(u"counts"_s).toObject();
}

} // namespace

// Scans of a questionnaire's answer sheets are read by the template editor's tool, one doubtful
// field is decided in the review, and the lines imported with quorvel-cli give the counts the
// marks say.
TEST(RecognitionEndToEnd, RecognisedLinesImportedGiveTheCountsOfTheMarks)
{
    QTemporaryDir dir;
    const QString scans = dir.filePath(u"scans"_s);
    // Questions 1-3, options A-D: two clear sheets, a sheet with a forbidden double mark and a
    // blank question, and a sheet whose only mark on question 1 is faint.
    const QStringList sheets{u"0:0,1:1,2:2"_s, u"0:0,1:3,2:2"_s, u"0:1,1:0,1:2"_s, u"f0:3,1:1,2:2"_s};
    ASSERT_TRUE(makeSheets(scans, sheets));

    RecognitionJob job;
    RecognitionJob::Request request;
    request.toolPath = QStringLiteral(STENVO_CLI_PATH);
    request.templatePath = QDir(scans).filePath(u"sheet.tpl"_s);
    for (int n = 1; n <= sheets.size(); ++n)
        request.pictures << QDir(scans).filePath(u"scan%1.jpg"_s.arg(n));
    request.sheetsPerRun = 3;
    JobWatch watch(job);
    ASSERT_TRUE(job.start(request)) << job.errorString().toStdString();
    ASSERT_TRUE(watch.waitForEnd(120000));
    ASSERT_TRUE(watch.results.first()) << job.errorString().toStdString();
    ASSERT_EQ(job.sheets().size(), 4);
    for (const SheetReview &sheet : job.sheets())
        ASSERT_TRUE(sheet.ok) << sheet.message.toStdString();
    EXPECT_TRUE(job.sheets()[0].line.startsWith(u"A$B$C$"_s)) << job.sheets()[0].line.toStdString();
    EXPECT_TRUE(job.sheets()[2].line.startsWith(u"B$*$#$"_s)) << job.sheets()[2].line.toStdString();

    // The faint mark is reported for review, with its cut-out; the reviewer accepts it as "D".
    const QList<ReviewField> fields = reviewFields(job.sheets());
    auto faint =
        std::find_if(fields.begin(), fields.end(), [](const ReviewField &f) { return f.sheet == 3 && f.output == 1; });
    ASSERT_NE(faint, fields.end());
    EXPECT_EQ(faint->read, u"#"_s);
    ASSERT_FALSE(faint->marks.isEmpty());
    EXPECT_EQ(faint->marks.first().value, u"D"_s);
    EXPECT_TRUE(QFile::exists(faint->marks.first().cropPath));
    FieldChanges changes;
    changes.insert({3, 1}, u"D"_s);
    const QString linesFile = dir.filePath(u"识别结果.txt"_s);
    ASSERT_TRUE(writeLinesFile(linesFile, reviewedLines(job.sheets(), changes)).ok);

    // A questionnaire of three questions with four options, and the import of the lines.
    QDir(dir.path()).mkpath(u"data/DB"_s);
    const QString dataDir = dir.filePath(u"data"_s);
    QString error;
    int wjid = 0;
    {
        const QString file = QDir(dataDir).filePath(u"DB/cvkh.db"_s);
        QFile(file).open(QIODevice::WriteOnly);
        std::unique_ptr<Database> db = Database::open(ConnectionSettings::sqlite(file), &error);
        ASSERT_TRUE(db) << error.toStdString();
        createSchema(*db);
        QuestionnaireDraft draft;
        draft.name = u"满意度"_s;
        draft.questionCount = 3;
        draft.defaultOptions = 4;
        draft.prepareRows();
        ASSERT_TRUE(draft.save(*db, &wjid).ok);
    }
    const QString wj = QString::number(wjid);
    const CliResult imported =
        runCli({u"--data-dir"_s, dataDir, u"import-answers"_s, u"--questionnaire"_s, wj, linesFile});
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    EXPECT_EQ(imported.out, u"4"_s);

    const CliResult stats = runCli({u"--data-dir"_s, dataDir, u"answer-stats"_s, u"--questionnaire"_s, wj});
    ASSERT_EQ(stats.status, 0) << stats.err.toStdString();
    const QJsonObject statistics = QJsonDocument::fromJson(stats.out.toUtf8()).object();
    EXPECT_EQ(countsOf(statistics, 0), QJsonDocument::fromJson(R"({"A": 2, "B": 1, "D": 1})").object());
    const QJsonObject second = countsOf(statistics, 1);
    EXPECT_EQ(second.value(u"B"_s).toInt(), 2);
    EXPECT_EQ(second.value(u"D"_s).toInt(), 1);
    EXPECT_FALSE(second.contains(u"A"_s)) << "the double mark counts for no option";
    EXPECT_EQ(countsOf(statistics, 2), QJsonDocument::fromJson(R"({"C": 3})").object());
}

// The dialog with the real tool: the faint mark is listed with the cut-out of its box.
TEST(RecognitionEndToEnd, TheDialogShowsTheCutOutOfADoubtfulBox)
{
    QTemporaryDir dir;
    setRegistryFile(dir.filePath(u"settings.ini"_s)); // the dialog remembers its template
    ASSERT_TRUE(makeSheets(dir.path(), {u"0:0,1:1"_s, u"f0:2,1:3"_s}));
    TRecogniseForm dialog(nullptr, QStringLiteral(STENVO_CLI_PATH));
    QStringList messages;
    dialog.inform = [&messages](const QString &text) { messages << text; };
    dialog.chooseFolder = [&dir] { return dir.path(); };
    dialog.setTemplatePath(QDir(dir.path()).filePath(u"sheet.tpl"_s));
    for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
        if (button->text() == u"选择文件夹…")
            button->click();
    }
    ASSERT_EQ(dialog.pictures().size(), 2);
    JobWatch watch(*dialog.job());
    dialog.startButton()->click();
    ASSERT_TRUE(watch.waitForEnd(120000));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u' ').toStdString();
    QTableWidget *grid = dialog.reviewGrid();
    ASSERT_GE(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), u"scan2.jpg"_s);
    EXPECT_FALSE(grid->item(0, 4)->data(Qt::DecorationRole).value<QPixmap>().isNull());
    if (const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOTS"); !folder.isEmpty()) {
        dialog.show();
        dialog.grab().save(QDir(folder).filePath(u"recognise-dialog-real.png"_s));
    }
    grid->item(0, 2)->setText(u"C"_s);
    ASSERT_EQ(dialog.lines().size(), 2);
    EXPECT_TRUE(dialog.lines()[1].startsWith(u"C$D$"_s)) << dialog.lines()[1].toStdString();
    setRegistryFile(QString());
}
