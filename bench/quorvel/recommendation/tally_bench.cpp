#include "core/progress.h"
#include "database/connectionsettings.h"
#include "database/database.h"
#include "database/schema/schemacreator.h"
#include "recommendation/tally.h"
#include "recommendation/tjevent.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

using namespace quorvel;

namespace {

std::unique_ptr<Database> openDatabase(const QTemporaryDir &dir, QString *error)
{
    const QByteArray server = qgetenv("QUORVEL_BENCH_PG");
    if (!server.isEmpty()) {
        auto db = Database::open(ConnectionSettings::fromConnInfo(QString::fromLocal8Bit(server)), error);
        if (db && !db->tableExists(QStringLiteral("tb_cp")))
            createSchema(*db);
        return db;
    }
    const QString file = QDir(dir.path()).filePath(QStringLiteral("bench.db"));
    createEmptyTemplateFile(file, error);
    return Database::open(ConnectionSettings::sqlite(file), error);
}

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

    std::mt19937 random(7);
    std::uniform_int_distribution<int> person(1, candidates);
    Transaction tx(db);
    for (int page = 1; page <= ballots; ++page) {
        QString sql = QStringLiteral("insert into tb_tjInput (cpid, pageOrd, LineOrd, gbName, zwmc, zwid) values ");
        QVariantList values;
        int line = 0;
        for (const TjPost &post : stored) {
            for (int seat = 0; seat < post.zwCount; ++seat) {
                sql += line == 0 ? QStringLiteral("(?, ?, ?, ?, ?, ?)") : QStringLiteral(", (?, ?, ?, ?, ?, ?)");
                values << event.id << page << ++line << QStringLiteral("候选人%1").arg(person(random)) << post.zwmc
                       << post.id;
            }
        }
        db.execute(sql, values);
        db.execute(QStringLiteral("insert into tb_tjPage (cpid, PageOrd, pageTbr) values (?, ?, ?)"),
                   {event.id, page, page % 2 + 1});
    }
    tx.commit();
    return event.id;
}

// "生成统计" over state.range(0) ballots of 50 lines naming 200 candidates. QUORVEL_BENCH_PG names
// an empty server database to run it there.
void BM_Tally(benchmark::State &state)
{
    QTemporaryDir dir;
    QString error;
    auto db = openDatabase(dir, &error);
    if (!db) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    const int eventId = storeEvent(*db, int(state.range(0)), 200);
    NullProgress progress;
    int rows = 0;
    for (auto _ : state)
        rows = runTally(*db, eventId, progress);
    state.counters[QStringLiteral("rows").toStdString()] = rows;
    state.SetItemsProcessed(state.iterations() * state.range(0) * 50);
}
BENCHMARK(BM_Tally)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
