/*
 * Times saving an event draft whose evaluatee list is marked as changed, with 100 and with 500
 * evaluatees. Each case runs three saves, on SQLite and on PostgreSQL, against a form row that the
 * draft names.
 */
#include "benchdatabase.h"
#include "evaluation/eventsave.h"
#include "evaluation/sheetassignment.h"

#include <benchmark/benchmark.h>

using namespace quorvel;

namespace {

// Saves an event whose list of state.range(0) evaluatees changed: every sheet and six result
// rows per evaluatee are rebuilt; on each engine.
void BM_SaveChangedEvaluateeList(benchmark::State &state, DbEngine engine)
{
    bench::BenchDatabase data(engine);
    if (!data.usableFor(state))
        return;
    Database *db = &data.db();
    db->execute(QStringLiteral("insert into tb_cpb (name, khmethod, mNum, isold) values ('基准表', 1, 10, ?)"),
                {false});
    const int count = int(state.range(0));
    EventDraft draft;
    draft.event.cpmc = QStringLiteral("基准");
    draft.event.cplb = QStringLiteral("干部测评");
    draft.formName = QStringLiteral("基准表");
    std::vector<Evaluatee> names;
    for (int i = 0; i < count; ++i)
        names.push_back({0, QStringLiteral("对象%1").arg(i), 0, 0});
    // The 10 passed here is the same number as the mNum given to the form row above.
    appendEvaluatees(draft.evaluatees, names, 10);
    for (auto _ : state) {
        // The flag is set before every save, not once, so that each save is a changed-list save
        // whatever the previous save left in the draft.
        draft.listChanged = true;
        if (!saveEvent(*db, draft).outcome.ok)
            state.SkipWithError("refused");
    }
    // One item is one evaluatee.
    state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

BENCHMARK_CAPTURE(BM_SaveChangedEvaluateeList, sqlite, DbEngine::Sqlite)
    ->Arg(100)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_SaveChangedEvaluateeList, postgres, DbEngine::Postgres)
    ->Arg(100)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
