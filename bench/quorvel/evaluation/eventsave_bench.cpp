#include "database/connectionsettings.h"
#include "database/database.h"
#include "database/schema/schemacreator.h"
#include "evaluation/eventsave.h"
#include "evaluation/sheetassignment.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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

// Saves an event whose list of state.range(0) evaluatees changed: every sheet and six result
// rows per evaluatee are rebuilt. QUORVEL_BENCH_PG names an empty server database to run it there.
void BM_SaveChangedEvaluateeList(benchmark::State &state)
{
    QTemporaryDir dir;
    QString error;
    auto db = openDatabase(dir, &error);
    if (!db) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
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
    appendEvaluatees(draft.evaluatees, names, 10);
    for (auto _ : state) {
        draft.listChanged = true;
        if (!saveEvent(*db, draft).outcome.ok)
            state.SkipWithError("refused");
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SaveChangedEvaluateeList)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
