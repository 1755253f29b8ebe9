// Reads a generated sheet with a template whose points carry arbitrary geometry and
// output settings taken from the input, as a damaged or hostile TPL file could carry
// them. Recognition must finish, in time proportional to the picture, and its line must
// hold one field per output item.

#include "syntheticsheet.h"

#include "sheetrecognizer.h"

#include "imaging/sidepipeline.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

struct Fixture
{
    stenvo::GreyImage sheet;
    std::vector<std::uint8_t> pcx;
};

const Fixture &fixture()
{
    static const Fixture f = [] {
        stenvo::testsheets::SheetLayout layout;
        layout.width = 500;
        layout.height = 700;
        layout.top = 100;
        layout.bottom = 599;
        layout.left = 50;
        layout.right = 449;
        layout.gridRows = 4;
        layout.gridColumns = 2;
        layout.boxesPerRow = 6;
        Fixture x;
        x.sheet = stenvo::testsheets::drawSheet(layout);
        x.pcx = stenvo::encodeSide(stenvo::prepareSide(x.sheet).image);
        return x;
    }();
    return f;
}

template<typename T>
T take(const std::uint8_t *&data, std::size_t &size)
{
    T value{};
    const std::size_t n = std::min(size, sizeof(T));
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace stenvo;
    TemplateContent content;
    content.imageA = fixture().pcx;
    const int outputs = 1 + take<std::uint8_t>(data, size) % 4;
    for (int o = 0; o < outputs; ++o) {
        COutPutItem item;
        item.multiMode = take<std::int32_t>(data, size);
        item.recognitionType = take<std::int32_t>(data, size);
        CRecItem rec;
        const int points = take<std::uint8_t>(data, size) % 6;
        for (int p = 0; p < points; ++p) {
            RecPoint point;
            point.value = u"A";
            point.geometry.topMargin = take<double>(data, size);
            point.geometry.bottomMargin = take<double>(data, size);
            point.geometry.leftMargin = take<double>(data, size);
            point.geometry.rightMargin = take<double>(data, size);
            rec.sideA.push_back(point);
        }
        item.recItems.push_back(rec);
        content.outputItems.push_back(item);
    }
    std::string error;
    const auto tpl = RecognitionTemplate::prepare(content, error);
    if (!tpl)
        std::abort(); // the template's picture is a good one
    RecognitionOptions options;
    options.keepCrops = true;
    const SheetReading reading = recogniseSheet(*tpl, fixture().sheet, nullptr, options);
    if (!reading.ok)
        std::abort();
    if (std::count(reading.line.begin(), reading.line.end(), u'$') != outputs - 1)
        std::abort();
    return 0;
}
