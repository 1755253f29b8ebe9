// Spreadsheet export and import of a 100,000-row grid.
#include "core/office/gridexporter.h"
#include "core/office/spreadsheetreader.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int benchRows = 100000;

// A cadre list as the cadre page shows it: names, codes, months, numbers, empty cells.
const GridDescription &cadreGrid()
{
    static const GridDescription grid = [] {
        GridDescription g;
        for (const char *caption : {"序号", "姓名", "性别", "出生年月", "现任职务", "职务级别", "身份证号", "得分"})
            g.addColumn(QString::fromUtf8(caption));
        g.rows.reserve(benchRows);
        for (int row = 1; row <= benchRows; ++row) {
            g.rows.append({QString::number(row), QStringLiteral("干部%1").arg(row),
                           row % 2 ? QStringLiteral("男") : QStringLiteral("女"),
                           QStringLiteral("19%1.%2").arg(50 + row % 50).arg(1 + row % 12, 2, 10, QLatin1Char('0')),
                           QStringLiteral("某某局副局长"), row % 3 ? QStringLiteral("正科级") : QString(),
                           QStringLiteral("1101011980%1").arg(row, 8, 10, QLatin1Char('0')),
                           QString::number(60 + (row % 400) / 10.0)});
        }
        return g;
    }();
    return grid;
}

void writeGrid(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grid.xlsx"));
    const GridDescription &grid = cadreGrid();
    for (auto _ : state) {
        GridExporter exporter;
        if (!exporter.write(grid, path))
            state.SkipWithError(exporter.errorString().toUtf8().constData());
    }
    state.counters["rows"] = benchRows;
}
BENCHMARK(writeGrid)->Unit(benchmark::kMillisecond)->MinTime(3);

void readXlsx(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grid.xlsx"));
    GridExporter exporter;
    if (!exporter.write(cadreGrid(), path)) {
        state.SkipWithError("export failed");
        return;
    }
    const int maxRows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        SpreadsheetReader reader;
        if (!reader.open(path, maxRows, 0)) {
            state.SkipWithError(reader.errorString().toUtf8().constData());
            break;
        }
        // Touch every kept cell, as an import loop would.
        const int rows = maxRows > 0 ? std::min(maxRows, reader.rowCount()) : reader.rowCount();
        qsizetype characters = 0;
        for (int row = 1; row <= rows; ++row) {
            for (int column = 1; column <= reader.columnCount(); ++column)
                characters += reader.cellText(row, column).size();
        }
        benchmark::DoNotOptimize(characters);
    }
    state.counters["rows"] = benchRows;
}
// 0: keep the whole sheet; 999: the default row limit of the ballot import.
BENCHMARK(readXlsx)->Arg(0)->Arg(999)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

BENCHMARK_MAIN();
