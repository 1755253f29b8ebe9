// Feeds arbitrary bytes to the .xls reader, both as a compound document and as a bare
// BIFF stream (which reaches the record parser without the container in the way).
// Whatever it refuses must say why; whatever it reads must be a sound set of cells.

#include "sheetcellscheck.h"
#include "textsheetreader.h"
#include "xlssheetreader.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    constexpr int maxRows = 40;
    constexpr int maxColumns = 12;
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    {
        SheetCells cells;
        cells.setLimits(maxRows, maxColumns);
        XlsSheetReader reader;
        if (reader.readData(bytes, &cells))
            checkSheetCells(cells, maxRows, maxColumns);
        else if (reader.errorString().isEmpty() || reader.failure() == XlsSheetReader::Failure::None)
            std::abort();
    }
    {
        SheetCells cells;
        cells.setLimits(maxRows, maxColumns);
        XlsSheetReader reader;
        if (reader.readStream(bytes, &cells))
            checkSheetCells(cells, maxRows, maxColumns);
        else if (reader.errorString().isEmpty() || reader.failure() == XlsSheetReader::Failure::None)
            std::abort();
    }
    {
        // Files that only carry an .xls name: HTML tables and delimited text.
        SheetCells cells;
        cells.setLimits(maxRows, maxColumns);
        TextSheetReader reader;
        if (reader.read(bytes, &cells))
            checkSheetCells(cells, maxRows, maxColumns);
        else if (reader.errorString().isEmpty())
            std::abort();
    }
    return 0;
}
