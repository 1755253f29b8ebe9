// The cases that once gave wrong results or lost ballots, tried end to end through quorvel-cli
// (add-event, import-ballots, stats, export-ballots) on a database holding such forms.
#include "clidatabase.h"
#include "database/schema/schemacreator.h"
#include "statisticsfixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

// Every test gets its own fixture object, so each builds a fresh CliDatabase from the engine
// parameter during member initialisation. GetParam is already usable at that point.
class TriedCasesTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    CliDatabase base{GetParam()};

    Database &db() { return base.db(); }
    CliResult run(const QStringList &arguments) { return base.run(arguments); }
    // Files go into the CliDatabase folder. Reusing a name such as "b.txt" or "ok.txt" within one
    // test overwrites the earlier file.
    QString file(const QString &name, const QByteArray &bytes) { return base.write(name, bytes); }

    // A form of one indicator scored 10, 6, 3, 0 for A … D, two rater categories of the given
    // weights; returns its id.
    int form(const QString &name, double weight1, double weight2, int khmethod = 1, int btype = 4)
    {
        FormPlan plan;
        plan.categoryWeights = {weight1, weight2};
        plan.indicators = {IndicatorPlan{1, {10, 6, 3, 0}}};
        plan.btype = btype;
        const int id = addPlannedForm(db(), name, plan);
        // khmethod is set by a direct update once the form exists. The default 1 serves the
        // weighted-score tests, and the survey test passes 12 together with btype 2.
        db().execute(u"update tb_cpb set khmethod=? where id=?"_s, {khmethod, id});
        return id;
    }

    // add-event on the form with the names file's bytes; returns the event id.
    int addEvent(int formId, const QString &kind, const QByteArray &names)
    {
        const CliResult r = run({u"add-event"_s, u"--form"_s, QString::number(formId), u"--kind"_s, kind, u"--name"_s,
                                 u"测评"_s, u"--evaluatees"_s, file(u"names.txt"_s, names)});
        // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions
        // returning void. On failure the id read below is whatever toInt makes of the output, 0
        // for non-numeric text.
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        return r.out.toInt();
    }

    QString sheet(int eventId, int index = 0) { return QString::number(sheetsOf(db(), eventId).at(size_t(index))); }

    // ASSERT here only ends this helper, not the calling test. A failed import or stats run is
    // still reported, but the test goes on to read scores.
    void importAndRun(int eventId, const QString &sheetId, const QString &path, const QString &category)
    {
        CliResult r = run({u"import-ballots"_s, u"--sheet"_s, sheetId, path, u"--category"_s, category});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        r = run({u"stats"_s, u"--event"_s, QString::number(eventId)});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
    }

    // The tests read tbr 0, 2 and 5. In the two-category tests, 2 holds category 2's own score and
    // 5 the combined one.
    double score(int eventId, int ord, int tbr, const QString &column = u"f1"_s)
    {
        return resultValue(db(), eventId, ord, tbr, column).toDouble();
    }

};

TEST_P(TriedCasesTest, WeightsOfSixAndFourTenthsGiveTheWeightedScore)
{
    // Category 1 all "A" (10), category 2 all "B" (6): 0.6 × 10 + 0.4 × 6 = 8.4.
    const int eventId = addEvent(form(u"权重表"_s, 0.6, 0.4), u"干部测评"_s, "甲\n");
    // With --category from-file the leading digit of each line picks the rater category, so two
    // ballots land in each category.
    importAndRun(eventId, sheet(eventId), file(u"b.txt"_s, "1A\n1A\n2B\n2B\n"), u"from-file"_s);
    EXPECT_DOUBLE_EQ(score(eventId, 1, 5), 8.4);
    // The weighted result is checked in both f1 and f0.
    EXPECT_DOUBLE_EQ(score(eventId, 1, 5, u"f0"_s), 8.4);
}

TEST_P(TriedCasesTest, ACategoryThatChoseAZeroPointGradeCounts)
{
    // Weights 1 and 1, category 1 all "A" (10), category 2 all "D" (0): (10 + 0) / 2.
    const int eventId = addEvent(form(u"零分表"_s, 1, 1), u"干部测评"_s, "甲\n");
    // Category 2's mean is 0. If it were treated as "no score" instead of counted, tbr 5 would
    // come out as 10 rather than (10 + 0) / 2 = 5.
    importAndRun(eventId, sheet(eventId), file(u"b.txt"_s, "1A\n2D\n2D\n"), u"from-file"_s);
    EXPECT_DOUBLE_EQ(score(eventId, 1, 2), 0);
    EXPECT_DOUBLE_EQ(score(eventId, 1, 5), 5);
}

TEST_P(TriedCasesTest, ANamesFileStartingWithABlankLineKeepsEveryVoteWithItsPerson)
{
    const int eventId = addEvent(form(u"名单表"_s, 1, 1), u"干部测评"_s, "\n甲\n乙\n");
    // Names are stored framed and separated by \r. The leading blank line survives as an empty
    // first name, so the list keeps three people: "\n甲\n乙\n" becomes "\r甲\r乙\r".
    EXPECT_EQ(db().scalar(u"select xms from tb_cpby where cpid=?"_s, {eventId}).toString(), u"\r甲\r乙\r"_s);
    // One indicator a person: the blank-named one gets A, 甲 B, 乙 C.
    importAndRun(eventId, sheet(eventId), file(u"b.txt"_s, "ABC\nABC\n"), u"1"_s);
    const struct
    {
        int ord;
        QString name;
        double f1;
    } expected[] = {{1, QString(), 10}, {2, u"甲"_s, 6}, {3, u"乙"_s, 3}};
    for (const auto &e : expected) {
        // The blank-named evaluatee reads back as an empty string in t1, not as a shifted
        // neighbour's name.
        EXPECT_EQ(resultValue(db(), eventId, e.ord, 0, u"t1"_s).toString(), e.name) << e.ord;
        EXPECT_DOUBLE_EQ(score(eventId, e.ord, 0), e.f1) << e.ord;
    }
}

TEST_P(TriedCasesTest, AHandOverFileNamedTxtReadsBackIntoTheSameBallots)
{
    const int formId = form(u"交接表"_s, 1, 1);
    const int from = addEvent(formId, u"干部测评"_s, "甲\n乙\n");
    // Five ballots, the last holding only its category digit. "*" stands in a grade position and,
    // like the blank, adds nothing to 甲's average.
    importAndRun(from, sheet(from), file(u"b.txt"_s, "1AB\n1AC\n2BD\n2*A\n1\n"), u"from-file"_s);
    // The mixed-case ".Txt" extension must still be written and read as a plain ballot file.
    const QString handover = QDir(base.folder()).filePath(u"handover.Txt"_s);
    CliResult r = run({u"export-ballots"_s, u"--sheet"_s, sheet(from), handover});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, u"Wrote 5 ballots of sheet %1 to %2"_s.arg(sheet(from), handover));

    const int to = addEvent(formId, u"干部测评"_s, "甲\n乙\n");
    r = run({u"import-ballots"_s, u"--sheet"_s, sheet(to), handover, u"--category"_s, u"from-file"_s});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // All five ballots come back, the blank one included, as numbers 1-5 with nothing skipped.
    EXPECT_EQ(r.out, u"Stored 5 ballots in sheet %1 as numbers 1-5 (0 lines skipped)"_s.arg(sheet(to)));
    ASSERT_EQ(run({u"stats"_s, u"--event"_s, QString::number(to)}).status, 0);
    // 甲: A, A, B, no mark, blank → (10 + 10 + 6) / 3; 乙: B, C, D, A → (6 + 3 + 0 + 10) / 4.
    for (const int eventId : {from, to}) {
        // Both events must agree; the stored value is rounded to two places, so 26 / 3 gives 8.67.
        EXPECT_DOUBLE_EQ(score(eventId, 1, 0), 8.67);
        EXPECT_DOUBLE_EQ(score(eventId, 2, 0), 4.75);
    }
}

TEST_P(TriedCasesTest, ThreeTeamsOfASurveyGetASheetEach)
{
    // Three team names on a survey form (khmethod 12, btype 2) must give three sheets.
    const int eventId = addEvent(form(u"民意表"_s, 1, 1, 12, 2), u"领导班子民意调查"_s, "一班\n二班\n三班\n");
    ASSERT_EQ(sheetsOf(db(), eventId).size(), 3u);
    EXPECT_EQ(db().scalar(u"select max(mNum) from tb_cpby where cpid=?"_s, {eventId}).toInt(), 1);
    // Ballots go only into the second sheet, so team 2 gets (10 + 6) / 2 = 8 and ActiveP matches
    // its two ballots.
    importAndRun(eventId, sheet(eventId, 1), file(u"b.txt"_s, "A\nB\n"), u"1"_s);
    EXPECT_DOUBLE_EQ(score(eventId, 2, 0), 8);
    EXPECT_DOUBLE_EQ(score(eventId, 2, 0, u"ActiveP"_s), 2);
    // Teams 1 and 3 stay at 0, showing the ballots did not spill into other sheets.
    EXPECT_DOUBLE_EQ(score(eventId, 1, 0, u"ActiveP"_s), 0);
    EXPECT_DOUBLE_EQ(score(eventId, 3, 0, u"I1_1"_s), 0);
}

TEST_P(TriedCasesTest, ImportsThatWouldStoreRubbishOrNothingAreRefused)
{
    const int eventId = addEvent(form(u"拒绝表"_s, 1, 1), u"干部测评"_s, "甲\n");
    const QString sheetId = sheet(eventId);
    // Extra options such as --max-rows are appended after the fixed import arguments.
    const auto import = [&](const QString &path, const QStringList &more = {}) {
        return run(QStringList{u"import-ballots"_s, u"--sheet"_s, sheetId, path, u"--category"_s, u"1"_s} + more);
    };
    // A file of only CRLF blank lines holds no ballot and is refused with status 1, naming the
    // file.
    CliResult r = import(file(u"empty.txt"_s, "\r\n\r\n"));
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(u"文件中没有可读入的选票：empty.txt"_s)) << r.err.toStdString();
    // The explicit length 5 keeps the bytes after the embedded \x00, which the C-string
    // constructor would cut off.
    r = import(file(u"binary.txt"_s, QByteArray("\x01\x02\x00\xff\xfe", 5)));
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(u"binary.txt"_s)) << r.err.toStdString();
    // A --max-rows of 0 ends with status 2, apart from the status-1 refusals of unreadable
    // content.
    EXPECT_EQ(import(file(u"ok.txt"_s, "A\n"), {u"--max-rows"_s, u"0"_s}).status, 2);

    // A sheet whose form is gone takes no ballots.
    db().execute(u"delete from tb_cpb where id=(select cpbId from tb_cp where id=?)"_s, {eventId});
    r = import(file(u"ok.txt"_s, "A\n"));
    EXPECT_EQ(r.status, 1);
    // The refused import left no ballot rows behind for the event.
    EXPECT_EQ(rowsOfEvent(db(), u"tb_CPInput"_s, eventId), 0);

    // add-evaluatees says how many ballots its save discarded.
    const int other = addEvent(form(u"追加表"_s, 1, 1), u"干部测评"_s, "甲\n");
    importAndRun(other, sheet(other), file(u"b.txt"_s, "A\nB\n"), u"1"_s);
    r = run(
        {u"add-evaluatees"_s, u"--event"_s, QString::number(other), u"--evaluatees"_s, file(u"more.txt"_s, "乙\n")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Adding a second person to an event that already holds two ballots reports that both were
    // discarded and that the event now has 2 evaluatees.
    EXPECT_EQ(r.out, u"Added 1 evaluatees to event %1 (2 in all); 2 ballots discarded."_s.arg(other));
}

// The suite runs once per available engine; engineName adds the suffix Sqlite or Postgres to each
// test name.
INSTANTIATE_TEST_SUITE_P(Engines, TriedCasesTest, ::testing::ValuesIn(availableEngines()), engineName);
