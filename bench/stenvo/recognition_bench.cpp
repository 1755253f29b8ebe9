#include "realisticsheets.h"

#include "sheetrecognizer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <filesystem>

#include <sys/resource.h>
#include <QProcess>

#include <benchmark/benchmark.h>

using namespace stenvo;
using namespace stenvo::answersheets;

namespace {

// An A4 sheet of 100 questions of 5 options: 500 boxes.
Design a4Design()
{
    Design d;
    d.pageWidth = 210;
    d.pageHeight = 297;
    d.questionColumns = 4;
    d.rowsPerColumn = 25;
    d.options = 5;
    d.optionPitch = 6.5;
    return d;
}

Marks someMarks(const Design &d, std::uint32_t seed)
{
    Random r(seed);
    Marks marks;
    const Mark kinds[] = {Mark::Pencil, Mark::Pen, Mark::Tick};
    for (int q = 0; q < d.questions(); ++q)
        if (r.below(10) < 8)
            marks[{q, r.below(d.options)}] = kinds[r.below(3)];
    return marks;
}

const RecognitionTemplate &a4Template()
{
    static const RecognitionTemplate tpl = [] {
        std::string error;
        return *RecognitionTemplate::prepare(makeTemplate(a4Design(), 300), error);
    }();
    return tpl;
}

// Times the reading of one decoded picture with the A4 template; `photograph` requires it to
// be read as a photograph.
void timeReading(benchmark::State &state, const GreyImage &picture, bool photograph = false)
{
    const RecognitionTemplate &tpl = a4Template();
    for (auto _ : state) {
        const SheetReading reading = recogniseSheet(tpl, picture, nullptr);
        if (!reading.ok || (photograph && !reading.sideA.photograph))
            state.SkipWithError(photograph ? "photograph not read" : "sheet not read");
        benchmark::DoNotOptimize(reading.line.data());
    }
}

// One 300-dpi sheet already decoded: straighten, frame, check, measure 500 boxes, compose.
void BM_RecogniseSheet(benchmark::State &state)
{
    const Design d = a4Design();
    Scan s;
    s.dpi = 300;
    s.degrees = 0.8;
    const GreyImage scan = drawSheet(d, someMarks(d, 3), s);
    timeReading(state, scan);
}
BENCHMARK(BM_RecogniseSheet)->Unit(benchmark::kMillisecond);

// One 300-dpi scan as offices deliver it: pen and pencil, an uneven lamp, turned 2.5
// degrees, scaled, JPEG 70, already decoded.
void BM_RecogniseUnevenScan(benchmark::State &state)
{
    const Design d = a4Design();
    Random r(11);
    const Answers answers = randomAnswers(d, r);
    ScanLike s;
    s.degrees = 2.5;
    s.scale = 1.02;
    s.shading = 0.2;
    s.jpegQuality = 70;
    const GreyImage scan = scanLike(drawFilledPage(d, answers, 300, 11), 300, s, 11);
    timeReading(state, scan);
}
BENCHMARK(BM_RecogniseUnevenScan)->Unit(benchmark::kMillisecond);

// A 12-megapixel phone photograph of a filled A4 sheet, already decoded: the scan reading
// gives up, the frame's corners are found and the sheet is read through the perspective.
void BM_RecognisePhotograph(benchmark::State &state)
{
    const Design d = a4Design();
    Random r(12);
    const Answers answers = randomAnswers(d, r);
    PhotoLike p = PhotoLike::random(r);
    const GreyImage photo = photographLike(drawFilledPage(d, answers, 300, 12), p, 12);
    timeReading(state, photo, true);
    state.counters["megapixels"] = photo.width * double(photo.height) / 1e6;
}
BENCHMARK(BM_RecognisePhotograph)->Unit(benchmark::kMillisecond);

// The whole command on ten 300-dpi JPEG sheets with --jobs 2, as a process; the rate is
// sheets per second.
void BM_RecogniseCommand(benchmark::State &state)
{
    const Design d = a4Design();
    const QString dir =
        QDir::temp().filePath(QStringLiteral("stenvo_bench_recognise_%1").arg(QCoreApplication::applicationPid()));
    QDir().mkpath(dir);
    TplFile file;
    file.write(std::filesystem::path(QDir(dir).filePath(QStringLiteral("a4.tpl")).toStdU16String()),
               makeTemplate(d, 300));
    QStringList arguments{QStringLiteral("recognise"), QDir(dir).filePath(QStringLiteral("a4.tpl")),
                          QStringLiteral("--jobs"), QString::number(state.range(0))};
    constexpr int kSheets = 10;
    for (int n = 0; n < kSheets; ++n) {
        Scan s;
        s.dpi = 300;
        s.degrees = -1.5 + 0.3 * n;
        s.seed = std::uint32_t(n + 1);
        const GreyImage sheet = drawSheet(d, someMarks(d, s.seed), s);
        QImage q(sheet.width, sheet.height, QImage::Format_Grayscale8);
        for (int y = 0; y < sheet.height; ++y)
            std::copy(sheet.row(y), sheet.row(y) + sheet.width, q.scanLine(y));
        const QString path = QDir(dir).filePath(QStringLiteral("sheet%1.jpg").arg(n));
        q.save(path, "JPEG", 85);
        arguments << path;
    }
    // The processor time of the command, which a loaded machine does not inflate as it
    // does the elapsed time.
    auto childSeconds = [] {
        rusage usage{};
        getrusage(RUSAGE_CHILDREN, &usage);
        return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    };
    const double before = childSeconds();
    for (auto _ : state) {
        QProcess process;
        process.start(QStringLiteral(STENVO_CLI_PATH), arguments);
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            state.SkipWithError("recognise failed");
    }
    state.counters["sheets/s"] = benchmark::Counter(double(kSheets) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["cpu_ms_per_sheet"] = (childSeconds() - before) * 1000.0 / (double(kSheets) * state.iterations());
    if (qEnvironmentVariableIsEmpty("STENVO_BENCH_KEEP"))
        QDir(dir).removeRecursively();
}
BENCHMARK(BM_RecogniseCommand)->Arg(1)->Arg(2)->ArgName("jobs")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
