// Feeds arbitrary bytes to the .xlsx reader as a package held in memory.
// Whatever it refuses must say why; whatever it reads must be a sound set of cells.

#include "sheetcellscheck.h"
#include "xlsxsheetreader.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    constexpr int maxRows = 40;
    constexpr int maxColumns = 12;
    SheetCells cells;
    cells.setLimits(maxRows, maxColumns);
    XlsxSheetReader reader;
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    if (reader.readData(bytes, &cells))
        checkSheetCells(cells, maxRows, maxColumns);
    else if (reader.errorString().isEmpty() || reader.failure() == XlsxSheetReader::Failure::None)
        std::abort();
    return 0;
}
