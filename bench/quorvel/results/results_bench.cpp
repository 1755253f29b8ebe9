/*
 * Benchmarks three result outputs of an evaluation: building the vote summary grid, exporting that
 * grid to an xlsx file, and writing the PDF evaluation report. BenchEvent sets up an SQLite
 * database with a three-category form and its indicators. It saves an event of numbered evaluatees
 * through saveEvent, then fills the event's tb_CPS rows with fixed counts and scores in one
 * update. main selects the offscreen platform unless one is already set, and creates the
 * QGuiApplication before any benchmark runs.
 */
#include "core/office/gridexporter.h"
#include "core/progress.h"
#include "benchdatabase.h"
#include "database/database.h"
#include "evaluation/eventsave.h"
#include "evaluation/sheetassignment.h"
#include "results/report/evaluationreport.h"
#include "results/resultgrids.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

using namespace quorvel;
using namespace Qt::StringLiterals;

namespace {

// A file database with one event of `evaluatees` evaluatees on a form of `indicators`
// indicators, its six result rows per evaluatee filled with counts and scores.
struct BenchEvent
{
    // Default arguments give an SQLite file with the program's schema.
    bench::BenchDatabase data;
    Database *db = nullptr;
    int eventId = 0;

    BenchEvent(int evaluatees, int indicators)
    {
        // Aborts the whole program instead of skipping, because the constructor has no benchmark
        // state to report to.
        if (!data.ok())
            qFatal("cannot open the benchmark database: %s", qPrintable(data.error()));
        db = &data.db();
        // The form declares 10 for mNum, three rater categories with weights 5, 3 and 2, and 4
        // options in each of two option counts.
        const int form =
            int(db->insert(u"tb_cpb"_s,
                           {u"name"_s, u"khmethod"_s, u"mNum"_s, u"isold"_s, u"tbrlb1"_s, u"tbrlb2"_s, u"tbrlb3"_s,
                            u"qz1"_s, u"qz2"_s, u"qz3"_s, u"optNum1"_s, u"optNum2"_s},
                           {u"基准表"_s, 1, 10, false, u"领导"_s, u"中层"_s, u"群众"_s, 5, 3, 2, 4, 4}, u"id"_s));
        // Every indicator has weight 1.0 and four options, each with its own description.
        for (int i = 1; i <= indicators; ++i)
            db->insert(u"tb_cpbi"_s,
                       {u"bid"_s, u"cpi"_s, u"ord"_s, u"qz"_s, u"itemnum"_s, u"idesc1"_s, u"idesc2"_s, u"idesc3"_s,
                        u"idesc4"_s},
                       {form, u"测评指标%1"_s.arg(i), i, 1.0, 4, u"好"_s, u"较好"_s, u"一般"_s, u"差"_s}, u"id"_s);
        EventDraft draft;
        draft.event.cpmc = u"基准测评"_s;
        draft.event.cplb = u"干部测评"_s;
        draft.event.RevP = 60;
        draft.formName = u"基准表"_s;
        std::vector<Evaluatee> names;
        for (int i = 0; i < evaluatees; ++i)
            names.push_back({0, u"对象%1"_s.arg(i + 1), 0, 0});
        // Passes 10, the same number as the form's mNum.
        appendEvaluatees(draft.evaluatees, names, 10);
        draft.listChanged = true;
        eventId = saveEvent(*db, draft).eventId;

        // Builds a single SET clause; for indicator 3 it adds I3_1=30,I3_2=20,I3_3=8,I3_4=2,f3=83
        // (80 + 3 % 15). Indicator 15 gets f15=80. The four counts always sum to 60, the ActiveP
        // value.
        QStringList sets{u"ActiveP=60"_s, u"f0=88.5"_s};
        for (int i = 1; i <= indicators; ++i)
            sets << u"I%1_1=30,I%1_2=20,I%1_3=8,I%1_4=2,f%1=%2"_s.arg(i).arg(80 + i % 15);
        // With only CPID in the WHERE clause, every result row of the event gets the same counts
        // and scores.
        db->execute(u"update tb_CPS set "_s + sets.join(u',') + u" where CPID=?"_s, {eventId});
    }
};

void BM_VoteSummaryModel(benchmark::State &state)
{
    BenchEvent event(int(state.range(0)), 30);
    // The context is loaded once, outside the timed loop, so only building the grid is measured.
    const ResultContext context = *loadResultContext(*event.db, event.eventId);
    for (auto _ : state)
        benchmark::DoNotOptimize(buildVoteSummary(*event.db, context, 0));
}
BENCHMARK(BM_VoteSummaryModel)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_VoteSummaryExport(benchmark::State &state)
{
    BenchEvent event(int(state.range(0)), 30);
    const ResultContext context = *loadResultContext(*event.db, event.eventId);
    const QString path = event.data.filePath(u"votes.xlsx"_s);
    for (auto _ : state) {
        // Each iteration builds the grid again and overwrites the same file, so the export time
        // includes building it.
        const ResultGrid grid = buildVoteSummary(*event.db, context, 0);
        GridExporter exporter;
        if (!exporter.write(grid.grid, path))
            state.SkipWithError("export failed");
    }
}
BENCHMARK(BM_VoteSummaryExport)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_Report(benchmark::State &state)
{
    BenchEvent event(int(state.range(0)), 30);
    const QString path = event.data.filePath(u"report.pdf"_s);
    NullProgress progress;
    // The first report builds the single-person rows; the timed ones find them there.
    writeEvaluationReport(*event.db, event.eventId, path, progress);
    for (auto _ : state) {
        if (!writeEvaluationReport(*event.db, event.eventId, path, progress).outcome.ok)
            state.SkipWithError("report failed");
    }
}
// 50 evaluatees and only three iterations, since each iteration writes a whole PDF.
BENCHMARK(BM_Report)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // Allows the program to run without a display; a platform set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // An unknown command-line argument ends the program with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
