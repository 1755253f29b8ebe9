/*
 * Times runTally on a generated recommendation event, once per database engine. storeEvent saves
 * the event and its ten posts through saveTjEvent and reads the stored posts back with loadPosts.
 * It then writes every ballot inside one transaction, as one multi-row tb_tjInput insert plus one
 * tb_tjPage row per page. BM_Tally runs the tally repeatedly over that same event and reports the
 * row count from the last run.
 */
#include "benchdatabase.h"
#include "core/progress.h"
#include "recommendation/tally.h"
#include "recommendation/tjevent.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace quorvel;

namespace {

// An event of 10 posts with 5 seats each (50 lines), two rater categories, `ballots` ballots
// whose lines name one of `candidates` persons at random.
int storeEvent(Database &db, int ballots, int candidates)
{
    TjEvent event;
    event.cpmc = QStringLiteral("基准");
    event.tbrlb[0] = QStringLiteral("领导");
    event.tbrlb[1] = QStringLiteral("群众");
    std::vector<PostRow> posts;
    for (int p = 1; p <= 10; ++p)
        posts.push_back({QStringLiteral("职务%1").arg(p), 5});
    saveTjEvent(db, event, posts);
    const std::vector<TjPost> stored = loadPosts(db, event.id);

    // A fixed seed draws the same candidate names on every run, so runs stay comparable.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> person(1, candidates);
    Transaction tx(db);
    for (int page = 1; page <= ballots; ++page) {
        // One statement per page: 10 posts × 5 seats give 50 tuples and 300 bound values, and only
        // the first tuple has no leading comma.
        QString sql = QStringLiteral("insert into tb_tjInput (cpid, pageOrd, LineOrd, gbName, zwmc, zwid) values ");
        QVariantList values;
        int line = 0;
        for (const TjPost &post : stored) {
            for (int seat = 0; seat < post.zwCount; ++seat) {
                sql += line == 0 ? QStringLiteral("(?, ?, ?, ?, ?, ?)") : QStringLiteral(", (?, ?, ?, ?, ?, ?)");
                // The line number counts across all posts of the page (1 to 50), not per post;
                // zwid takes the id that loadPosts returned.
                values << event.id << page << ++line << QStringLiteral("候选人%1").arg(person(random)) << post.zwmc
                       << post.id;
            }
        }
        db.execute(sql, values);
        // pageTbr alternates between the two rater categories: page 1 gets 2 and page 2 gets 1, so
        // each category holds half the ballots.
        db.execute(QStringLiteral("insert into tb_tjPage (cpid, PageOrd, pageTbr) values (?, ?, ?)"),
                   {event.id, page, page % 2 + 1});
    }
    tx.commit();
    return event.id;
}

// "生成统计" over state.range(0) ballots of 50 lines naming 200 candidates, on each engine.
void BM_Tally(benchmark::State &state, DbEngine engine)
{
    bench::BenchDatabase data(engine);
    // Ends with a skip when no database could be made, for example when no PostgreSQL server is
    // named.
    if (!data.usableFor(state))
        return;
    const int eventId = storeEvent(data.db(), int(state.range(0)), 200);
    NullProgress progress;
    int rows = 0;
    for (auto _ : state)
        rows = runTally(data.db(), eventId, progress);
    state.counters["rows"] = rows;
    // Items are ballot lines: 10 iterations × 1000 ballots × 50 lines give 500,000.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 50);
}

} // namespace

BENCHMARK_CAPTURE(BM_Tally, sqlite, DbEngine::Sqlite)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_Tally, postgres, DbEngine::Postgres)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(10);
