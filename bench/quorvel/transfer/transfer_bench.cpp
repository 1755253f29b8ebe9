#include "core/progress.h"
#include "benchdatabase.h"
#include "database/database.h"
#include "inspection/inspectionexport.h"
#include "transfer/filebackup.h"
#include "transfer/inspectionimport.h"

#include <QFile>

#include <benchmark/benchmark.h>

using namespace quorvel;

namespace {

using namespace Qt::StringLiterals;

// Five inspections, each with one evaluation of `evaluatees` persons: the evaluatee list, six
// result rows per person naming its row, and one ballot per ten persons.
void fill(Database &db, int evaluatees)
{
    Transaction tx(db);
    const qint64 form = db.insert(u"tb_cpb"_s, {u"name"_s}, {u"基准表"_s}, u"id"_s);
    for (int k = 0; k < 5; ++k) {
        const qint64 inspection = db.insert(u"tb_khManage"_s, {u"khName"_s}, {u"考察%1"_s.arg(k)}, u"id"_s);
        const qint64 event = db.insert(u"tb_cp"_s, {u"cpmc"_s, u"khID"_s, u"cpbId"_s, u"khmethod"_s},
                                       {u"测评"_s, inspection, form, 1}, u"id"_s);
        const qint64 sheet = db.insert(u"tb_cpby"_s, {u"cpid"_s}, {event}, u"cpbyid"_s);
        for (int p = 0; p < evaluatees; ++p) {
            db.insert(u"tb_khDetail"_s, {u"khID"_s, u"dxName"_s, u"ord"_s}, {inspection, u"对象%1"_s.arg(p), p + 1},
                      u"id"_s);
            const qint64 evaluatee = db.insert(u"tb_cpdx"_s, {u"cpid"_s, u"dxname"_s, u"ord"_s, u"pageNo"_s},
                                               {event, u"对象%1"_s.arg(p), p + 1, 1}, u"id"_s);
            for (int tbr = 0; tbr <= 5; ++tbr)
                db.execute(u"insert into tb_CPS (CPID, DXID, tbr, ord) values (?, ?, ?, ?)"_s,
                           {event, evaluatee, tbr, p + 1});
            if (p % 10 == 0)
                db.execute(u"insert into tb_CPInput (CPID, CPBYID, abcd) values (?, ?, 'ABCD')"_s, {event, sheet});
        }
    }
    tx.commit();
}

// Imports an export file of five inspections with state.range(0) evaluatees each into an SQLite
// database, once per iteration (each import adds them again under new keys).
void BM_ImportInspections(benchmark::State &state)
{
    bench::BenchDatabase source;
    bench::BenchDatabase target;
    if (!source.usableFor(state) || !target.usableFor(state))
        return;
    fill(source.db(), int(state.range(0)));
    NullProgress none;
    const QString exported = source.filePath(u"export.db"_s);
    if (!exportInspections(source.db(), {1, 2, 3, 4, 5}, exported, source.filePath(u"khOut.db"_s), none).ok) {
        state.SkipWithError("export failed");
        return;
    }
    for (auto _ : state) {
        if (!importInspections(target.db(), exported, target.filePath(u"khIn.db"_s), none).outcome.ok)
            state.SkipWithError("import failed");
    }
    state.SetItemsProcessed(state.iterations() * 5 * state.range(0) * 7);
}
BENCHMARK(BM_ImportInspections)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A consistent copy of a database of five inspections with state.range(0) evaluatees each.
void BM_BackupDatabaseFile(benchmark::State &state)
{
    bench::BenchDatabase data;
    if (!data.usableFor(state))
        return;
    fill(data.db(), int(state.range(0)));
    for (auto _ : state) {
        if (!backupDatabaseFile(data.db(), data.filePath(u"backup.khbak"_s)).ok)
            state.SkipWithError("backup failed");
    }
    state.SetBytesProcessed(state.iterations() * QFile(data.settings().filePath).size());
}
BENCHMARK(BM_BackupDatabaseFile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
