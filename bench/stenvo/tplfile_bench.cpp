/*
 * Measures how long a large template takes to serialise and parse, both with and without the file
 * system, so the two costs can be told apart. largeTemplate builds one fixed content. The write
 * and read benchmarks share one file in the temporary directory, and the byte benchmarks share one
 * in-memory buffer built before timing starts.
 */
#include "tplfile.h"

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace stenvo;

namespace {

// 200 output items of 4 recognition items with 5 points each (side A).
TemplateContent largeTemplate()
{
    // The template holds 4,000 points in all (200 × 4 × 5). Names cycle through Q0 to Q9, so they
    // repeat every ten items, and the side A image is 120,000 filler bytes.
    TemplateContent c;
    c.name = u"期末考试答题卡";
    c.imageA.assign(120000, 0xC3);
    for (int i = 0; i < 200; ++i) {
        COutPutItem item;
        item.name = u"Q" + std::u16string(1, char16_t(u'0' + i % 10));
        for (int r = 0; r < 4; ++r) {
            CRecItem rec;
            for (int p = 0; p < 5; ++p) {
                RecPoint point;
                point.value = std::u16string(1, char16_t(u'A' + p));
                point.selected = 1;
                point.geometry = BoxGeometry{0.1, 0.2,     0.01,    0.01,    0.3 + p * 0.01, 0.6, 0.1 + r * 0.05,
                                             0.8, 100 + i, 125 + i, 200 + p, 225 + p};
                point.inkRatio = 0.19;
                rec.sideA.push_back(point);
            }
            item.recItems.push_back(rec);
        }
        c.outputItems.push_back(item);
    }
    return c;
}

const std::filesystem::path &benchPath()
{
    // The path is built once on first use. BM_TplWrite overwrites the file each iteration, and
    // BM_TplRead reads what its own setup wrote.
    static const std::filesystem::path path = std::filesystem::temp_directory_path() / "stenvo_bench.tpl";
    return path;
}

void BM_TplWrite(benchmark::State &state)
{
    const TemplateContent content = largeTemplate();
    TplFile file;
    for (auto _ : state) {
        if (!file.write(benchPath(), content))
            state.SkipWithError("write failed");
    }
    // The size is computed after the loop, so the serialised byte count is reported without being
    // timed.
    state.counters["bytes"] = static_cast<double>(TplFile::toBytes(content).size());
}
BENCHMARK(BM_TplWrite)->Unit(benchmark::kMillisecond);

void BM_TplRead(benchmark::State &state)
{
    TplFile file;
    // The file is written once before the loop, so only reading is timed.
    file.write(benchPath(), largeTemplate());
    for (auto _ : state) {
        TemplateContent content;
        if (!file.read(benchPath(), content))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(content.outputItems.data());
    }
}
BENCHMARK(BM_TplRead)->Unit(benchmark::kMillisecond);

// Serialisation alone, without the file system.
void BM_TplToBytes(benchmark::State &state)
{
    const TemplateContent content = largeTemplate();
    for (auto _ : state)
        benchmark::DoNotOptimize(TplFile::toBytes(content));
}
BENCHMARK(BM_TplToBytes)->Unit(benchmark::kMillisecond);

void BM_TplFromBytes(benchmark::State &state)
{
    const std::vector<std::uint8_t> bytes = TplFile::toBytes(largeTemplate());
    TplFile file;
    for (auto _ : state) {
        TemplateContent content;
        file.readBytes(bytes, content);
        benchmark::DoNotOptimize(content.outputItems.data());
    }
}
BENCHMARK(BM_TplFromBytes)->Unit(benchmark::kMillisecond);

} // namespace
