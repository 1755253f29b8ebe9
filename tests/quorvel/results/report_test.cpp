/*
 * Checks the PDF evaluation report and the command-line report and export commands against a
 * fixture event stored in each available database engine. Each test writes its output into a
 * temporary directory. It then reads the output back: the PDF through the poppler tools pdfinfo
 * and pdftotext run as child processes, and the spreadsheets through SpreadsheetReader. Page
 * checks count from the end of the document, because the evaluatee pages come last and the number
 * of summary pages before them depends on table length.
 */
#include "clirun.h"
#include "core/office/spreadsheetreader.h"
#include "core/progress.h"
#include "resultfixture.h"
#include "results/report/evaluationreport.h"
#include "results/resultgrids.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

// Output of a poppler tool (pdftotext, pdfinfo) run on a file.
QString popplerOutput(const QString &tool, const QStringList &arguments)
{
    // Returns an empty string when the tool cannot start, runs longer than 60 s or exits non-zero,
    // so callers cannot tell a missing tool from an unreadable file.
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Returns -1 when pdfinfo gives nothing or prints no "Pages:" line, which the tests use to detect
// that poppler is not installed.
int pdfPageCount(const QString &path)
{
    const QRegularExpressionMatch match =
        QRegularExpression(u"Pages:\\s+(\\d+)"_s).match(popplerOutput(u"pdfinfo"_s, {path}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString pageText(const QString &path, int page)
{
    const QString number = QString::number(page);
    // Passing the same number to -f and -l limits the text to that one page, -layout keeps columns
    // on their lines, and "-" sends the text to standard output.
    return popplerOutput(u"pdftotext"_s, {u"-f"_s, number, u"-l"_s, number, u"-layout"_s, path, u"-"_s});
}

} // namespace

class ReportTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    // Built from GetParam() at member initialisation, so every instantiation gets its own event in
    // the engine under test.
    ResultEvent event{GetParam()};
    QTemporaryDir dir;

    void SetUp() override
    {
        // Every evaluatee gets the same counts under tbr 0, 1, 2 and 5, and f0 falls by 0.1 per
        // ord: 8.3, 8.2, 8.1.
        for (int ord = 1; ord <= 3; ++ord) {
            // These are the tbr kinds RaterChoice maps: 5 is the weighted total, 0 the plain
            // total, 1 and 2 the two rater categories.
            for (const int tbr : {0, 1, 2, 5})
                event.setCps(ord, tbr,
                             {{u"I1_1"_s, 10 + ord},
                              {u"I1_2"_s, 3},
                              {u"f1"_s, 9.5 - ord * 0.25},
                              {u"I2_1"_s, 12},
                              {u"f2"_s, 9.2},
                              {u"I3_3"_s, 4},
                              {u"f3"_s, 6},
                              {u"f0"_s, 8.4 - ord * 0.1},
                              {u"ActiveP"_s, 30}});
        }
    }
};

TEST_P(ReportTest, ReportHoldsTheEventAndOnePagePerEvaluatee)
{
    const QString path = dir.filePath(u"报告.pdf"_s);
    NullProgress progress;
    const ReportResult result = writeEvaluationReport(event.db(), event.eventId(), path, progress);
    ASSERT_TRUE(result.outcome.ok) << result.outcome.message.toStdString();

    const int pages = pdfPageCount(path);
    ASSERT_GT(pages, 0) << "pdfinfo (poppler-utils) is needed to read the report";
    EXPECT_EQ(pages, result.pages);
    const QString all = popplerOutput(u"pdftotext"_s, {path, u"-"_s});
    EXPECT_TRUE(all.contains(u"2010年度干部考核"_s));
    EXPECT_TRUE(all.contains(u"干部测评综合得分图"_s));
    EXPECT_TRUE(all.contains(u"得票汇总（全部填表人合计(加权)）"_s));
    // The last three pages are the evaluatees', in list order, each with its table and chart.
    const QStringList names{u"甲"_s, u"乙"_s, u"丙"_s};
    // With pages = 6 the loop reads pages 4, 5 and 6, matching names 甲, 乙, 丙 in list order.
    for (int i = 0; i < 3; ++i) {
        const QString text = pageText(path, pages - 2 + i);
        EXPECT_TRUE(text.contains(names.at(i) + u"同志民主测评线性分析图"_s)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"加权平均分"_s));
    }
    // The single-person rows the report needed were built.
    EXPECT_EQ(rowsOfEvent(event.db(), u"tb_CPS1"_s, event.eventId()), 9);
}

TEST_P(ReportTest, ReportPrintsEachOverallScoreInTheSummaryAndOnThePersonsPage)
{
    // Only evaluatee 1 is changed, so the first evaluatee page shows four distinct scores while
    // the last keeps SetUp's 8.1 under both totals.
    event.setCps(1, 5, {{u"f0"_s, 8.35}});
    event.setCps(1, 0, {{u"f0"_s, 8.12}});
    event.setCps(1, 1, {{u"f0"_s, 9}});
    event.setCps(1, 2, {{u"f0"_s, 0}});
    const QString path = dir.filePath(u"总分.pdf"_s);
    NullProgress progress;
    const ReportResult result = writeEvaluationReport(event.db(), event.eventId(), path, progress);
    ASSERT_TRUE(result.outcome.ok) << result.outcome.message.toStdString();
    const int pages = pdfPageCount(path);
    ASSERT_GT(pages, 3);

    const QString first = pageText(path, pages - 2);
    // Scores print without trailing zeros, so 9 stays "9" and the unset category prints "0".
    EXPECT_TRUE(first.contains(u"总分：全部填表人合计(加权) 8.35；全部填表人合计 8.12；领导 9；群众 0"_s))
        << first.toStdString();
    EXPECT_TRUE(pageText(path, pages).contains(u"总分：全部填表人合计(加权) 8.1；全部填表人合计 8.1"_s));

    // The score summaries carry the column "总分" with each evaluatee's overall score.
    QString summaries;
    // Reads pages 1 through pages − 4, which keeps the three evaluatee pages, and the page just
    // before them, out of the search.
    for (int page = 1; page < pages - 3; ++page)
        summaries += pageText(path, page);
    EXPECT_TRUE(summaries.contains(u"总分"_s));
    EXPECT_TRUE(summaries.contains(u"8.35"_s));
    EXPECT_TRUE(summaries.contains(u"8.12"_s));
}

TEST(ReportName, TheProposedNameSaysEachWordOnce)
{
    // A name that already ends in "测评" gets only "报告.pdf", any other name gets "测评报告.pdf",
    // surrounding spaces are trimmed, and an empty name leaves just the suffix.
    EXPECT_EQ(proposedReportName(u"2010年度民主测评"_s), u"2010年度民主测评报告.pdf"_s);
    EXPECT_EQ(proposedReportName(u"2010年度干部考核"_s), u"2010年度干部考核测评报告.pdf"_s);
    EXPECT_EQ(proposedReportName(u" 班子测评 "_s), u"班子测评报告.pdf"_s);
    EXPECT_EQ(proposedReportName(QString()), u"测评报告.pdf"_s);
}

TEST_P(ReportTest, LongTablesBreakAcrossPagesWithTheirHeader)
{
    // A separate event with sixty numbered evaluatees, which needs no values set, because the vote
    // summary prints every row.
    ResultEvent many(GetParam(), numberedNames(60, u"干部"_s));
    const QString path = dir.filePath(u"many.pdf"_s);
    NullProgress progress;
    const ReportResult result = writeEvaluationReport(many.db(), many.eventId(), path, progress);
    ASSERT_TRUE(result.outcome.ok);
    EXPECT_EQ(pdfPageCount(path), result.pages);
    // Sixty rows do not fit one landscape page: the vote summary goes on with its header repeated.
    const QString second = pageText(path, 2);
    EXPECT_TRUE(second.contains(u"收回票数"_s)) << second.toStdString();
    EXPECT_TRUE(second.contains(u"干部"_s));
}

TEST_P(ReportTest, UnknownEventIsRefusedAndNothingWritten)
{
    const QString path = dir.filePath(u"none.pdf"_s);
    NullProgress progress;
    // Adding 100 to a fresh event's id gives an id with no event behind it.
    const ReportResult result = writeEvaluationReport(event.db(), event.eventId() + 100, path, progress);
    EXPECT_FALSE(result.outcome.ok);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_P(ReportTest, CommandLineWritesTheReportAndTheExports)
{
    QStringList database;
    // SQLite is reached by copying the scratch database into the data/DB/cvkh.db layout that
    // --data-dir expects, while PostgreSQL is reached through a libpq-style connection string.
    if (GetParam() == DbEngine::Sqlite) {
        QDir(dir.path()).mkpath(u"data/DB"_s);
        ASSERT_TRUE(QFile::copy(event.scratch().settings().filePath, dir.filePath(u"data/DB/cvkh.db"_s)));
        database = {u"--data-dir"_s, dir.filePath(u"data"_s)};
    } else {
        const ConnectionSettings &s = event.scratch().settings();
        database = {u"--pg"_s,
                    u"host=%1 port=%2 dbname=%3 user=%4"_s.arg(s.host).arg(s.port).arg(s.databaseName, s.user)};
    }
    const QString id = QString::number(event.eventId());

    const QString pdf = dir.filePath(u"cli.pdf"_s);
    // The CLI arguments are the database options first, then the subcommand, its options and the
    // output path last.
    CliResult report = runCli(database + QStringList{u"report"_s, u"--event"_s, id, pdf});
    EXPECT_EQ(report.status, 0) << report.err.toStdString();
    EXPECT_TRUE(popplerOutput(u"pdftotext"_s, {pdf, u"-"_s}).contains(u"2010年度干部考核"_s));

    const QString xlsx = dir.filePath(u"votes.xlsx"_s);
    CliResult votes = runCli(
        database
        + QStringList{u"export-results"_s, u"--event"_s, id, u"--page"_s, u"votes"_s, u"--category"_s, u"5"_s, xlsx});
    ASSERT_EQ(votes.status, 0) << votes.err.toStdString();
    const ResultGrid expected = buildVoteSummary(event.db(), event.context(), 5);
    SpreadsheetReader reader;
    ASSERT_TRUE(reader.open(xlsx));
    // The export adds two header rows above the grid's data rows.
    EXPECT_EQ(reader.rowCount(), expected.rowCount() + 2);
    // SpreadsheetReader cells are 1-based, so row 3, column 2 is the name cell of the first data
    // row, and column 5 matches grid column 4.
    EXPECT_EQ(reader.cellText(3, 2), u"甲"_s);
    EXPECT_EQ(reader.cellText(3, 5), expected.cell(0, 4));

    const QString person = dir.filePath(u"person.xlsx"_s);
    CliResult percent = runCli(database
                               + QStringList{u"export-results"_s, u"--event"_s, id, u"--page"_s, u"person"_s,
                                             u"--person"_s, QString::number(event.dxidOf(1)), u"--percent"_s, person});
    ASSERT_EQ(percent.status, 0) << percent.err.toStdString();
    ASSERT_TRUE(reader.open(person));
    EXPECT_EQ(reader.cellText(2, 5), u"得票%"_s);
    EXPECT_EQ(reader.cellText(3, 5), u"A"_s);
    // Under SetUp's tbr-0 row, evaluatee 1 has I1_1 = 11 and I1_2 = 3, so 11 / 14 = 78.57, which
    // rounds to 79.
    EXPECT_EQ(reader.cellText(4, 5), u"79"_s); // 11 of 14 marked ballots

    const QString indicator = dir.filePath(u"indicator.xlsx"_s);
    EXPECT_EQ(runCli(database
                     + QStringList{u"export-results"_s, u"--event"_s, id, u"--page"_s, u"indicator"_s, u"--indicator"_s,
                                   u"2"_s, indicator})
                  .status,
              0);
    ASSERT_TRUE(reader.open(indicator));
    // --indicator 2 picks the second fixture indicator, whose name appears in the first header
    // row.
    EXPECT_EQ(reader.cellText(1, 6), u"能"_s);

    // Usage errors and work that fails.
    EXPECT_EQ(
        runCli(database + QStringList{u"export-results"_s, u"--event"_s, id, u"--page"_s, u"charts"_s, xlsx}).status,
        2);
    // Exit status 2 marks a usage error: the charts page cannot be exported, and the indicator
    // page needs --indicator.
    EXPECT_EQ(
        runCli(database + QStringList{u"export-results"_s, u"--event"_s, id, u"--page"_s, u"indicator"_s, xlsx}).status,
        2);
    const QString missing = dir.filePath(u"missing.xlsx"_s);
    // Event 9999 does not exist, so the work fails with status 1 and no file may be left behind.
    CliResult noEvent =
        runCli(database + QStringList{u"export-results"_s, u"--event"_s, u"9999"_s, u"--page"_s, u"votes"_s, missing});
    EXPECT_EQ(noEvent.status, 1);
    EXPECT_FALSE(QFile::exists(missing));
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportTest, ::testing::ValuesIn(availableEngines()), engineName);
