/*
 * Times runStatistics over a large generated evaluation on each engine. addEvent stores a form of
 * 20 weighted indicators and an event of 100 evaluatees, five per sheet. addBallots reads back the
 * sheet ids and inserts 100,000 random ballots in batched multi-row statements inside one
 * transaction. BM_StatisticsRun then runs the statistics repeatedly and marks the run as failed
 * unless it succeeds and counts exactly kBallots ballots.
 */
#include "benchdatabase.h"
#include "core/progress.h"
#include "evaluation/eventsave.h"
#include "evaluation/sheetassignment.h"
#include "statistics/statisticsrun.h"

#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <random>

using namespace quorvel;

namespace {

// Each ballot holds kPerSheet × kIndicators = 100 marks, one per evaluatee and indicator of its
// sheet.
constexpr int kSheets = 20;
constexpr int kPerSheet = 5;
constexpr int kIndicators = 20;
constexpr int kBallots = 100000;

// An event of 20 sheets × 5 evaluatees on a form of 20 indicators; returns its id.
int addEvent(Database &db)
{
    const int form = int(db.insert(
        QStringLiteral("tb_cpb"),
        {QStringLiteral("name"), QStringLiteral("khmethod"), QStringLiteral("mNum"), QStringLiteral("isold"),
         QStringLiteral("tbrlb1"), QStringLiteral("tbrlb2"), QStringLiteral("qz1"), QStringLiteral("qz2"),
         QStringLiteral("btype")},
        {QStringLiteral("统计基准表"), 1, kPerSheet, false, QStringLiteral("领导"), QStringLiteral("群众"), 3, 2, 4},
        QStringLiteral("id")));
    for (int i = 1; i <= kIndicators; ++i) {
        // Every indicator scores its four options as 10, 8, 6 and 4. The weight cycles through i %
        // 3 + 1: indicator 1 gets 2, indicator 2 gets 3, indicator 3 gets 1.
        db.execute(QStringLiteral("insert into tb_cpbi (bid, ord, cpi, qz, ifz1, ifz2, ifz3, ifz4, itemnum) "
                                  "values (?, ?, ?, ?, 10, 8, 6, 4, 4)"),
                   {form, i, QStringLiteral("指标%1").arg(i), i % 3 + 1});
    }
    EventDraft draft;
    draft.event.cpmc = QStringLiteral("统计基准");
    draft.event.cplb = QStringLiteral("干部测评");
    draft.formName = QStringLiteral("统计基准表");
    std::vector<Evaluatee> names;
    for (int i = 0; i < kSheets * kPerSheet; ++i)
        names.push_back({0, QStringLiteral("对象%1").arg(i), 0, 0});
    appendEvaluatees(draft.evaluatees, names, kPerSheet);
    draft.listChanged = true;
    saveEvent(db, draft);
    return draft.event.id;
}

// 100,000 ballots of 100 marks spread over the sheets, written several to a statement (few on
// SQLite, whose driver looks each bound value up by name).
void addBallots(Database &db, int eventId)
{
    std::vector<int> sheets;
    // Ordering by cpbyid gives a fixed sheet for each index b % kSheets on every run.
    QSqlQuery q = db.query(QStringLiteral("select cpbyid from tb_cpby where cpid=? order by cpbyid"), {eventId});
    while (q.next())
        sheets.push_back(q.value(0).toInt());
    std::mt19937 random(14);
    const QString grades = QStringLiteral("ABCD*");
    // Only full batches are executed, so kBallots must stay a multiple of both batch sizes:
    // 100,000 gives 5,000 statements on SQLite and 200 on other engines, with nothing left over.
    const int kRowsPerStatement = db.engine() == DbEngine::Sqlite ? 20 : 500;
    QString sql = QStringLiteral("insert into tb_CPInput (CPID, CPBYID, ord, tbrlb, abcd) values ");
    for (int i = 0; i < kRowsPerStatement; ++i)
        sql += i == 0 ? QStringLiteral("(?,?,?,?,?)") : QStringLiteral(",(?,?,?,?,?)");
    Transaction transaction(db);
    QVariantList values;
    for (int b = 0; b < kBallots; ++b) {
        QString marks(kPerSheet * kIndicators, u'*');
        for (QChar &c : marks)
            c = grades[int(random() % 5)];
        const int sheet = b % kSheets;
        // Five values per row, which is why a batch is full at kRowsPerStatement × 5. ord is b /
        // 20 + 1, so each sheet gets ballots 1 to 5,000; tbrlb is 0, 1 or 2.
        values << eventId << sheets[size_t(sheet)] << b / kSheets + 1 << int(random() % 3) << marks;
        if (values.size() == kRowsPerStatement * 5) {
            db.execute(sql, values);
            values.clear();
        }
    }
    transaction.commit();
}

// The statistics run over 100,000 ballots × 100 mark positions (20 sheets × 5 evaluatees × 20
// indicators), on each engine.
void BM_StatisticsRun(benchmark::State &state, DbEngine engine)
{
    bench::BenchDatabase data(engine);
    if (!data.usableFor(state))
        return;
    Database *db = &data.db();
    const int eventId = addEvent(*db);
    addBallots(*db, eventId);
    NullProgress progress;
    for (auto _ : state) {
        const StatisticsRunResult result = runStatistics(*db, eventId, progress);
        if (!result.outcome.ok || result.summary.ballots != kBallots)
            state.SkipWithError("the run did not count every ballot");
    }
    // Items are ballots: 3 iterations × 100,000.
    state.SetItemsProcessed(state.iterations() * kBallots);
}

} // namespace

BENCHMARK_CAPTURE(BM_StatisticsRun, sqlite, DbEngine::Sqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_StatisticsRun, postgres, DbEngine::Postgres)->Unit(benchmark::kMillisecond)->Iterations(3);
