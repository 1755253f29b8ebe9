#include "core/office/griddescription.h"
#include "core/office/gridexporter.h"
#include "core/progress.h"
#include "database/connectionsettings.h"
#include "database/database.h"
#include "database/schema/schemacreator.h"
#include "cadres/spreadsheet/cadresheetimport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace quorvel;

namespace {

constexpr int kRows = 998;

// A cadre sheet of kRows persons with name, sex, birth month, post and post level.
QString writeSheet(const QTemporaryDir &dir)
{
    GridDescription grid;
    for (const char16_t *caption : {u"姓名", u"性别", u"出生年月", u"现任职务", u"职务级别"})
        grid.addColumn(QString::fromUtf16(caption));
    for (int i = 0; i < kRows; ++i) {
        grid.rows << QStringList{QStringLiteral("干部%1").arg(i), i % 2 ? QStringLiteral("男") : QStringLiteral("女"),
                                 QStringLiteral("19%1.%2").arg(50 + i % 40).arg(1 + i % 12), QStringLiteral("科长"),
                                 QStringLiteral("正科级")};
    }
    const QString path = QDir(dir.path()).filePath(QStringLiteral("cadres.xlsx"));
    GridExporter exporter;
    exporter.write(grid, path);
    return path;
}

CadreSheetImport::Request request(const QString &path)
{
    CadreSheetImport::Request r;
    r.filePath = path;
    r.startRow = 2;
    r.endRow = kRows + 1;
    r.columns[0] = 1;  // 姓名
    r.columns[1] = 2;  // 性别
    r.columns[2] = 3;  // 出生年月
    r.columns[9] = 4;  // 现任职务
    r.columns[17] = 5; // 职务级别
    return r;
}

std::unique_ptr<Database> openDatabase(const QTemporaryDir &dir, QString *error)
{
    const QByteArray server = qgetenv("QUORVEL_BENCH_PG");
    if (!server.isEmpty()) {
        auto db = Database::open(ConnectionSettings::fromConnInfo(QString::fromLocal8Bit(server)), error);
        if (db && !db->tableExists(QStringLiteral("tb_cadre")))
            createSchema(*db);
        return db;
    }
    const QString file = QDir(dir.path()).filePath(QStringLiteral("bench.db"));
    createEmptyTemplateFile(file, error);
    return Database::open(ConnectionSettings::sqlite(file), error);
}

// Imports the same file again and again: the first run adds the persons, the others update them.
// QUORVEL_BENCH_PG names an empty server database to run it there instead of on SQLite.
void BM_CadreImport998Rows(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString sheet = writeSheet(dir);
    QString error;
    auto db = openDatabase(dir, &error);
    if (!db) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    NullProgress progress;
    for (auto _ : state) {
        const Outcome outcome = CadreSheetImport::run(*db, request(sheet), progress);
        if (!outcome.ok)
            state.SkipWithError(outcome.message.toStdString().c_str());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_CadreImport998Rows)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
