/*
 * Tests the recognition pieces one at a time. The first group covers reading and replacing fields
 * of "$"-separated lines, grouping doubtful marks into review fields, and applying reviewer
 * changes. Others cover writing the lines file, parsing the tool's review JSON, and locating the
 * tool, listing pictures and building arguments. RecognitionJob is then run against
 * FakeRecognitionTool, whose picture names choose the tool's answer. Its batching, progress, error
 * paths and cancel are checked. One job object is reused across several starts in the error test,
 * so a job must be restartable after it ends.
 */
#include "faketool.h"
#include "recognition/recognitionjob.h"
#include "recognition/recognitiontool.h"
#include "recognition/reviewedlines.h"
#include "recognition/sheetreview.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "testfiles.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace quorvel;
using namespace quorvel::test;

namespace {


// Only the output number, value and output name are set; every other mark field keeps its default.
DoubtfulMark doubtful(int output, const QString &value, const QString &name = {})
{
    DoubtfulMark m;
    m.output = output;
    m.value = value;
    m.outputName = name;
    return m;
}

// Runs a job to its end and gives whether it went through.
bool runToEnd(RecognitionJob &job, const RecognitionJob::Request &request)
{
    // The watch is connected before start, so a finished signal is recorded even if it comes
    // early.
    JobWatch watch(job);
    if (!job.start(request))
        return false;
    // The && short-circuits, so first() is never called on an empty list after a time-out.
    return watch.waitForEnd() && watch.results.first();
}

} // namespace

TEST(ReviewedLines, FieldsOfALineAreReadAndReplaced)
{
    struct Case
    {
        QString line;
        int output;
        QString text;
        QString field;    // before the change
        QString replaced; // the line after it
    };
    // Outputs count from 1. Reading past the end gives an empty field. Writing past the end pads
    // the missing fields with "#": output 4 on "A$B" gives "A$B$#$D". On an empty line, output 1
    // is simply the text.
    const Case cases[] = {
        {u"A$B$C"_s, 2, u"D"_s, u"B"_s, u"A$D$C"_s}, {u"A$B$C"_s, 1, u"AB"_s, u"A"_s, u"AB$B$C"_s},
        {u"A$B$C"_s, 3, u"*"_s, u"C"_s, u"A$B$*"_s}, {u"A$B"_s, 4, u"D"_s, QString(), u"A$B$#$D"_s},
        {QString(), 1, u"A"_s, QString(), u"A"_s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(lineField(c.line, c.output), c.field) << c.line.toStdString();
        EXPECT_EQ(withLineField(c.line, c.output, c.text), c.replaced) << c.line.toStdString();
    }
    // A field text is refused if it is empty, contains "$" (it would split the field) or contains
    // a line break; "#" is accepted.
    for (const QString &bad : {QString(), u"A$B"_s, u"A\nB"_s})
        EXPECT_FALSE(isValidFieldText(bad)) << bad.toStdString();
    EXPECT_TRUE(isValidFieldText(u"#"_s));
}

TEST(ReviewedLines, DoubtfulMarksAreGroupedPerFieldAndChangesApplyToReadSheetsOnly)
{
    SheetReview first;
    first.ok = true;
    first.line = u"A$#$C$D"_s;
    first.doubtful = {doubtful(3, u"B"_s, u"第3题"_s), doubtful(2, u"A"_s), doubtful(3, u"C"_s, u"第3题"_s)};
    SheetReview unread;
    unread.ok = false;
    unread.message = u"没有找到表格边框"_s;
    unread.doubtful = {doubtful(1, u"A"_s)};
    SheetReview third;
    third.ok = true;
    third.line = u"B$B$B$B"_s;
    const QList<SheetReview> sheets{first, unread, third};

    // The unread sheet's doubtful mark yields no field, so only outputs 2 and 3 of the first sheet
    // remain. They come out by output number, although output 3 is listed first. Each field's read
    // value is taken from the line ("#" and "C"), and the two marks on output 3 share one field.
    const QList<ReviewField> fields = reviewFields(sheets);
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields[0].output, 2);
    EXPECT_EQ(fields[0].read, u"#"_s);
    EXPECT_EQ(fields[1].output, 3);
    EXPECT_EQ(fields[1].read, u"C"_s);
    EXPECT_EQ(fields[1].marks.size(), 2);

    // Keys are {sheet index, output}. Index 2 is the third sheet, and the unread sheet at index 1
    // gives no line, so only two lines come back.
    FieldChanges changes;
    changes.insert({0, 2}, u"A"_s);
    changes.insert({2, 4}, u"*"_s);
    changes.insert({0, 3}, u"B$C"_s); // a text that would split the field is never applied
    EXPECT_EQ(reviewedLines(sheets, changes), (QStringList{u"A$A$C$D"_s, u"B$B$B$*"_s}));
}

TEST(ReviewedLines, LinesFileHasOneUtf8LinePerSheet)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"识别结果.txt"_s);
    ASSERT_TRUE(writeLinesFile(path, {u"A$#"_s, u"甲$*"_s}).ok);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Every line, the last one too, ends with "\n", and the text is written as UTF-8.
    EXPECT_EQ(file.readAll(), QStringLiteral("A$#\n甲$*\n").toUtf8());
    EXPECT_FALSE(writeLinesFile(dir.filePath(u"no/such/folder/x.txt"_s), {u"A"_s}).ok);
}

TEST(SheetReviews, ReadsTheToolsReviewAndKeepsCutOutsInsideTheirFolder)
{
    QTemporaryDir dir;
    const QString review = writeTestFile(dir, u"review.json"_s, R"({"template":"t.tpl","sheets":[
        {"file":"/scans/1.jpg","ok":true,"line":"A$#","notes":["条码项未识别"],"doubtful":[
            {"output":2,"outputName":"第2题","item":1,"point":3,"side":"A","value":"C","marked":false,
             "inkRatio":0.21,"blankInkRatio":0.08,"confidence":0.35,"crop":"sheet1-o2-i1-a3.png"},
            {"output":2,"item":1,"point":4,"side":"A","value":"D","marked":false,"confidence":0.4,
             "crop":"../outside.png"}]},
        {"file":"/scans/2.jpg","ok":false,"reason":"frame","message":"没有找到表格边框"}]})");
    QList<SheetReview> sheets;
    QString error;
    // Crop names are joined to the given crops folder. The "../outside.png" crop would leave that
    // folder, so its path stays empty. The second mark has no outputName or ink ratios, yet
    // reading still succeeds.
    ASSERT_TRUE(readSheetReviews(review, dir.filePath(u"crops"_s), &sheets, &error)) << error.toStdString();
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_TRUE(sheets[0].ok);
    EXPECT_EQ(sheets[0].line, u"A$#"_s);
    EXPECT_EQ(sheets[0].notes, QStringList{u"条码项未识别"_s});
    ASSERT_EQ(sheets[0].doubtful.size(), 2);
    const DoubtfulMark &m = sheets[0].doubtful[0];
    EXPECT_EQ(m.output, 2);
    EXPECT_EQ(m.outputName, u"第2题"_s);
    EXPECT_EQ(m.point, 3);
    EXPECT_EQ(m.value, u"C"_s);
    EXPECT_DOUBLE_EQ(m.confidence, 0.35);
    EXPECT_EQ(m.cropPath, dir.filePath(u"crops/sheet1-o2-i1-a3.png"_s));
    EXPECT_TRUE(sheets[0].doubtful[1].cropPath.isEmpty());
    EXPECT_FALSE(sheets[1].ok);
    EXPECT_EQ(sheets[1].message, u"没有找到表格边框"_s);

    // Both text that isn't JSON and a "sheets" value that isn't an array make the read fail with a
    // message.
    for (const QByteArray &bad : {QByteArray("not json"), QByteArray(R"({"sheets":3})")}) {
        QList<SheetReview> none;
        EXPECT_FALSE(readSheetReviews(writeTestFile(dir, u"bad.json"_s, bad), {}, &none, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_FALSE(readSheetReviews(dir.filePath(u"missing.json"_s), {}, &sheets, &error));
}

TEST(RecognitionTool, FindsTheToolBesideTheProgramAndListsPicturesInNaturalOrder)
{
    QTemporaryDir dir;
    // With no tool in the folder, locate gives no path inside that folder.
    EXPECT_FALSE(RecognitionTool::locate(dir.path()).startsWith(dir.path()));
    FakeRecognitionTool fake;
    EXPECT_EQ(RecognitionTool::locate(QFileInfo(fake.path()).absolutePath()), fake.path());

    // Picture extensions are matched without regard to case (scan2.JPG is kept and notes.txt is
    // dropped). Numbers in names sort by value, so scan2 comes before scan10.
    for (const QString &name : {u"scan10.jpg"_s, u"scan2.JPG"_s, u"scan1.tif"_s, u"notes.txt"_s, u"b.pcx"_s})
        writeTestFile(dir, name, "x");
    QStringList names;
    for (const QString &path : RecognitionTool::picturesInFolder(dir.path()))
        names << QFileInfo(path).fileName();
    EXPECT_EQ(names, (QStringList{u"b.pcx"_s, u"scan1.tif"_s, u"scan2.JPG"_s, u"scan10.jpg"_s}));

    // Argument order: "recognise", the template, "--two-sided" when asked, the pictures, then the
    // "--out", "--review", "--crops" and "--jobs" pairs.
    EXPECT_EQ(
        RecognitionTool::arguments(u"t.tpl"_s, {u"a.jpg"_s, u"b.jpg"_s}, true, u"l.txt"_s, u"r.json"_s, u"c"_s, 2),
        (QStringList{u"recognise"_s, u"t.tpl"_s, u"--two-sided"_s, u"a.jpg"_s, u"b.jpg"_s, u"--out"_s, u"l.txt"_s,
                     u"--review"_s, u"r.json"_s, u"--crops"_s, u"c"_s, u"--jobs"_s, u"2"_s}));
}

TEST(RecognitionJob, ReadsInRunsKeepsTheOrderAndReportsProgress)
{
    FakeRecognitionTool fake;
    RecognitionJob job;
    // The 2 limits each run of the tool to two pictures, as the progress check below shows.
    RecognitionJob::Request request{fake.path(), fake.templatePath(), {}, false, 2, 0};
    for (const QString &name : {u"1.jpg"_s, u"doubt2.jpg"_s, u"bad3.jpg"_s, u"4.jpg"_s, u"5.jpg"_s})
        request.pictures << fake.picture(name);
    JobWatch watch(job);
    ASSERT_TRUE(job.start(request)) << job.errorString().toStdString();
    ASSERT_TRUE(watch.waitForEnd());
    ASSERT_TRUE(watch.results.first()) << job.errorString().toStdString();
    ASSERT_EQ(job.sheets().size(), 5);
    QStringList files;
    for (const SheetReview &sheet : job.sheets())
        files << QFileInfo(sheet.file).fileName();
    EXPECT_EQ(files, (QStringList{u"1.jpg"_s, u"doubt2.jpg"_s, u"bad3.jpg"_s, u"4.jpg"_s, u"5.jpg"_s}));
    // Five pictures in runs of two give runs of 2, 2 and 1 pictures, and progress is reported
    // after each run as a running total.
    EXPECT_EQ(watch.progress, (QList<std::pair<int, int>>{{2, 5}, {4, 5}, {5, 5}}))
        << "three runs of at most two sheets";
    // The fake exits with status 1 for bad3, yet the job still succeeds; only that sheet is marked
    // unread.
    EXPECT_FALSE(job.sheets()[2].ok);
    ASSERT_EQ(job.sheets()[1].doubtful.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(job.sheets()[1].doubtful[0].cropPath)) << "the cut-out stays while the job lives";
    // With no changes, the unread sheet is left out, so five sheets give four lines.
    EXPECT_EQ(reviewedLines(job.sheets(), {}), (QStringList{u"A$B$C"_s, u"A$#$C"_s, u"A$B$C"_s, u"A$B$C"_s}));
}

TEST(RecognitionJob, ToolErrorsMissingToolAndCancelStopTheJob)
{
    FakeRecognitionTool fake;
    RecognitionJob job;
    // The fake prints "unknown option" on stderr and exits with 2; the job's error carries that
    // text.
    RecognitionJob::Request request{fake.path(), fake.templatePath(), {fake.picture(u"usage.jpg"_s)}, false, 8, 0};
    EXPECT_FALSE(runToEnd(job, request));
    EXPECT_TRUE(job.errorString().contains(u"unknown option"_s)) << job.errorString().toStdString();

    // lost2 is missing from the review, so the sheet count no longer matches the pictures and the
    // job fails.
    request.pictures = {fake.picture(u"1.jpg"_s), fake.picture(u"lost2.jpg"_s)};
    EXPECT_FALSE(runToEnd(job, request)) << "a sheet missing from the review would shift the lines";
    EXPECT_TRUE(job.errorString().contains(u"不符"_s)) << job.errorString().toStdString();

    request.toolPath = fake.picture(u"no-such-tool"_s);
    request.pictures = {fake.picture(u"1.jpg"_s)};
    EXPECT_FALSE(runToEnd(job, request));
    EXPECT_TRUE(job.errorString().contains(u"stenvo-cli"_s));

    // These requests are refused by start itself, before any process runs: an empty tool path, a
    // two-sided reading of a single picture, and a missing template.
    request.toolPath.clear();
    EXPECT_FALSE(job.start(request));
    EXPECT_EQ(job.errorString(), RecognitionTool::missingMessage());
    request.toolPath = fake.path();
    request.twoSided = true; // one picture cannot make a pair
    EXPECT_FALSE(job.start(request));
    request.twoSided = false;
    request.templatePath = fake.picture(u"missing.tpl"_s);
    EXPECT_FALSE(job.start(request));

    request.templatePath = fake.templatePath();
    // The slow picture makes the tool sleep for ten seconds. Ending within the 5000 ms wait shows
    // that cancel stops the run, and the job reports false.
    request.pictures = {fake.picture(u"slow.jpg"_s)};
    JobWatch watch(job);
    ASSERT_TRUE(job.start(request));
    EXPECT_TRUE(job.isRunning());
    job.cancel();
    ASSERT_TRUE(watch.waitForEnd(5000));
    EXPECT_FALSE(watch.results.first());
    EXPECT_TRUE(job.wasCancelled());
    EXPECT_FALSE(job.isRunning());
}
