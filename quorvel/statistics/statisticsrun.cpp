#include "statisticsrun.h"

#include "ballotcounts.h"
#include "changelog/changelog.h"
#include "core/numbers.h"
#include "core/progress.h"
#include "database/helpers/preparedstatement.h"
#include "evaluation/sheetfit.h"
#include "evaluation/weightscorrection.h"
#include "snapshotread.h"
#include "statisticsevent.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <array>
#include <memory>

namespace quorvel {

namespace {

using namespace Qt::StringLiterals;

enum class RowWrite {
    OverallScoreOnly, // a row of a category not in use: only f0 follows its stored scores
    Everything,       // counts, scores, ActiveP and f0
};

// One tb_CPS row as the run computes it. Index i of `counts` and `f` is indicator i (1 … n);
// f[0] is the overall score.
struct ResultRow
{
    qint64 id = 0;
    int tbr = 0;
    RowWrite write = RowWrite::OverallScoreOnly;
    std::vector<std::array<int, 5>> counts;
    std::vector<double> f;
    int activeP = 0;
};

// The six rows of one evaluatee (fewer when some are missing), in tbr order.
struct EvaluateeRows
{
    int ord = 0;
    std::vector<ResultRow> rows;

    ResultRow *row(int tbr)
    {
        for (ResultRow &r : rows) {
            if (r.tbr == tbr)
                return &r;
        }
        return nullptr;
    }
};

struct Sheet
{
    int cpbyid = 0;
    int mNum = 0;
    QString name;
};

std::vector<Sheet> loadSheets(const Database &db, int eventId)
{
    std::vector<Sheet> sheets;
    QSqlQuery q = db.query(u"select cpbyid,mNum,name from tb_cpby where cpid=? order by cpbyid"_s, {eventId});
    while (q.next())
        sheets.push_back({VarInt(q.value(0)), VarInt(q.value(1)), VarText(q.value(2))});
    return sheets;
}

// The counting tables of one sheet and how many of its ballots were cut.
struct SheetCounts
{
    BallotCounts counts;
    int cut = 0;
};

// Counts every ballot of the event into its sheet's tables, reading each ballot once. One pass
// over the event's ballots in storage order rather than one query per sheet: the ballots of a
// sheet typed alongside others lie scattered, and fetching them sheet by sheet reads the same
// pages over and over.
std::vector<SheetCounts> countBallots(const Database &db, int eventId, const std::vector<Sheet> &sheets)
{
    std::vector<SheetCounts> counted(sheets.size());
    QHash<int, size_t> sheetOf;
    for (size_t s = 0; s < sheets.size(); ++s)
        sheetOf.insert(sheets[s].cpbyid, s);
    QSqlQuery q = db.query(u"select CPBYID,tbrlb,abcd from tb_CPInput where CPID=?"_s, {eventId});
    while (q.next()) {
        const auto sheet = sheetOf.constFind(VarInt(q.value(0)));
        if (sheet == sheetOf.constEnd())
            continue; // a ballot of no sheet of the event has no evaluatees to count for
        SheetCounts &c = counted[*sheet];
        if (!c.counts.add(VarInt(q.value(1)), q.value(2).toString()))
            ++c.cut;
    }
    return counted;
}

std::vector<EvaluateeRows> loadResultRows(const Database &db, int eventId, int n)
{
    QString columns = u"id,ord,tbr"_s;
    for (int i = 1; i <= n; ++i)
        columns += u",f"_s + QString::number(i);
    QSqlQuery q = db.query(u"select "_s + columns + u" from tb_CPS where CPID=? order by ord,tbr,id"_s, {eventId});
    std::vector<EvaluateeRows> evaluatees;
    while (q.next()) {
        const int ord = VarInt(q.value(1));
        if (evaluatees.empty() || evaluatees.back().ord != ord)
            evaluatees.push_back({ord, {}});
        ResultRow row;
        row.id = q.value(0).toLongLong();
        row.tbr = VarInt(q.value(2));
        row.counts.assign(size_t(n) + 1, {});
        row.f.assign(size_t(n) + 1, 0.0);
        for (int i = 1; i <= n; ++i)
            row.f[i] = q.value(2 + i).toDouble();
        evaluatees.back().rows.push_back(std::move(row));
    }
    return evaluatees;
}

int rowCount(const std::vector<EvaluateeRows> &evaluatees)
{
    int count = 0;
    for (const EvaluateeRows &e : evaluatees)
        count += int(e.rows.size());
    return count;
}

// Every count and score of the row back to 0 (a sheet without ballots).
void resetRow(ResultRow &row)
{
    std::fill(row.counts.begin(), row.counts.end(), std::array<int, 5>{});
    std::fill(row.f.begin(), row.f.end(), 0.0);
    row.activeP = 0;
    row.write = RowWrite::Everything;
}

// The score of one indicator from its grade counts; unmarked ballots are not in the divisor.
double indicatorScore(const std::array<int, 5> &counts, const std::array<int, 4> &ifz)
{
    const int marked = counts[1] + counts[2] + counts[3] + counts[4];
    if (marked == 0)
        return 0;
    const int sum = counts[1] * ifz[0] + counts[2] * ifz[1] + counts[3] * ifz[2] + counts[4] * ifz[3];
    return RoundHalfUp(double(sum) / marked, 2);
}

// Counts and scores of the evaluatee at place k of a sheet, for each row in use.
void fillEvaluatee(EvaluateeRows &evaluatee, int k, const StatisticsEvent &event, const BallotCounts &counts,
                   Progress &progress)
{
    const int n = int(event.indicators.size());
    for (ResultRow &row : evaluatee.rows) {
        if (row.tbr < 0 || row.tbr > 5 || (row.tbr > event.tbrlbs && row.tbr != 5))
            continue;
        const int table = row.tbr == 5 ? 0 : row.tbr;
        for (int i = 1; i <= n; ++i) {
            const int p = k * n + i;
            std::array<int, 5> &c = row.counts[i];
            const int offered = event.indicators[size_t(i) - 1].grades;
            for (int g = 0; g <= 4; ++g)
                c[g] = p <= kMaxMarkPositions ? counts.count(table, g, p) : 0;
            // A grade the ballot does not offer there is no mark, as "E" … "H" are.
            for (int g = offered + 1; g <= 4; ++g) {
                c[0] += c[g];
                c[g] = 0;
            }
            if (row.tbr != 5)
                row.f[i] = indicatorScore(c, event.indicators[size_t(i) - 1].ifz);
        }
        row.activeP = counts.ballots();
        row.write = RowWrite::Everything;
        progress.step();
    }
}

// The tbr 5 row's scores: the category scores weighted by the categories' weights. A category
// takes part in an indicator whenever its raters marked it on at least one ballot, even when
// every mark was a 0-point grade; a category that marked it on none drops out. Only the
// categories in use take part: the rows of the others are left alone by the run and may still
// hold scores of an earlier form.
void weightEvaluatee(EvaluateeRows &evaluatee, const StatisticsEvent &event)
{
    ResultRow *weighted = evaluatee.row(5);
    if (!weighted)
        return;
    const int n = int(event.indicators.size());
    for (int i = 1; i <= n; ++i) {
        double w = 0;
        double s = 0;
        for (int c = 1; c <= std::min(4, event.tbrlbs); ++c) {
            const ResultRow *category = evaluatee.row(c);
            if (!category)
                continue;
            const std::array<int, 5> &marks = category->counts[size_t(i)];
            if (marks[1] + marks[2] + marks[3] + marks[4] > 0) {
                w += event.qz[c - 1];
                s += event.qz[c - 1] * category->f[i];
            }
        }
        weighted->f[i] = w != 0 ? RoundHalfUp(s / w, 2) : 0.0;
    }
}

double overallScore(const ResultRow &row, const StatisticsEvent &event)
{
    double q = 0;
    double s = 0;
    for (size_t i = 1; i <= event.indicators.size(); ++i) {
        q += event.indicators[i - 1].qz;
        s += event.indicators[i - 1].qz * row.f[i];
    }
    return q != 0 ? RoundHalfUp(s / q, 2) : 0.0;
}

// Indicators written by one statement. SQLite's driver looks every bound value up by name, which
// costs the square of the values a statement has, so a wide row goes out in a few parts.
constexpr int kIndicatorsPerStatement = 20;

// The indicators first … last (0 = the overall score) of one row; the first part also carries
// ActiveP.
struct RowPart
{
    int first;
    int last;
};

std::vector<RowPart> rowParts(int n)
{
    std::vector<RowPart> parts;
    for (int first = 0; first <= n; first += kIndicatorsPerStatement)
        parts.push_back({first, std::min(n, first + kIndicatorsPerStatement - 1)});
    return parts;
}

QString partStatement(const RowPart &part)
{
    QStringList sets;
    for (int i = part.first; i <= part.last; ++i) {
        for (int g = 0; g <= 4; ++g)
            sets << u"I%1_%2=?"_s.arg(i).arg(g);
        sets << u"f%1=?"_s.arg(i);
    }
    if (part.first == 0)
        sets << u"ActiveP=?"_s;
    return u"update tb_CPS set "_s + sets.join(u',') + u" where id=?"_s;
}

void writeRows(const Database &db, std::vector<EvaluateeRows> &evaluatees, const StatisticsEvent &event,
               Progress &progress, StatisticsSummary &summary)
{
    const int n = int(event.indicators.size());
    const std::vector<RowPart> parts = rowParts(n);
    std::vector<std::unique_ptr<PreparedStatement>> statements;
    for (const RowPart &part : parts)
        statements.push_back(std::make_unique<PreparedStatement>(db, partStatement(part)));
    PreparedStatement overallOnly(db, u"update tb_CPS set f0=? where id=?"_s);
    QVariantList values;
    for (EvaluateeRows &evaluatee : evaluatees) {
        for (ResultRow &row : evaluatee.rows) {
            row.f[0] = overallScore(row, event);
            if (row.write == RowWrite::OverallScoreOnly) {
                overallOnly.run({row.f[0], row.id});
            } else {
                for (size_t p = 0; p < parts.size(); ++p) {
                    values.clear();
                    for (int i = parts[p].first; i <= parts[p].last; ++i) {
                        for (int g = 0; g <= 4; ++g)
                            values << (i == 0 ? 0 : row.counts[i][g]);
                        values << row.f[i];
                    }
                    if (parts[p].first == 0)
                        values << row.activeP;
                    values << row.id;
                    statements[p]->run(values);
                }
                ++summary.rowsWritten;
            }
            progress.step();
        }
    }
}

// Counts the event's ballots into its result rows in memory: everything the run computes but the
// overall scores, which are taken when the rows are written.
void countIntoRows(const Database &db, int eventId, const StatisticsEvent &event,
                   std::vector<EvaluateeRows> &evaluatees, StatisticsSummary &summary, QStringList &notes,
                   Progress &progress)
{
    const int n = int(event.indicators.size());
    const std::vector<Sheet> sheets = loadSheets(db, eventId);
    std::vector<SheetCounts> counted = countBallots(db, eventId, sheets);
    size_t next = 0; // the first evaluatee of the current sheet
    for (size_t s = 0; s < sheets.size(); ++s) {
        const Sheet &sheet = sheets[s];
        const BallotCounts &counts = counted[s].counts;
        const int cut = counted[s].cut;
        ++summary.sheets;
        summary.ballots += counts.ballots();
        summary.cutBallots += cut;
        if (cut > 0)
            notes << u"%1：%2张选票的标记超过%3位，超出部分未统计。"_s.arg(sheet.name).arg(cut).arg(kMaxMarkPositions);
        if (n > 0 && sheet.mNum * n > kMaxMarkPositions && counts.ballots() > 0) {
            const int firstLeftOut = kMaxMarkPositions / n + 1;
            summary.positionsLeftOut += sheet.mNum * n - kMaxMarkPositions;
            notes << u"%1：第%2个测评对象起的标记位置超过%3位，未统计。"_s.arg(sheet.name)
                         .arg(firstLeftOut)
                         .arg(kMaxMarkPositions);
        }

        for (int k = 0; k < sheet.mNum && next < evaluatees.size(); ++k, ++next) {
            EvaluateeRows &evaluatee = evaluatees[next];
            ++summary.evaluatees;
            if (counts.ballots() == 0) {
                for (ResultRow &row : evaluatee.rows)
                    resetRow(row);
                progress.step();
            } else {
                fillEvaluatee(evaluatee, k, event, counts, progress);
            }
            weightEvaluatee(evaluatee, event);
        }
    }
}

} // namespace

StatisticsRunResult runStatistics(Database &db, int eventId, Progress &progress)
{
    SnapshotTransaction transaction(db);
    ChangeLog::holdForAppend(db); // before the first read: the run's entry follows what it counted
    const std::optional<StatisticsEvent> loaded = loadStatisticsEvent(db, eventId);
    if (!loaded)
        return {Outcome::refused(u"请先选择设置测评基本信息！"_s), {}};
    const StatisticsEvent &event = *loaded;
    const int n = int(event.indicators.size());

    // A sheet holding more evaluatees than its ballot has places would give the first one's
    // votes to the sheet and none to the others.
    if (Outcome fits = checkSheetsFitBallot(db, eventId); !fits)
        return {fits, {}};
    std::vector<EvaluateeRows> evaluatees = loadResultRows(db, eventId, n);
    const int rows = rowCount(evaluatees);

    StatisticsRunResult result;
    StatisticsSummary &summary = result.summary;
    QStringList notes;
    if (event.indicatorsLeftOut > 0)
        notes << u"测评表的指标超过%1项，其后的%2项未统计。"_s.arg(n).arg(event.indicatorsLeftOut);

    progress.start(u"正在统计，请等待..."_s, rows);
    const FinishProgress progressEnd{progress};
    countIntoRows(db, eventId, event, evaluatees, summary, notes, progress);

    progress.start(u"正在统计加权平均分 ，请等待..."_s, rows);
    writeRows(db, evaluatees, event, progress, summary);
    db.execute(u"delete from tb_CPS1 where CPID=?"_s, {eventId});
    clearWeightsCorrection(db, eventId);
    ChangeLog::statisticsRun(db, eventId, summary.ballots, summary.rowsWritten);
    transaction.commit();

    summary.note = notes.join(u'\n');
    result.outcome = Outcome::success(summary.note);
    return result;
}

std::optional<StatisticsRecount> recountStatistics(Database &db, int eventId)
{
    SnapshotTransaction snapshot(db); // read only: never committed
    const std::optional<StatisticsEvent> event = loadStatisticsEvent(db, eventId);
    if (!event)
        return std::nullopt;
    const int n = int(event->indicators.size());
    std::vector<EvaluateeRows> evaluatees = loadResultRows(db, eventId, n);
    StatisticsRecount recount;
    recount.indicators = n;
    QStringList notes;
    NullProgress progress;
    countIntoRows(db, eventId, *event, evaluatees, recount.summary, notes, progress);
    for (EvaluateeRows &evaluatee : evaluatees) {
        for (ResultRow &row : evaluatee.rows) {
            row.f[0] = overallScore(row, *event);
            recount.rows.push_back({row.id, row.tbr, row.write == RowWrite::Everything, std::move(row.counts),
                                    std::move(row.f), row.activeP});
        }
    }
    return recount;
}

} // namespace quorvel
