/*
 * Times importing 3,000 answer sheets of 100 questions each, from '$'-separated text and from an
 * .xlsx grid. It also times answer statistics over those sheets, on SQLite and on PostgreSQL.
 * answer() produces the same value for a given sheet and question, so both files carry the same
 * answers. Each import round first adds a new questionnaire untimed. The statistics benchmark
 * imports once before it times anything.
 */
#include "core/office/griddescription.h"
#include "core/office/gridexporter.h"
#include "core/progress.h"
#include "questionnaire/answerimport.h"
#include "questionnaire/answerresults.h"
#include "questionnaire/questionnaire.h"
#include "questionnaire/questionnairedraft.h"

#include "benchdatabase.h"

#include <QFile>

#include <benchmark/benchmark.h>

using namespace quorvel;

namespace {

constexpr int kSheets = 3000;
constexpr int kQuestions = 100;

// The answer of a sheet to a question: mostly one letter, sometimes two, sometimes blank.
QString answer(int sheet, int question)
{
    // Sheet 0 gives "#" for question 0 and "D" for question 1. For question 3 it gives pick 39 %
    // 23 = 16, which makes "B" followed by "C", because 16 % 4 is 0.
    const int pick = (sheet * 7 + question * 13) % 23;
    if (pick == 0)
        return QStringLiteral("#");
    const QChar first(char16_t(u'A' + pick % 5));
    return pick % 4 == 0 ? QString(first) + QChar(char16_t(u'A' + (pick + 1) % 5)) : QString(first);
}

QString writeText(const QString &path)
{
    QByteArray text;
    for (int sheet = 0; sheet < kSheets; ++sheet) {
        QStringList fields;
        for (int q = 0; q < kQuestions; ++q)
            fields << answer(sheet, q);
        // Each sheet becomes one line of 100 answers joined by '$' and ended with CRLF.
        text += fields.join(u'$').toUtf8() + "\r\n";
    }
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}

QString writeSheet(const QString &path)
{
    GridDescription grid;
    // Sheet 0's answers fill the caption row, and sheets 1 to 2,999 fill the data rows, so the
    // grid holds all 3,000 answer lines.
    for (int q = 0; q < kQuestions; ++q)
        grid.columns << GridDescription::Column{answer(0, q), 0, true};
    for (int sheet = 1; sheet < kSheets; ++sheet) {
        QStringList cells;
        for (int q = 0; q < kQuestions; ++q)
            cells << answer(sheet, q);
        grid.rows << cells;
    }
    GridExporter().write(grid, path);
    return path;
}

int addQuestionnaire(Database &db)
{
    QuestionnaireDraft draft;
    draft.name = QStringLiteral("基准问卷");
    draft.questionCount = kQuestions;
    draft.defaultOptions = 5;
    draft.prepareRows();
    // Every question row of the draft is given the same cansel value of 2.
    for (auto &row : draft.rows)
        row.cansel = 2;
    int id = 0;
    // save writes the new questionnaire's id through the pointer, and that id is returned.
    draft.save(db, &id);
    return id;
}

void importBenchmark(benchmark::State &state, DbEngine engine, bool spreadsheet)
{
    bench::BenchDatabase data(engine);
    if (!data.usableFor(state))
        return;
    const QString file = spreadsheet ? writeSheet(data.filePath(QStringLiteral("answers.xlsx")))
                                     : writeText(data.filePath(QStringLiteral("answers.txt")));
    Database *db = &data.db();
    NullProgress progress;
    // Each round fills a questionnaire of its own, as users import one file after another: the
    // table grows, and no round meets the rows another round deleted.
    for (auto _ : state) {
        // Adding the questionnaire is kept out of the timing, so only AnswerImport::run is
        // measured.
        state.PauseTiming();
        const int wjid = addQuestionnaire(*db);
        state.ResumeTiming();
        const AnswerImport::Result result = AnswerImport::run(*db, {wjid, file, QStringLiteral("一处"), {}}, progress);
        if (!result.outcome.ok)
            state.SkipWithError(result.outcome.message.toStdString().c_str());
    }
    // One item is one answer, which comes to 300,000 per iteration.
    state.SetItemsProcessed(state.iterations() * kSheets * kQuestions);
}

void BM_ImportText3000x100(benchmark::State &state, DbEngine engine)
{
    importBenchmark(state, engine, false);
}

void BM_ImportXlsx3000x100(benchmark::State &state, DbEngine engine)
{
    importBenchmark(state, engine, true);
}

// Statistics of 3000 × 100 answers, without a filter (range 0) and with half the sheets (1).
void BM_Statistics3000x100(benchmark::State &state, DbEngine engine)
{
    bench::BenchDatabase data(engine);
    if (!data.usableFor(state))
        return;
    const QString file = writeText(data.filePath(QStringLiteral("answers.txt")));
    Database *db = &data.db();
    const int wjid = addQuestionnaire(*db);
    NullProgress progress;
    // The import happens once, before the loop, so each round times only the statistics.
    const AnswerImport::Result imported = AnswerImport::run(*db, {wjid, file, QString(), {}}, progress);
    SheetFilter filter;
    if (state.range(0) == 1) {
        QList<int> half;
        // The loop takes the sheet ids as consecutive numbers from imported.firstSheet and keeps
        // every second one, 1,500 sheets in all.
        for (int sheet = imported.firstSheet; sheet < imported.firstSheet + kSheets; sheet += 2)
            half << sheet;
        filter = half;
    }
    // With range 0 the filter stays default-constructed.
    for (auto _ : state)
        benchmark::DoNotOptimize(answerStatistics(*db, wjid, filter, progress));
}

} // namespace

// The iteration counts are fixed because every import round adds a new questionnaire's rows.
BENCHMARK_CAPTURE(BM_ImportText3000x100, sqlite, DbEngine::Sqlite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_ImportText3000x100, postgres, DbEngine::Postgres)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_ImportXlsx3000x100, sqlite, DbEngine::Sqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ImportXlsx3000x100, postgres, DbEngine::Postgres)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Statistics3000x100, sqlite, DbEngine::Sqlite)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_Statistics3000x100, postgres, DbEngine::Postgres)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
