#include "syntheticsheet.h"

#include "imaging/sidepipeline.h"
#include "imaging/qt/pictureloader.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace stenvo;
using namespace stenvo::testsheets;

namespace {

// A 300-dpi A4 sheet as a scanner writes it, saved once per run as a colour and a grey JPEG.
SheetLayout a4Layout()
{
    SheetLayout layout;
    layout.width = 2480;
    layout.height = 3508;
    layout.top = 400;
    layout.bottom = 3299;
    layout.left = 150;
    layout.right = 2329;
    layout.gridRows = 40;
    layout.gridColumns = 6;
    layout.boxesPerRow = 50;
    layout.degrees = 0.5;
    return layout;
}

// Removes the saved scans when the program ends.
struct SavedScans
{
    QStringList paths;
    ~SavedScans()
    {
        for (const QString &path : paths)
            QFile::remove(path);
    }
};

QString savedScan(bool colour)
{
    static SavedScans saved;
    static const GreyImage sheet = drawSheet(a4Layout());
    const QString path = QDir::temp().filePath(QStringLiteral("stenvo_bench_a4_%1_%2.jpg")
                                                   .arg(colour ? u"colour" : u"grey")
                                                   .arg(QCoreApplication::applicationPid()));
    if (!QFile::exists(path)) {
        QImage grey(sheet.width, sheet.height, QImage::Format_Grayscale8);
        for (int y = 0; y < sheet.height; ++y)
            std::copy(sheet.row(y), sheet.row(y) + sheet.width, grey.scanLine(y));
        const QImage image = colour ? grey.convertToFormat(QImage::Format_RGB32) : grey;
        image.save(path, "JPEG", 85);
        saved.paths << path;
    }
    return path;
}

void BM_LoadJpeg(benchmark::State &state)
{
    const QString path = savedScan(state.range(0) != 0);
    for (auto _ : state) {
        LoadedPicture picture = loadPicture(path);
        if (picture.status != LoadedPicture::Status::Loaded)
            state.SkipWithError("not loaded");
        benchmark::DoNotOptimize(picture.image.pixels.data());
    }
}
BENCHMARK(BM_LoadJpeg)->Arg(0)->Arg(1)->ArgName("colour")->Unit(benchmark::kMillisecond);

// What `stenvo-cli analyse` does in the process: load, straighten, turn, find the frame.
void BM_AnalyseInProcess(benchmark::State &state)
{
    const QString path = savedScan(state.range(0) != 0);
    for (auto _ : state) {
        LoadedPicture picture = loadPicture(path);
        const PreparedSide side = prepareSide(std::move(picture.image));
        if (!side.ok)
            state.SkipWithError("no frame");
        benchmark::DoNotOptimize(side.frame);
    }
}
BENCHMARK(BM_AnalyseInProcess)->Arg(0)->Arg(1)->ArgName("colour")->Unit(benchmark::kMillisecond);

// The whole command as a process, start-up included.
void BM_AnalyseCommand(benchmark::State &state)
{
    const QString path = savedScan(state.range(0) != 0);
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
        process.start(QStringLiteral(STENVO_CLI_PATH), {QStringLiteral("analyse"), path});
        if (!process.waitForFinished(10000) || process.exitCode() != 0)
            state.SkipWithError("analyse failed");
    }
    state.counters["cpu_ms"] = (childSeconds() - before) * 1000.0 / double(state.iterations());
}
BENCHMARK(BM_AnalyseCommand)->Arg(0)->Arg(1)->ArgName("colour")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
