#include "core/office/griddescription.h"
#include "core/office/gridexporter.h"
#include "core/progress.h"
#include "database/connectionsettings.h"
#include "database/database.h"
#include "database/schema/schemacreator.h"
#include "questionnaire/answerimport.h"
#include "questionnaire/answerresults.h"
#include "questionnaire/questionnaire.h"
#include "questionnaire/questionnairedraft.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace quorvel;

namespace {

constexpr int kSheets = 3000;
constexpr int kQuestions = 100;

// The answer of a sheet to a question: mostly one letter, sometimes two, sometimes blank.
QString answer(int sheet, int question)
{
    const int pick = (sheet * 7 + question * 13) % 23;
    if (pick == 0)
        return QStringLiteral("#");
    const QChar first(char16_t(u'A' + pick % 5));
    return pick % 4 == 0 ? QString(first) + QChar(char16_t(u'A' + (pick + 1) % 5)) : QString(first);
}

QString writeText(const QTemporaryDir &dir)
{
    QByteArray text;
    for (int sheet = 0; sheet < kSheets; ++sheet) {
        QStringList fields;
        for (int q = 0; q < kQuestions; ++q)
            fields << answer(sheet, q);
        text += fields.join(u'$').toUtf8() + "\r\n";
    }
    const QString path = QDir(dir.path()).filePath(QStringLiteral("answers.txt"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}

QString writeSheet(const QTemporaryDir &dir)
{
    GridDescription grid;
    for (int q = 0; q < kQuestions; ++q)
        grid.columns << GridDescription::Column{answer(0, q), 0, true};
    for (int sheet = 1; sheet < kSheets; ++sheet) {
        QStringList cells;
        for (int q = 0; q < kQuestions; ++q)
            cells << answer(sheet, q);
        grid.rows << cells;
    }
    const QString path = QDir(dir.path()).filePath(QStringLiteral("answers.xlsx"));
    GridExporter().write(grid, path);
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
    if (db && !db->tableExists(QStringLiteral("tb_wjdc")))
        createSchema(*db);
    return db;
}

int addQuestionnaire(Database &db)
{
    QuestionnaireDraft draft;
    draft.name = QStringLiteral("基准问卷");
    draft.questionCount = kQuestions;
    draft.defaultOptions = 5;
    draft.prepareRows();
    for (auto &row : draft.rows)
        row.cansel = 2;
    int id = 0;
    draft.save(db, &id);
    return id;
}

void importBenchmark(benchmark::State &state, bool spreadsheet)
{
    QTemporaryDir dir;
    const QString file = spreadsheet ? writeSheet(dir) : writeText(dir);
    QString error;
    auto db = openDatabase(dir, &error);
    if (!db) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    const int wjid = addQuestionnaire(*db);
    NullProgress progress;
    for (auto _ : state) {
        state.PauseTiming();
        deleteAnswers(*db, wjid);
        state.ResumeTiming();
        const AnswerImport::Result result = AnswerImport::run(*db, {wjid, file, QStringLiteral("一处"), {}}, progress);
        if (!result.outcome.ok)
            state.SkipWithError(result.outcome.message.toStdString().c_str());
    }
    deleteQuestionnaire(*db, wjid);
    state.SetItemsProcessed(state.iterations() * kSheets * kQuestions);
}

void BM_ImportText3000x100(benchmark::State &state)
{
    importBenchmark(state, false);
}
BENCHMARK(BM_ImportText3000x100)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportXlsx3000x100(benchmark::State &state)
{
    importBenchmark(state, true);
}
BENCHMARK(BM_ImportXlsx3000x100)->Unit(benchmark::kMillisecond)->Iterations(3);

// Statistics of 3000 × 100 answers, without a filter (range 0) and with half the sheets (1).
void BM_Statistics3000x100(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = writeText(dir);
    QString error;
    auto db = openDatabase(dir, &error);
    if (!db) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    const int wjid = addQuestionnaire(*db);
    NullProgress progress;
    const AnswerImport::Result imported = AnswerImport::run(*db, {wjid, file, QString(), {}}, progress);
    SheetFilter filter;
    if (state.range(0) == 1) {
        QList<int> half;
        for (int sheet = imported.firstSheet; sheet < imported.firstSheet + kSheets; sheet += 2)
            half << sheet;
        filter = half;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(answerStatistics(*db, wjid, filter, progress));
    deleteQuestionnaire(*db, wjid);
}
BENCHMARK(BM_Statistics3000x100)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
