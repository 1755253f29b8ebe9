#include "syntheticsheet.h"

#include "imaging/boxmeasurement.h"
#include "imaging/framedetector.h"
#include "imaging/sidepipeline.h"
#include "imaging/straightener.h"

#include <benchmark/benchmark.h>

using namespace stenvo;
using namespace stenvo::testsheets;

namespace {

// An A4 page scanned at 300 dpi, turned by half a degree.
const GreyImage &a4Scan()
{
    static const GreyImage image = [] {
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
        return drawSheet(layout);
    }();
    return image;
}

const std::vector<std::uint8_t> &a4Stored()
{
    static const std::vector<std::uint8_t> bytes = encodeSide(prepareSide(a4Scan()).image);
    return bytes;
}

// Import steps 2-5 on a grey picture: straighten, turn, find the frame, encode.
void BM_ImportPipeline(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        GreyImage copy = a4Scan();
        state.ResumeTiming();
        PreparedSide side = prepareSide(std::move(copy));
        if (!side.ok)
            state.SkipWithError("no frame");
        std::vector<std::uint8_t> pcx = encodeSide(side.image);
        benchmark::DoNotOptimize(pcx.data());
    }
}
BENCHMARK(BM_ImportPipeline)->Unit(benchmark::kMillisecond);

// The straightening step alone (binarisation, filters, two line fits).
void BM_Straighten(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        GreyImage copy = a4Scan();
        state.ResumeTiming();
        benchmark::DoNotOptimize(measureSkew(copy));
    }
}
BENCHMARK(BM_Straighten)->Unit(benchmark::kMillisecond);

// Frame detection alone on an already cleaned A4 page.
void BM_FrameDetection(benchmark::State &state)
{
    const GreyImage cleaned = prepareSide(a4Scan()).image;
    for (auto _ : state) {
        state.PauseTiming();
        GreyImage copy = cleaned;
        state.ResumeTiming();
        benchmark::DoNotOptimize(detectFrame(copy));
    }
}
BENCHMARK(BM_FrameDetection)->Unit(benchmark::kMillisecond);

// Reload: decode the stored 1-bit PCX and find the frame.
void BM_ReloadPipeline(benchmark::State &state)
{
    const std::vector<std::uint8_t> &bytes = a4Stored();
    for (auto _ : state) {
        ReloadedSide side = reloadSide(bytes);
        if (!side.ok)
            state.SkipWithError("no frame");
        benchmark::DoNotOptimize(side.frame);
    }
}
BENCHMARK(BM_ReloadPipeline)->Unit(benchmark::kMillisecond);

// One 25 x 25 box holding a mark of two strokes.
void BM_MeasureBox(benchmark::State &state)
{
    GreyImage image(200, 200, 255);
    drawFrame(image, 50, 74, 50, 74, 1);
    fillRect(image, 55, 55, 69, 58);
    fillRect(image, 60, 59, 63, 70);
    const PixelBox box{51, 73, 51, 73};
    for (auto _ : state)
        benchmark::DoNotOptimize(measureBox(image, box));
}
BENCHMARK(BM_MeasureBox);

} // namespace
