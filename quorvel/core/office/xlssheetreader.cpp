#include "xlssheetreader.h"

#include "cellvalueformat.h"
#include "sheetcells.h"

#include <QFile>

#include <freexl.h>

#include <memory>

namespace {

struct HandleCloser
{
    void operator()(const void *handle) const { freexl_close(handle); }
};

} // namespace

bool XlsSheetReader::fail(Failure failure, const QString &message)
{
    m_failure = failure;
    m_error = message;
    return false;
}

bool XlsSheetReader::read(const QString &path, SheetCells *cells)
{
    m_failure = Failure::None;
    m_error.clear();
    const QByteArray encoded = QFile::encodeName(path);
    const void *rawHandle = nullptr;
    const int opened = freexl_open(encoded.constData(), &rawHandle);
    // freexl wants a close even after a failed open.
    std::unique_ptr<const void, HandleCloser> handle(rawHandle);
    if (opened != FREEXL_OK) {
        if (opened == FREEXL_BIFF_WORKBOOK_NOT_FOUND)
            return fail(Failure::NotSpreadsheet, QStringLiteral("the file holds no workbook stream"));
        if (opened == FREEXL_INSUFFICIENT_MEMORY)
            return fail(Failure::Corrupt, QStringLiteral("out of memory"));
        return fail(Failure::Corrupt, QStringLiteral("freexl error %1").arg(opened));
    }
    unsigned int password = 0;
    if (freexl_get_info(handle.get(), FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK
        && password == FREEXL_BIFF_OBFUSCATED)
        return fail(Failure::Encrypted, QStringLiteral("the workbook is password protected"));

    unsigned int sheetCount = 0;
    if (freexl_get_info(handle.get(), FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK || sheetCount == 0)
        return fail(Failure::NotSpreadsheet, QStringLiteral("the workbook has no worksheet"));
    if (freexl_select_active_worksheet(handle.get(), 0) != FREEXL_OK)
        return fail(Failure::Corrupt, QStringLiteral("the first worksheet cannot be selected"));
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(handle.get(), &rows, &columns) != FREEXL_OK)
        return fail(Failure::Corrupt, QStringLiteral("the worksheet size cannot be read"));

    for (unsigned int row = 0; row < rows; ++row) {
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(handle.get(), row, column, &value) != FREEXL_OK)
                continue;
            const int r = static_cast<int>(row) + 1;
            const int c = static_cast<int>(column) + 1;
            switch (value.type) {
            case FREEXL_CELL_INT:
                cells->addText(r, c, QString::number(value.value.int_value));
                break;
            case FREEXL_CELL_DOUBLE:
                cells->addText(r, c, CellValueFormat::number(value.value.double_value));
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                if (value.value.text_value)
                    cells->addText(r, c, QString::fromUtf8(value.value.text_value));
                break;
            default:
                break;
            }
        }
    }
    cells->finish();
    return true;
}
