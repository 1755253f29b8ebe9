// Feeds arbitrary bytes to the .xlsx reader. Bytes that start like a zip archive are
// read as a package; other bytes become the parts of a small package (worksheet XML,
// then after a NUL byte the shared string table), so that mutations reach the XML
// streaming rather than dying in the archive's checksums.
// Whatever the reader refuses must say why; whatever it reads must be a sound set of cells.

#include "sheetcellscheck.h"
#include "xlsxsheetreader.h"

#include <QList>
#include <QPair>

#include <zip.h>

#include <cstdint>

namespace {

QByteArray storedZip(const QList<QPair<const char *, QByteArray>> &entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t *archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    zip_source_keep(buffer);
    for (const auto &[name, data] : entries) {
        zip_source_t *source = zip_source_buffer(archive, data.constData(), static_cast<zip_uint64_t>(data.size()), 0);
        const zip_int64_t index = zip_file_add(archive, name, source, 0);
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    zip_close(archive);
    zip_stat_t stat;
    zip_stat_init(&stat);
    zip_source_stat(buffer, &stat);
    QByteArray result(static_cast<qsizetype>(stat.size), '\0');
    zip_source_open(buffer);
    zip_source_read(buffer, result.data(), stat.size);
    zip_source_close(buffer);
    zip_source_free(buffer);
    return result;
}

QByteArray packageAround(const QByteArray &bytes)
{
    const qsizetype split = bytes.indexOf('\0');
    const QByteArray sheet = split < 0 ? bytes : bytes.left(split);
    const QByteArray strings = split < 0 ? QByteArray() : bytes.mid(split + 1);
    return storedZip(
        {{"xl/workbook.xml",
          R"(<workbook xmlns:r="r"><sheets><sheet name="s" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
         {"xl/_rels/workbook.xml.rels",
          R"(<Relationships><Relationship Id="rId1" Type="x/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="x/sharedStrings" Target="sharedStrings.xml"/><Relationship Id="rId3" Type="x/styles" Target="styles.xml"/></Relationships>)"},
         {"xl/styles.xml",
          R"(<styleSheet><numFmts><numFmt numFmtId="164" formatCode="yyyy\-mm\-dd"/></numFmts><cellXfs><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="22"/></cellXfs></styleSheet>)"},
         {"xl/worksheets/sheet1.xml", sheet},
         {"xl/sharedStrings.xml", strings}});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    constexpr int maxRows = 40;
    constexpr int maxColumns = 12;
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    SheetCells cells;
    cells.setLimits(maxRows, maxColumns);
    XlsxSheetReader reader;
    if (reader.readData(bytes.startsWith("PK") ? bytes : packageAround(bytes), &cells))
        checkSheetCells(cells, maxRows, maxColumns);
    else if (reader.errorString().isEmpty() || reader.failure() == XlsxSheetReader::Failure::None)
        std::abort();
    return 0;
}
