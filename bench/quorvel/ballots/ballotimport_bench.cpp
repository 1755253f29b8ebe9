/*
 * Times the import of a generated 100,000-line ballot text file into one ballot sheet, on SQLite
 * and on PostgreSQL. writeBallotFile writes the file once into the benchmark database's folder.
 * The benchmark then adds one tb_cp row and one tb_cpby row that own the ballots. Each of its
 * three iterations clears that sheet's tb_CPInput rows untimed before it imports the same file
 * again.
 */
#include "ballots/ballotimport.h"
#include "ballots/ballotstore.h"
#include "core/progress.h"
#include "benchdatabase.h"

#include <QFile>

#include <benchmark/benchmark.h>

using namespace quorvel;

namespace {

constexpr int kLines = 100000;
constexpr int kPositions = 100;

// A scanner file: category first, then 100 marks with "#" blanks, groups separated by "$".
QString writeBallotFile(const QString &path)
{
    QByteArray text;
    // Each line holds 1 category digit, 100 marks, 10 "$" separators and CRLF, which is 113 bytes,
    // so 16 spare bytes per line is enough.
    text.reserve(kLines * (kPositions + 16));
    for (int line = 0; line < kLines; ++line) {
        text += char('1' + line % 4);
        for (int p = 0; p < kPositions; ++p) {
            const int pick = (line * 7 + p * 13) % 11;
            text += pick == 0 ? '#' : char('A' + pick % 4);
            if (p % 10 == 9)
                text += '$';
        }
        text += "\r\n";
    }
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}

// Reading and storing a 100,000-line ballot file into an empty sheet, on each engine.
void BM_ImportBallotFile100000(benchmark::State &state, DbEngine engine)
{
    bench::BenchDatabase data(engine);
    if (!data.usableFor(state))
        return;
    Database &db = data.db();
    const QString path = writeBallotFile(data.filePath(QStringLiteral("ballots.txt")));
    const int cpid = int(
        db.insert(QStringLiteral("tb_cp"), {QStringLiteral("cpmc")}, {QStringLiteral("基准")}, QStringLiteral("id")));
    const int cpbyid = int(db.insert(QStringLiteral("tb_cpby"), {QStringLiteral("cpid"), QStringLiteral("mNum")},
                                     {cpid, 5}, QStringLiteral("cpbyid")));
    BallotStore store(db, cpid, cpbyid);
    BallotImportOptions options;
    options.category = BallotImportOptions::FromFile;
    options.categoryColumn = true;
    NullProgress progress;
    for (auto _ : state) {
        state.PauseTiming();
        // Removing the previous iteration's rows starts every import on an empty sheet, so
        // result.stored can be checked against kLines. The delete is left out of the timing.
        db.execute(QStringLiteral("delete from tb_CPInput where CPBYID=?"), {cpbyid});
        state.ResumeTiming();
        const BallotImport::Result result = BallotImport::importFile(db, store, path, options, kPositions, progress);
        if (!result.outcome.ok || result.stored != kLines)
            state.SkipWithError("import failed");
    }
    // One item is one ballot line, 100,000 per iteration.
    state.SetItemsProcessed(state.iterations() * kLines);
}

} // namespace

BENCHMARK_CAPTURE(BM_ImportBallotFile100000, sqlite, DbEngine::Sqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ImportBallotFile100000, postgres, DbEngine::Postgres)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
