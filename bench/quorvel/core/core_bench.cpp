/*
 * Measures pinyin conversion of about a megabyte of mixed text, both as one string and as
 * 16-character slices. It also measures the initials of a short name and a ConfSet/ConfGet round
 * trip on a benchmark database. Each benchmark builds its text once, outside the timed loop.
 */
#include "core/pinyin.h"
#include "database/database.h"
#include "database/helpers/confstore.h"
#include "benchdatabase.h"

#include <benchmark/benchmark.h>

using namespace quorvel;

namespace {

// About 1 MB of UTF-16 text: Chinese, Latin letters, digits and punctuation mixed.
QString megabyteOfText()
{
    const QString piece = QStringLiteral("中共某某市委组织部干部一科 Cadre 2010年度考核，民主测评（第3轮）");
    QString text;
    // The loop counts UTF-16 bytes, two per character. It stops after the first piece that brings
    // the total to 1,048,576 bytes or more.
    while (text.size() * 2 < (1 << 20))
        text += piece;
    return text;
}

void BM_PinyinFullMegabyte(benchmark::State &state)
{
    const QString text = megabyteOfText();
    for (auto _ : state)
        benchmark::DoNotOptimize(PinyinFull(text));
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(BM_PinyinFullMegabyte);

// PinyinFull stops at 20 letters; this one reads every character of the text.
void BM_PinyinFullLinesOfAMegabyte(benchmark::State &state)
{
    const QString text = megabyteOfText();
    QStringList lines;
    // The text is cut into slices of 16 characters, and the last slice may be shorter.
    for (qsizetype i = 0; i < text.size(); i += 16)
        lines << text.mid(i, 16);
    for (auto _ : state) {
        for (const QString &line : lines)
            benchmark::DoNotOptimize(PinyinFull(line));
    }
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(BM_PinyinFullLinesOfAMegabyte)->Unit(benchmark::kMillisecond);

void BM_PinyinInitialsName(benchmark::State &state)
{
    const QString name = QStringLiteral("张 三丰");
    for (auto _ : state)
        benchmark::DoNotOptimize(PinyinInitials(name, true));
}
BENCHMARK(BM_PinyinInitialsName);

void BM_ConfSetGetRoundTrip(benchmark::State &state)
{
    bench::BenchDatabase data;
    if (!data.usableFor(state))
        return;
    Database *db = &data.db();
    // Counting up gives each round a value that differs from the last one, so every ConfSet writes
    // a change.
    int i = 0;
    for (auto _ : state) {
        const QString value = QString::number(++i);
        ConfSet(*db, QStringLiteral("测评图设置"), QStringLiteral("X轴倾斜"), value);
        benchmark::DoNotOptimize(ConfGet(*db, QStringLiteral("测评图设置"), QStringLiteral("X轴倾斜")));
    }
}
BENCHMARK(BM_ConfSetGetRoundTrip)->Unit(benchmark::kMicrosecond);

} // namespace
