#include "syntheticsheet.h"

#include "answergrid.h"
#include "sheetrenderer.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace stenvo;
using namespace stenvo::testsheets;

namespace {

// An A4 sheet at 300 dpi with 2,000 boxes (40 rows of 50), as the sheet view draws it.
CStenvoDoc &a4Template()
{
    static CStenvoDoc doc = [] {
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
        CStenvoDoc d;
        d.content().name = u"bench";
        d.sheet(Side::A).image = drawSheet(layout);
        d.sheet(Side::A).frame = TableFrame{layout.top, layout.bottom, layout.left, layout.right};
        AnswerGrid grid;
        grid.rows = 40;
        grid.columns = 50;
        grid.originX = layout.left + 18;
        grid.originY = layout.top + 20;
        grid.stepX = 40;
        grid.stepY = 70;
        grid.boxWidth = 24;
        grid.boxHeight = 24;
        addAnswerGrid(d, grid);
        return d;
    }();
    return doc;
}

void paintInto(benchmark::State &state, const QSize &size)
{
    const CStenvoDoc &doc = a4Template();
    const QImage sheet = SheetRenderer::sheetImage(*doc.sheet(Side::A).image);
    QImage canvas(size, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&canvas);
        SheetRenderer::paint(painter, doc, sheet, canvas.rect(), std::nullopt);
        painter.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
}

// The whole sheet, as printing and a full repaint draw it.
void BM_RedrawWholeSheet(benchmark::State &state)
{
    paintInto(state, QSize(2480, 3508));
}
BENCHMARK(BM_RedrawWholeSheet)->Unit(benchmark::kMillisecond);

// One screenful of the view at 1:1 (1920 x 1080 pixels of the sheet).
void BM_RedrawViewport(benchmark::State &state)
{
    paintInto(state, QSize(1920, 1080));
}
BENCHMARK(BM_RedrawViewport)->Unit(benchmark::kMillisecond);

} // namespace
