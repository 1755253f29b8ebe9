/*
 * Runs the quorvel-cli verify, log and export-results commands through CliDatabase against each
 * engine, after SetUp counts an event with four ballots. The tests check plain and --json output
 * and the exit codes they expect: 0 for a pass, 1 for differences, stale results or a broken log,
 * 2 for bad arguments and 3 for an unknown event. They also check the stale warning that export
 * writes to stderr and the one-line-per-entry log output.
 */
#include "clidatabase.h"
#include "core/progress.h"
#include "statistics/statisticsrun.h"
#include "statisticsfixture.h"
#include "ballots/ballotstore.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

// quorvel-cli verify and log on a data folder's "DB/cvkh.db", or on a scratch server database.
class ChangeLogCommandsTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    void SetUp() override
    {
        // One indicator scoring 10, 8, 6, 4; A, A, B and an unmarked ballot give 28 / 3 = 9.33.
        addPlannedForm(db(), u"干部表"_s, FormPlan{});
        // One evaluatee; the last argument is passed through as it stands.
        eventId = addPlannedEvent(db(), u"干部表"_s, {u"张三"_s}, 10);
        // The unmarked ballot still counts among the four verified ballots, though the score
        // divides by three.
        addBallots(db(), eventId, 0, {{1, u"A"_s}, {1, u"A"_s}, {1, u"B"_s}, {1, u"#"_s}});
        NullProgress progress;
        ASSERT_TRUE(runStatistics(db(), eventId, progress).outcome.ok);
    }

    Database &db() { return base.db(); }
    CliResult run(const QStringList &arguments) { return base.run(arguments); }

    QString event() const { return QString::number(eventId); }
    // The highest seq is the newest entry, whose hash is the chain's head.
    qint64 lastEntry() { return db().scalar(u"select max(seq) from tb_changelog"_s).toLongLong(); }

    CliDatabase base{GetParam()};
    int eventId = 0;
};

TEST_P(ChangeLogCommandsTest, VerifyPassesAndNamesTheHead)
{
    // The head is read before verify runs, so the expected line can quote it exactly.
    const QString head = db().scalar(u"select hash from tb_changelog where seq=?"_s, {lastEntry()}).toString();
    const CliResult r = run({u"verify"_s, u"--event"_s, event()});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // Four ballots, including the unmarked one, and six stored result rows.
    EXPECT_EQ(r.out, u"verified: 4 ballots, 6 result rows, log intact (head %1)"_s.arg(head));

    const CliResult json = run({u"verify"_s, u"--event"_s, event(), u"--json"_s});
    EXPECT_EQ(json.status, 0);
    const QJsonObject o = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_EQ(o.value(u"event"_s).toInt(), eventId);
    EXPECT_EQ(o.value(u"ballots"_s).toInt(), 4);
    EXPECT_EQ(o.value(u"rows"_s).toInt(), 6);
    EXPECT_FALSE(o.value(u"stale"_s).toBool());
    EXPECT_TRUE(o.value(u"logIntact"_s).toBool());
    EXPECT_EQ(o.value(u"head"_s).toString(), head);
    EXPECT_TRUE(o.value(u"differences"_s).toArray().isEmpty());
    EXPECT_TRUE(o.value(u"brokenLinks"_s).toArray().isEmpty());
}

TEST_P(ChangeLogCommandsTest, VerifyNamesAResultChangedByHand)
{
    // The dxid is read so the expected difference line can name it.
    const int dxid = db().scalar(u"select id from tb_cpdx where cpid=?"_s, {eventId}).toInt();
    // A stored 9.50 against the recounted 28 / 3 = 9.33 makes verify exit with 1 and name the
    // evaluatee, dxid, tbr, column and both values to two decimals.
    db().execute(u"update tb_CPS set f1=9.5 where CPID=? and tbr=0"_s, {eventId});
    const CliResult r = run({u"verify"_s, u"--event"_s, event()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.contains(u"张三 (dxid %1), tbr 0, f1: stored 9.50, recounted 9.33"_s.arg(dxid)))
        << r.out.toStdString();
    const QJsonObject o =
        QJsonDocument::fromJson(run({u"verify"_s, u"--event"_s, event(), u"--json"_s}).out.toUtf8()).object();
    const QJsonArray differences = o.value(u"differences"_s).toArray();
    ASSERT_EQ(differences.size(), 1);
    const QJsonObject d = differences.at(0).toObject();
    EXPECT_EQ(d.value(u"dxid"_s).toInt(), dxid);
    EXPECT_EQ(d.value(u"name"_s).toString(), u"张三"_s);
    EXPECT_EQ(d.value(u"tbr"_s).toInt(), 0);
    EXPECT_EQ(d.value(u"column"_s).toString(), u"f1"_s);
    EXPECT_EQ(d.value(u"stored"_s).toString(), u"9.50"_s);
    EXPECT_EQ(d.value(u"recounted"_s).toString(), u"9.33"_s);
}

// A log row changed, deleted or inserted by hand makes verify fail naming the entry.
TEST_P(ChangeLogCommandsTest, VerifyNamesTheBrokenLinkOfATamperedLog)
{
    const qint64 last = lastEntry();
    ASSERT_GE(last, 2);
    // Editing the entry before the last one is reported at that entry itself.
    db().execute(u"update tb_changelog set description='x' where seq=?"_s, {last - 1});
    CliResult r = run({u"verify"_s, u"--event"_s, event()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.contains(u"log entry %1: broken link"_s.arg(last - 1))) << r.out.toStdString();

    // Deleting that already edited row leaves only one break, now reported at the row that follows
    // the gap.
    db().execute(u"delete from tb_changelog where seq=?"_s, {last - 1});
    r = run({u"verify"_s, u"--event"_s, event(), u"--json"_s});
    EXPECT_EQ(r.status, 1);
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_FALSE(o.value(u"logIntact"_s).toBool());
    // JSON numbers are doubles, so the expected array is built from a double.
    EXPECT_EQ(o.value(u"brokenLinks"_s).toArray(), QJsonArray{double(last)});
}

TEST_P(ChangeLogCommandsTest, VerifyExitCodes)
{
    // 4711 names no event, so the exit code is 3. A missing, non-numeric or extra argument gives
    // 2.
    EXPECT_EQ(run({u"verify"_s, u"--event"_s, u"4711"_s}).status, 3);
    EXPECT_EQ(run({u"verify"_s}).status, 2);
    EXPECT_EQ(run({u"verify"_s, u"--event"_s, u"x"_s}).status, 2);
    EXPECT_EQ(run({u"verify"_s, u"--event"_s, event(), u"--extra"_s}).status, 2);
}

TEST_P(ChangeLogCommandsTest, BallotsChangedAfterTheRunAreReportedStale)
{
    const int sheet = sheetsOf(db(), eventId).at(0);
    BallotStore store(db(), eventId, sheet);
    const quorvel::Ballot first = *store.load(1);
    // Turning ballot 1 from A into C after the run is a logged change, so the stored results are
    // both stale and different from a recount.
    ASSERT_TRUE(store.save(1, first.id, u"C"_s, 1, BallotStore::SaveMode::Explicit).written);

    const CliResult verify = run({u"verify"_s, u"--event"_s, event(), u"--json"_s});
    EXPECT_EQ(verify.status, 1);
    const QJsonObject o = QJsonDocument::fromJson(verify.out.toUtf8()).object();
    EXPECT_TRUE(o.value(u"stale"_s).toBool());
    EXPECT_FALSE(o.value(u"differences"_s).toArray().isEmpty());
    EXPECT_TRUE(run({u"verify"_s, u"--event"_s, event()}).out.contains(u"stale"_s));

    const QString out = QDir(base.folder()).filePath(u"votes.xlsx"_s);
    const CliResult exported = run({u"export-results"_s, u"--event"_s, event(), u"--page"_s, u"votes"_s, out});
    // Export still succeeds while results are stale, but writes the stale notice to stderr.
    EXPECT_EQ(exported.status, 0) << exported.err.toStdString();
    EXPECT_EQ(exported.err, u"统计后选票或测评对象已有改动，请重新统计。"_s);

    NullProgress progress;
    // After a fresh run, export writes no warning and verify passes again.
    ASSERT_TRUE(runStatistics(db(), eventId, progress).outcome.ok);
    EXPECT_EQ(run({u"export-results"_s, u"--event"_s, event(), u"--page"_s, u"votes"_s, out}).err, QString());
    EXPECT_EQ(run({u"verify"_s, u"--event"_s, event()}).status, 0);
}

TEST_P(ChangeLogCommandsTest, LogAsJsonHasTheEntriesKeys)
{
    const CliResult r = run({u"log"_s, u"--json"_s});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QJsonArray entries = QJsonDocument::fromJson(r.out.toUtf8()).array();
    ASSERT_GE(entries.size(), 2);
    const QJsonObject last = entries.last().toObject();
    // Exactly ten keys, so any key added to or dropped from an entry fails here.
    EXPECT_EQ(last.keys().size(), 10);
    for (const QString &key : {u"id"_s, u"time"_s, u"user"_s, u"computer"_s, u"event"_s, u"kind"_s, u"description"_s,
                               u"before"_s, u"after"_s, u"hash"_s})
        EXPECT_TRUE(last.contains(key)) << key.toStdString();
    // The statistics run was the last thing SetUp did, so it is the newest entry.
    EXPECT_EQ(last.value(u"kind"_s).toString(), u"statistics-run"_s);
    EXPECT_EQ(last.value(u"event"_s).toInt(), eventId);
    // A trailing Z marks the time as UTC.
    EXPECT_TRUE(last.value(u"time"_s).toString().endsWith(u'Z'));
    EXPECT_EQ(last.value(u"hash"_s).toString().size(), 64);
}

TEST_P(ChangeLogCommandsTest, LogPrintsOneLineAnEntry)
{
    const CliResult r = run({u"log"_s, u"--event"_s, event()});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // Exactly two parts after splitting means the output has no trailing newline, which would add
    // an empty third part.
    const QStringList lines = r.out.split(u'\n');
    ASSERT_EQ(lines.size(), 2); // the event's creation and its statistics run
    // Fields are tab-separated; the first line is the event's creation.
    EXPECT_TRUE(lines[0].contains(u"\t新建测评\t"_s)) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(u"年度考核 (event %1)"_s.arg(eventId))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(u"得票/得分统计"_s)) << lines[1].toStdString();
    // Month 13 is not a date, so the exit code is 2; a start date far in the future matches
    // nothing and prints nothing.
    EXPECT_EQ(run({u"log"_s, u"--since"_s, u"2026-13-01"_s}).status, 2);
    EXPECT_EQ(run({u"log"_s, u"--since"_s, u"2999-01-01"_s}).out, QString());
}

INSTANTIATE_TEST_SUITE_P(Engines, ChangeLogCommandsTest, ::testing::ValuesIn(availableEngines()), engineName);
