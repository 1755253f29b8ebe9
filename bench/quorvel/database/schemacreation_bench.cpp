#include "benchdatabase.h"
#include "database/database.h"
#include "database/schema/schemacreator.h"
#include "database/upgrade/schemaupgrade.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace quorvel;
using namespace Qt::StringLiterals;

// A new single-user database: the empty template written from the schema definitions.
static void BM_CreateEmptyTemplateFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(u"DB/KhEmpty.db"_s);
    for (auto _ : state) {
        QString error;
        if (!createEmptyTemplateFile(path, &error))
            state.SkipWithError(qPrintable(error));
    }
}
BENCHMARK(BM_CreateEmptyTemplateFile)->Unit(benchmark::kMillisecond);

// A start-up on a current database: the version check that finds nothing to do.
static void BM_UpgradeCheckOnCurrentDatabase(benchmark::State &state)
{
    bench::BenchDatabase data;
    if (!data.usableFor(state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(runSchemaUpgrade(data.db()).versionAfter);
}
BENCHMARK(BM_UpgradeCheckOnCurrentDatabase)->Unit(benchmark::kMicrosecond);
