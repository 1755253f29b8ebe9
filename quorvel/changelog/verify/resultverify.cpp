/*
 * Recounts an event's results from its raw input inside one read-only snapshot, compares them with
 * the stored result rows and collects every mismatch. It then adds the stale check and the
 * change-log chain check into one VerifyReport. verifyEvent picks the path from the event's
 * khmethod: compareEvaluation checks tb_CPS rows against recountStatistics, and compareTally
 * checks tb_tjdptj against countTally. verifyReportLines and verifyReportJson render the same
 * report as text lines or as JSON.
 */
#include "resultverify.h"

#include "changelog/staleresults.h"
#include "database/database.h"
#include "forms/khmethod.h"
#include "recommendation/tally.h"
#include "recommendation/tjevent.h"
#include "statistics/snapshotread.h"
#include "statistics/statisticsrun.h"

#include <QHash>
#include <QJsonArray>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>
#include <map>
#include <tuple>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// Scores are stored rounded to two decimals in a floating-point column.
bool sameScore(double a, double b)
{
    // Half a unit of the third decimal: a stored 85.33 held as 85.329999 matches a recount of
    // 85.33, while 85.33 against 85.34 differs by 0.01 and is a mismatch.
    return std::abs(a - b) < 0.0005;
}

// Two decimals, the precision scores are stored with, for the report's stored and recounted texts.
QString scoreText(double value)
{
    return QString::number(value, 'f', 2);
}

QString storedText(const QVariant &value, bool score)
{
    // A NULL cell is reported as "(空)" so that it is not mistaken for a stored zero.
    if (value.isNull())
        return u"(空)"_s;
    return score ? scoreText(value.toDouble()) : QString::number(value.toLongLong());
}

void compareEvaluation(Database &db, int eventId, VerifyReport &report)
{
    const std::optional<StatisticsRecount> recount = recountStatistics(db, eventId);
    // With no recount, the report keeps zero ballots, zero rows and no differences for this part.
    if (!recount)
        return;
    report.ballots = recount->summary.ballots;
    const int n = recount->indicators;

    // All of the event's stored rows, keyed by id, so each recounted row finds its stored row
    // directly.
    QHash<qint64, QSqlRecord> stored;
    QSqlQuery q = db.query(u"select * from tb_CPS where CPID=?"_s, {eventId});
    while (q.next())
        stored.insert(q.value(u"id"_s).toLongLong(), q.record());

    for (const RecountedRow &row : recount->rows) {
        const auto found = stored.constFind(row.id);
        if (found == stored.constEnd())
            continue; // deleted meanwhile: nothing stored to compare
        const QSqlRecord &r = *found;
        // Counts only rows present both in the recount and in storage.
        ++report.rows;
        const auto differ = [&](const QString &column, const QString &storedValue, const QString &recounted) {
            report.differences.push_back(
                {r.value(u"DXID"_s).toInt(), r.value(u"t1"_s).toString(), row.tbr, column, storedValue, recounted});
        };
        const auto compareCount = [&](const QString &column, int recounted) {
            const QVariant value = r.value(column);
            if (value.toLongLong() != recounted) // an empty cell reads as 0, as the pages show it
                differ(column, storedText(value, false), QString::number(recounted));
        };
        const auto compareScore = [&](const QString &column, double recounted) {
            const QVariant value = r.value(column);
            if (!sameScore(value.toDouble(), recounted))
                differ(column, storedText(value, true), scoreText(recounted));
        };
        // Count columns, per-indicator scores and ActiveP are compared only for rows whose recount
        // writes them; f0 is compared for every row.
        if (row.countsWritten) {
            // Indicator 0 has count columns I0_0..I0_4 that are expected to be 0, and no score
            // here. Indicators 1..n each compare five grade counts and one score fI. With n = 3
            // that makes 20 count columns and 3 scores, plus ActiveP and f0.
            for (int i = 0; i <= n; ++i) {
                for (int g = 0; g <= 4; ++g)
                    compareCount(u"I%1_%2"_s.arg(i).arg(g), i == 0 ? 0 : row.counts[size_t(i)][size_t(g)]);
                if (i > 0)
                    compareScore(u"f%1"_s.arg(i), row.f[size_t(i)]);
            }
            compareCount(u"ActiveP"_s, row.activeP);
        }
        compareScore(u"f0"_s, row.f[0]);
    }
}

void compareTally(Database &db, int eventId, VerifyReport &report)
{
    using Key = std::tuple<int, QString, int>; // post, name, category
    std::map<Key, int> recounted;
    // Recounted votes are summed per (post, name, category), so several tally rows with one key
    // merge before the comparison.
    for (const TallyRow &row : countTally(db, eventId))
        recounted[{row.zwid, row.name, row.tbrlb}] += row.dps;
    std::map<Key, int> stored;
    {
        QSqlQuery q = db.query(u"select zwid,gbName,tbrlb,dps from tb_tjdptj where cpid=?"_s, {eventId});
        while (q.next()) {
            // Stored votes are summed the same way; report.rows counts stored rows, including rows
            // that share a key.
            stored[{q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt()}] += q.value(3).toInt();
            ++report.rows;
        }
    }
    QHash<int, QString> postNames;
    for (const TjPost &post : loadPosts(db, eventId))
        postNames.insert(post.id, post.zwmc);
    // Ballots are the distinct pageOrd values in tb_tjInput for the event.
    report.ballots = db.scalar(u"select count(distinct pageOrd) from tb_tjInput where cpid=?"_s, {eventId}).toInt();

    // A post missing from loadPosts is named with "职务" followed by its id.
    const auto postName = [&postNames](int zwid) { return postNames.value(zwid, u"职务%1"_s.arg(zwid)); };
    // First pass: each recounted key against its stored sum. A missing stored key compares as 0
    // but shows as "(空)". For example, recount 5 with no stored row gives stored "(空)" and
    // recounted "5", while a recounted 0 with no stored row is no difference.
    for (const auto &[key, votes] : recounted) {
        const auto it = stored.find(key);
        const int kept = it == stored.end() ? 0 : it->second;
        if (kept != votes)
            report.differences.push_back({0, std::get<1>(key), std::get<2>(key), postName(std::get<0>(key)),
                                          it == stored.end() ? u"(空)"_s : QString::number(kept),
                                          QString::number(votes)});
    }
    // Second pass: stored keys the recount never produced, reported with recounted "0". Keys
    // present on both sides were handled above.
    for (const auto &[key, votes] : stored) {
        if (!recounted.contains(key))
            report.differences.push_back(
                {0, std::get<1>(key), std::get<2>(key), postName(std::get<0>(key)), QString::number(votes), u"0"_s});
    }
}

} // namespace

VerifyResult verifyEvent(Database &db, int eventId)
{
    SnapshotTransaction snapshot(db); // one consistent state; read only, never committed
    VerifyResult result;
    VerifyReport &report = result.report;
    report.eventId = eventId;
    const QVariant method = db.scalar(u"select khmethod from tb_cp where id=?"_s, {eventId});
    if (!method.isValid()) {
        // The refusal returns a report with only eventId set.
        result.outcome = Outcome::refused(u"No event has the id %1."_s.arg(eventId));
        return result;
    }
    // Any khmethod other than Recommendation takes the evaluation path.
    report.recommendation = method.toInt() == Khmethod::Recommendation;
    if (report.recommendation) {
        compareTally(db, eventId, report);
        report.stale = StaleResults::recommendation(db, eventId);
    } else {
        compareEvaluation(db, eventId, report);
        report.stale = StaleResults::evaluation(db, eventId);
    }
    // Only the database is passed, so the chain check is not narrowed to this event.
    report.chain = checkChangeLogChain(db);
    return result;
}

QStringList verifyReportLines(const VerifyReport &report)
{
    // An empty head prints as "empty", so the text never ends with blank parentheses.
    const QString head = report.chain.head.isEmpty() ? u"empty"_s : report.chain.head;
    // A passing report gives one summary line, followed by the stale warning when it applies.
    if (report.passed()) {
        QStringList lines{u"verified: %1 ballots, %2 result rows, log intact (head %3)"_s.arg(report.ballots)
                              .arg(report.rows)
                              .arg(head)};
        if (report.stale)
            lines << u"stale: "_s + StaleResults::warning();
        return lines;
    }
    QStringList lines;
    for (const VerifyDifference &d : report.differences) {
        // Recommendation differences carry dxid 0, so only the name is shown; their tbr field
        // holds the category, which is why it is labelled tbrlb.
        const QString who = report.recommendation ? d.name : u"%1 (dxid %2)"_s.arg(d.name).arg(d.dxid);
        lines << u"%1, %2 %3, %4: stored %5, recounted %6"_s.arg(who, report.recommendation ? u"tbrlb"_s : u"tbr"_s)
                     .arg(d.tbr)
                     .arg(d.column, d.stored, d.recounted);
    }
    // Each broken link is listed by its entry number after the differences.
    for (const qint64 entry : report.chain.brokenLinks)
        lines << u"log entry %1: broken link"_s.arg(entry);
    // The summary line comes last, after every difference and broken link.
    QString summary = u"%1 differences in %2 result rows of %3 ballots, %4 broken links in %5 log entries (head %6)"_s
                          .arg(report.differences.size())
                          .arg(report.rows)
                          .arg(report.ballots)
                          .arg(report.chain.brokenLinks.size())
                          .arg(report.chain.entries)
                          .arg(head);
    if (report.stale)
        summary += u"; the results are stale: "_s + StaleResults::warning();
    lines << summary;
    return lines;
}

QJsonObject verifyReportJson(const VerifyReport &report)
{
    QJsonArray differences;
    for (const VerifyDifference &d : report.differences) {
        // Each difference keeps the same six fields the text lines use.
        differences.append(QJsonObject{{u"dxid"_s, d.dxid},
                                       {u"name"_s, d.name},
                                       {u"tbr"_s, d.tbr},
                                       {u"column"_s, d.column},
                                       {u"stored"_s, d.stored},
                                       {u"recounted"_s, d.recounted}});
    }
    QJsonArray broken;
    for (const qint64 entry : report.chain.brokenLinks)
        broken.append(entry);
    // head is written as stored, so it is empty when there are no entries, unlike the text form's
    // "empty".
    return QJsonObject{{u"event"_s, report.eventId},
                       {u"ballots"_s, report.ballots},
                       {u"rows"_s, report.rows},
                       {u"stale"_s, report.stale},
                       {u"logIntact"_s, report.chain.intact()},
                       {u"head"_s, report.chain.head},
                       {u"differences"_s, differences},
                       {u"brokenLinks"_s, broken}};
}

} // namespace quorvel
