#include "ballots/ballotimport.h"
#include "ballots/ballotstore.h"
#include "core/progress.h"
#include "database/connectionsettings.h"
#include "database/database.h"
#include "database/schema/schemacreator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace quorvel;

namespace {

constexpr int kLines = 100000;
constexpr int kPositions = 100;

// A scanner file: category first, then 100 marks with "#" blanks, groups separated by "$".
QString writeBallotFile(const QTemporaryDir &dir)
{
    QByteArray text;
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
    const QString path = QDir(dir.path()).filePath(QStringLiteral("ballots.txt"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}

// QUORVEL_BENCH_PG names a server database to run on instead of a SQLite file.
std::unique_ptr<Database> openDatabase(const QTemporaryDir &dir, QString *error)
{
    const QByteArray server = qgetenv("QUORVEL_BENCH_PG");
    std::unique_ptr<Database> db;
    if (!server.isEmpty()) {
        db = Database::open(ConnectionSettings::fromConnInfo(QString::fromLocal8Bit(server)), error);
    } else {
        const QString file = QDir(dir.path()).filePath(QStringLiteral("bench.db"));
        QFile(file).open(QIODevice::WriteOnly);
        db = Database::open(ConnectionSettings::sqlite(file), error);
    }
    if (db && !db->tableExists(QStringLiteral("tb_CPInput")))
        createSchema(*db);
    return db;
}

// Reading and storing a 100,000-line ballot file into an empty sheet.
void BM_ImportBallotFile100000(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = writeBallotFile(dir);
    QString error;
    auto db = openDatabase(dir, &error);
    if (!db) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    const int cpid = int(
        db->insert(QStringLiteral("tb_cp"), {QStringLiteral("cpmc")}, {QStringLiteral("基准")}, QStringLiteral("id")));
    const int cpbyid = int(db->insert(QStringLiteral("tb_cpby"), {QStringLiteral("cpid"), QStringLiteral("mNum")},
                                      {cpid, 5}, QStringLiteral("cpbyid")));
    BallotStore store(*db, cpid, cpbyid);
    BallotImportOptions options;
    options.category = BallotImportOptions::FromFile;
    options.categoryColumn = true;
    NullProgress progress;
    for (auto _ : state) {
        state.PauseTiming();
        db->execute(QStringLiteral("delete from tb_CPInput where CPBYID=?"), {cpbyid});
        state.ResumeTiming();
        const BallotImport::Result result = BallotImport::importFile(*db, store, path, options, kPositions, progress);
        if (!result.outcome.ok || result.stored != kLines)
            state.SkipWithError("import failed");
    }
    db->execute(QStringLiteral("delete from tb_CPInput where CPID=?"), {cpid});
    db->execute(QStringLiteral("delete from tb_cpby where cpid=?"), {cpid});
    db->execute(QStringLiteral("delete from tb_cp where id=?"), {cpid});
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ImportBallotFile100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
