// Spreadsheet export and import of a 100,000-row grid (.xlsx, and .xls as older programs write it).
#include "core/office/gridexporter.h"
#include "core/office/sheetjsonwriter.h"
#include "core/office/spreadsheetreader.h"
#include "testxls.h"
#include "testzip.h"

#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int benchRows = 100000;

// A cadre list as the cadre page shows it: names, codes, months, numbers, empty cells.
const GridDescription &cadreGrid()
{
    // The grid is built once, on first use, and is then shared by every benchmark in the file.
    static const GridDescription grid = [] {
        GridDescription g;
        for (const char *caption : {"序号", "姓名", "性别", "出生年月", "现任职务", "职务级别", "身份证号", "得分"})
            g.addColumn(QString::fromUtf8(caption));
        g.rows.reserve(benchRows);
        for (int row = 1; row <= benchRows; ++row) {
            // Row 1 gives "1", "干部1", "男", "1951.02", the post, "正科级", "1101011980" followed by
            // "00000001", and "60.1". Every third row leaves the post level empty. The score steps
            // by 0.1 and wraps after 400 rows.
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

// Opens a file as an import would and touches every kept cell; false (the benchmark told why)
// when the file is refused.
bool readKeptCells(benchmark::State &state, SpreadsheetReader &reader, const QString &path, int maxRows)
{
    // After SkipWithError the function returns false so that the caller leaves its timed loop.
    if (!reader.open(path, maxRows, 0)) {
        state.SkipWithError(reader.errorString().toUtf8().constData());
        return false;
    }
    // A maxRows of 0 means no limit. Otherwise only the smaller of the limit and the reported row
    // count is read.
    const int rows = maxRows > 0 ? std::min(maxRows, reader.rowCount()) : reader.rowCount();
    qsizetype characters = 0;
    // Rows and columns are counted from 1.
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= reader.columnCount(); ++column)
            characters += reader.cellText(row, column).size();
    }
    // Summing the text lengths and passing the sum here keeps the cell reads from being optimized
    // away.
    benchmark::DoNotOptimize(characters);
    return true;
}

void writeGrid(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grid.xlsx"));
    const GridDescription &grid = cadreGrid();
    for (auto _ : state) {
        // Every iteration writes the same path again with a fresh exporter.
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
    // The file is exported once, outside the timed loop, so that only reading is measured.
    if (!exporter.write(cadreGrid(), path)) {
        state.SkipWithError("export failed");
        return;
    }
    const int maxRows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // A fresh reader each round means no state carries over between reads.
        SpreadsheetReader reader;
        if (!readKeptCells(state, reader, path, maxRows))
            break;
    }
    state.counters["rows"] = benchRows;
}
// 0: keep the whole sheet; 999: the default row limit of the ballot import.
BENCHMARK(readXlsx)->Arg(0)->Arg(999)->Unit(benchmark::kMillisecond)->MinTime(3);

// A BIFF8 worksheet holds at most 65,536 rows: the caption row and the first 65,535 rows.
constexpr int xlsRows = 65536;

// The grid as a BIFF8 workbook: texts in the shared string table (cut into CONTINUE
// records), sequence numbers as RK values, scores as doubles.
QByteArray cadreWorkbook()
{
    using namespace testxls;
    const GridDescription &grid = cadreGrid();
    QStringList strings;
    QHash<QString, std::uint32_t> indexOf;
    QByteArray cells;
    // Empty texts write no cell at all, as with the empty post level on every third row. Repeated
    // texts such as "男" reuse the index they were first given, so the string table holds each text
    // once.
    const auto textCell = [&](int row, int column, const QString &text) {
        if (text.isEmpty())
            return;
        auto it = indexOf.constFind(text);
        if (it == indexOf.constEnd()) {
            it = indexOf.insert(text, static_cast<std::uint32_t>(strings.size()));
            strings.append(text);
        }
        // The cell record stores the string's index in the shared table, not the text itself.
        cells += record(0x00FD, cell(row, column, 15) + u32(*it));
    };
    for (int column = 0; column < grid.columns.size(); ++column)
        textCell(0, column, grid.columns.at(column).caption);
    // Data rows 0 to 65,534 go to sheet rows 1 to 65,535, and the caption row takes sheet row 0.
    for (int row = 0; row < xlsRows - 1; ++row) {
        const QStringList &values = grid.rows.at(row);
        // Column 0, the sequence number, is stored as an RK integer.
        cells += record(0x027E, cell(row + 1, 0, 15) + u32(rkInteger(values.at(0).toInt())));
        for (int column = 1; column < 7; ++column)
            textCell(row + 1, column, values.at(column));
        // Column 7, the score, is stored as an 8-byte double.
        cells += record(0x0203, cell(row + 1, 7, 15) + f64(values.at(7).toDouble()));
    }
    return compoundDocument(
        {{QStringLiteral("Workbook"), workbookStream(standardGlobals(), {{0, cells}}, sharedStringTable(strings))}});
}

void readXls(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grid.xls"));
    writeFile(path, cadreWorkbook());
    const int maxRows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        SpreadsheetReader reader;
        if (!readKeptCells(state, reader, path, maxRows))
            break;
        // The check expects rowCount to report the whole used range of 65,536 rows and 8 columns,
        // even when only 999 rows are kept.
        if (reader.rowCount() != xlsRows || reader.columnCount() != 8)
            state.SkipWithError("wrong used range");
    }
    state.counters["rows"] = xlsRows;
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
}
// 0: keep the whole sheet; 999: the default row limit of the imports.
BENCHMARK(readXls)->Arg(0)->Arg(999)->Unit(benchmark::kMillisecond)->MinTime(3);

// The whole 100,000-row grid as the HTML table or the delimited text that many
// systems export under an .xls name.
void readTextXls(benchmark::State &state)
{
    // Range 1 selects the HTML table, and any other value selects tab-separated text.
    const bool html = state.range(0) == 1;
    const GridDescription &grid = cadreGrid();
    QString text = html ? QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body><table>\n") : QString();
    // No caption line is written, so the reader must report exactly benchRows rows.
    for (const QStringList &values : grid.rows) {
        text += html ? QStringLiteral("<tr><td>") + values.join(QStringLiteral("</td><td>"))
                           + QStringLiteral("</td></tr>\n")
                     : values.join(u'\t') + u'\n';
    }
    if (html)
        text += QStringLiteral("</table></body></html>");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grid.xls"));
    writeFile(path, text.toUtf8());
    for (auto _ : state) {
        SpreadsheetReader reader;
        // A table that is read short or wide ends the benchmark on the first round.
        if (!reader.open(path) || reader.rowCount() != benchRows || reader.columnCount() != 8) {
            state.SkipWithError("the text table was not read whole");
            break;
        }
        qsizetype characters = 0;
        for (int row = 1; row <= reader.rowCount(); ++row) {
            for (int column = 1; column <= reader.columnCount(); ++column)
                characters += reader.cellText(row, column).size();
        }
        benchmark::DoNotOptimize(characters);
    }
    state.counters["rows"] = benchRows;
}
// 1: an HTML table; 0: tab-separated text.
BENCHMARK(readTextXls)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3);

// One row of 200,000 cells (about 9 MB of XML) arriving in many chunks: reading stays
// linear in the size of the item rather than rescanning what came before.
void readXlsxLongRow(benchmark::State &state)
{
    // The sheet is one row of 200,000 inline-string cells whose texts are the numbers 1 to
    // 200,000.
    QByteArray sheet =
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1">)";
    for (int column = 1; column <= 200000; ++column)
        sheet += "<c t=\"inlineStr\"><is><t>" + QByteArray::number(column) + "</t></is></c>";
    sheet += "</row></sheetData></worksheet>";
    const QByteArray workbook =
        R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="s" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    const QByteArray rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("row.xlsx"));
    // The package holds only the workbook, its relationships and the sheet.
    writeFile(path, makeZip({{QStringLiteral("xl/workbook.xml"), workbook},
                             {QStringLiteral("xl/_rels/workbook.xml.rels"), rels},
                             {QStringLiteral("xl/worksheets/sheet1.xml"), sheet}}));
    for (auto _ : state) {
        SpreadsheetReader reader;
        // Every column of the single row must be found, so the reader walks the whole 9 MB item.
        if (!reader.open(path, 999, 512) || reader.columnCount() != 200000)
            state.SkipWithError(reader.errorString().toUtf8().constData());
    }
    // The counter reports the size of the sheet XML, not the zipped file.
    state.counters["xmlBytes"] = static_cast<double>(sheet.size());
}
BENCHMARK(readXlsxLongRow)->Unit(benchmark::kMillisecond)->MinTime(2);

// A device that counts what is written to it and keeps nothing.
class CountingDevice : public QIODevice
{
public:
    // The device is opened write-only here so that writes to it are accepted from the start.
    CountingDevice() { open(QIODevice::WriteOnly); }
    qint64 written = 0;

protected:
    // Returning -1 reports a read as an error, because the device is only ever written.
    qint64 readData(char *, qint64) override { return -1; }
    // The full size is reported as written so that writers see every write complete, and the bytes
    // are dropped.
    qint64 writeData(const char *, qint64 size) override
    {
        written += size;
        return size;
    }
};

// sheet-dump of 600 cells that share one 1 MB string: about 630 MB of JSON, read and
// written as it goes.
void dumpSharedStrings(benchmark::State &state)
{
    // Each shared-string reference later expands to this 1,000,000-character text.
    const QByteArray text(1'000'000, 'w');
    const QByteArray strings =
        R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>)" + text + "</t></si></sst>";
    QByteArray sheet = R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
    // 200 rows of 3 cells each give 600 cells, and every cell points at shared string 0.
    for (int row = 1; row <= 200; ++row) {
        sheet += "<row r=\"" + QByteArray::number(row) + "\">";
        for (int column = 0; column < 3; ++column)
            sheet += "<c t=\"s\"><v>0</v></c>";
        sheet += "</row>";
    }
    sheet += "</sheetData></worksheet>";
    const QByteArray workbook =
        R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="s" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    const QByteArray rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>)";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared.xlsx"));
    writeFile(path, makeZip({{QStringLiteral("xl/workbook.xml"), workbook},
                             {QStringLiteral("xl/_rels/workbook.xml.rels"), rels},
                             {QStringLiteral("xl/sharedStrings.xml"), strings},
                             {QStringLiteral("xl/worksheets/sheet1.xml"), sheet}}));
    qint64 written = 0;
    for (auto _ : state) {
        SpreadsheetReader reader;
        CountingDevice out;
        // Failing to open or to dump the sheet ends the benchmark on the first round.
        if (!reader.open(path, 200, 60) || !writeSheetJson(reader, 200, 60, out)) {
            state.SkipWithError("the sheet was not dumped");
            break;
        }
        // Only the last round's byte count is kept for the counter.
        written = out.written;
    }
    state.counters["outputBytes"] = static_cast<double>(written);
}
BENCHMARK(dumpSharedStrings)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

BENCHMARK_MAIN();
