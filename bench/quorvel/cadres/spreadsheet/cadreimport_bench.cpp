#include "core/office/griddescription.h"
#include "core/office/gridexporter.h"
#include "core/progress.h"
#include "benchdatabase.h"
#include "cadres/spreadsheet/cadresheetimport.h"

#include <benchmark/benchmark.h>

using namespace quorvel;

namespace {

constexpr int kRows = 998;

// A cadre sheet of `rows` persons with name, sex, birth month, post and post level.
QString writeSheet(const QString &path, int rows = kRows)
{
    GridDescription grid;
    for (const char16_t *caption : {u"姓名", u"性别", u"出生年月", u"现任职务", u"职务级别"})
        grid.addColumn(QString::fromUtf16(caption));
    for (int i = 0; i < rows; ++i) {
        grid.rows << QStringList{QStringLiteral("干部%1").arg(i), i % 2 ? QStringLiteral("男") : QStringLiteral("女"),
                                 QStringLiteral("19%1.%2").arg(50 + i % 40).arg(1 + i % 12), QStringLiteral("科长"),
                                 QStringLiteral("正科级")};
    }
    GridExporter exporter;
    exporter.write(grid, path);
    return path;
}

CadreSheetImport::Request request(const QString &path, int rows = kRows)
{
    CadreSheetImport::Request r;
    r.filePath = path;
    r.startRow = 2;
    r.endRow = rows + 1;
    r.columns[0] = 1;  // 姓名
    r.columns[1] = 2;  // 性别
    r.columns[2] = 3;  // 出生年月
    r.columns[9] = 4;  // 现任职务
    r.columns[17] = 5; // 职务级别
    return r;
}

// Imports the same file again and again: the first run adds the persons, the others update them.
// On each engine.
void BM_CadreImport998Rows(benchmark::State &state, DbEngine engine)
{
    bench::BenchDatabase data(engine);
    if (!data.usableFor(state))
        return;
    const QString sheet = writeSheet(data.filePath(QStringLiteral("cadres.xlsx")));
    Database *db = &data.db();
    NullProgress progress;
    for (auto _ : state) {
        const Outcome outcome = CadreSheetImport::run(*db, request(sheet), progress);
        if (!outcome.ok)
            state.SkipWithError(outcome.message.toStdString().c_str());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// 100,000 persons named unlike the sheet's, so that every row of the sheet adds a person.
void fillPersons(Database &db, int persons)
{
    Transaction tx(db);
    constexpr int kBatch = 400;
    for (int first = 0; first < persons; first += kBatch) {
        QString sql = QStringLiteral("insert into tb_cadre (xm,py,classid,csnyStr) values ");
        QVariantList params;
        for (int i = first; i < qMin(persons, first + kBatch); ++i) {
            sql += (i == first ? QStringLiteral("(?,?,0,?)") : QStringLiteral(",(?,?,0,?)"));
            params << QStringLiteral("在册%1").arg(i) << QStringLiteral("ZC") << QStringLiteral("1970.01");
        }
        db.execute(sql, params);
    }
    tx.commit();
}

// Ten thousand rows of new persons into a database of 100,000: each iteration starts from the
// same database, the import itself is what is timed.
void BM_CadreImport10000RowsInto100000(benchmark::State &state, DbEngine engine)
{
    constexpr int kSheetRows = 10000;
    bench::BenchDatabase data(engine);
    if (!data.usableFor(state))
        return;
    const QString sheet = writeSheet(data.filePath(QStringLiteral("cadres.xlsx")), kSheetRows);
    Database *db = &data.db();
    fillPersons(*db, 100000);
    NullProgress progress;
    for (auto _ : state) {
        const Outcome outcome = CadreSheetImport::run(*db, request(sheet, kSheetRows), progress);
        state.PauseTiming();
        if (!outcome.ok)
            state.SkipWithError(outcome.message.toStdString().c_str());
        db->execute(QStringLiteral("delete from tb_cadre where xm like ?"), {QStringLiteral("干部%")});
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSheetRows);
}

} // namespace

BENCHMARK_CAPTURE(BM_CadreImport998Rows, sqlite, DbEngine::Sqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_CadreImport998Rows, postgres, DbEngine::Postgres)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_CadreImport10000RowsInto100000, sqlite, DbEngine::Sqlite)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_CadreImport10000RowsInto100000, postgres, DbEngine::Postgres)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
