/*
 * Turns a GridDescription into an .xlsx workbook with libxlsxwriter, then copies it over the
 * destination. write() checks Excel's limits and builds the workbook in a temporary file. It
 * writes the band and caption header cells, using a grid that marks which header cells the bands
 * cover. It then decides for each column whether all its cells read as numbers, writes the body
 * and the merges, sets column widths and freezes the header rows. Only after the workbook closes
 * cleanly is it copied through QSaveFile, so a failure at any step leaves the destination as it
 * was.
 */
#include "gridexporter.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <charconv>
#include <vector>

namespace {

// Excel's sheet limits: write() refuses grids beyond the row and column counts, and cellBytes()
// cuts text to the per-cell character limit.
constexpr int maxSheetRows = 1048576;
constexpr int maxSheetColumns = 16384;
constexpr int maxCellText = 32767;

QByteArray cellBytes(const QString &text)
{
    // The cut counts UTF-16 code units, as QString::size() does, before the text is converted to
    // UTF-8 for the library.
    return (text.size() > maxCellText ? text.left(maxCellText) : text).toUtf8();
}

QString sheetNameFor(const QString &name)
{
    // An empty name becomes "Sheet1". Characters Excel forbids in sheet names become "_", so "A/B"
    // gives "A_B", and the result is cut to 31 characters.
    QString result = name.isEmpty() ? QStringLiteral("Sheet1") : name;
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    for (QChar &c : result) {
        if (forbidden.contains(c))
            c = u'_';
    }
    return result.left(31);
}

// Display width in character cells: CJK and other wide characters count twice.
int displayWidth(QStringView text)
{
    int width = 0;
    for (QChar c : text)
        width += c.unicode() >= 0x1100 ? 2 : 1;
    return width;
}

// Owns the workbook so that every early return from write() still closes it. close() clears the
// pointer so the destructor does not close a second time, and write() calls it itself to read the
// error.
struct WorkbookCloser
{
    lxw_workbook *workbook = nullptr;
    lxw_error close()
    {
        lxw_error result = LXW_NO_ERROR;
        if (workbook)
            result = workbook_close(workbook);
        workbook = nullptr;
        return result;
    }
    ~WorkbookCloser() { close(); }
};

} // namespace

bool GridExporter::fail(const QString &message)
{
    m_error = message;
    return false;
}

QString GridExporter::saveFilter()
{
    return QStringLiteral("Excel文件 (*.xlsx)");
}

QString GridExporter::suffixNote(const QString &typedPath)
{
    if (!typedPath.endsWith(u".xls", Qt::CaseInsensitive))
        return {};
    return QStringLiteral("文件按Excel 2007及以后的格式保存为：%1").arg(withXlsxSuffix(typedPath));
}

QString GridExporter::withXlsxSuffix(const QString &path)
{
    // Case is ignored: "A.XLS" becomes "A.xlsx", "a" becomes "a.xlsx", and "a.xlsx" is returned as
    // is.
    if (path.endsWith(u".xlsx", Qt::CaseInsensitive))
        return path;
    if (path.endsWith(u".xls", Qt::CaseInsensitive))
        return path.chopped(4) + QStringLiteral(".xlsx");
    return path + QStringLiteral(".xlsx");
}

// Accepts only an optional "-", 1 to 11 integer digits without a leading zero, and an optional
// fraction whose last digit is not 0, with at most 15 digits in all. std::from_chars then gives
// the value. The 15-digit cap keeps the number within what a double holds exactly in decimal, so
// the stored value shows the same text.
bool GridExporter::readsAsNumber(QStringView text, double *value)
{
    const qsizetype size = text.size();
    qsizetype i = 0;
    if (i < size && text[i] == u'-')
        ++i;
    const qsizetype integerStart = i;
    while (i < size && text[i] >= u'0' && text[i] <= u'9')
        ++i;
    const qsizetype integerDigits = i - integerStart;
    // An empty string, a lone "-" or "abc" fail here. An 18-digit identity number also fails,
    // having more than 11 integer digits.
    if (integerDigits == 0 || integerDigits > 11)
        return false;
    if (integerDigits > 1 && text[integerStart] == u'0')
        return false; // "007" is a code, not a number
    qsizetype fractionDigits = 0;
    if (i < size && text[i] == u'.') {
        ++i;
        const qsizetype fractionStart = i;
        while (i < size && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        fractionDigits = i - fractionStart;
        // text[i - 1] is the last fraction digit, so "1.20" and "1.0" are refused, while "0.5"
        // passes because a single integer digit may be 0.
        if (fractionDigits == 0 || text[i - 1] == u'0')
            return false; // "3." and "2.50" would not show the same once stored as numbers
    }
    // Anything after the number, such as "12%" or "1e5", leaves i short of size.
    if (i != size || integerDigits + fractionDigits > 15)
        return false;
    // integerStart == 1 means a minus sign was read, so this refuses exactly "-0".
    if (integerStart == 1 && integerDigits == 1 && text[1] == u'0' && fractionDigits == 0)
        return false; // "-0"
    const QByteArray latin = text.toLatin1();
    // By now the text holds only ASCII digits, "-" and ".", so toLatin1() loses nothing.
    const auto result = std::from_chars(latin.constData(), latin.constData() + latin.size(), *value);
    return result.ec == std::errc();
}

bool GridExporter::write(const GridDescription &grid, const QString &path)
{
    m_error.clear();
    // shown is the path with native separators and is used only in error messages.
    const QString shown = QDir::toNativeSeparators(path);
    const int columnCount = static_cast<int>(grid.columns.size());
    const int bandRows = grid.bandRowCount();
    // Sheet rows are 0-based: band rows 0 to bandRows-1, then the caption row, then the body. With
    // two band rows the captions sit in row 2 and the body starts at row 3.
    const int captionRow = bandRows;
    const int headerRows = bandRows + 1;
    if (columnCount == 0)
        return fail(QStringLiteral("表格中没有可导出的列。"));
    if (columnCount > maxSheetColumns || grid.rows.size() + headerRows > maxSheetRows)
        return fail(QStringLiteral("表格超出Excel工作表的行数或列数上限，无法导出。"));

    // The workbook is built in a private temporary file and then copied over
    // the destination in one atomic replace.
    QTemporaryFile temporary(QDir::temp().filePath(QStringLiteral("quorvel-export-XXXXXX.xlsx")));
    if (!temporary.open())
        return fail(QStringLiteral("无法创建临时文件，导出失败。"));
    // The file is closed but kept, so its name exists and stays reserved until temporary is
    // destroyed when write() returns. libxlsxwriter opens that name itself.
    temporary.close();
    const QByteArray temporaryName = QFile::encodeName(temporary.fileName());

    // Without merged cells the rows can be streamed to disk as they are
    // written (constant memory); merges need the whole sheet in memory.
    lxw_workbook_options options{};
    // Bands are also written as merge ranges, so any band or body merge turns constant memory off.
    options.constant_memory = grid.bands.isEmpty() && grid.merges.isEmpty() ? LXW_TRUE : LXW_FALSE;
    WorkbookCloser book;
    book.workbook = workbook_new_opt(temporaryName.constData(), &options);
    if (!book.workbook)
        return fail(QStringLiteral("无法创建Excel文件，导出失败。"));
    const QByteArray sheetName = sheetNameFor(grid.sheetName).toUtf8();
    lxw_worksheet *sheet = workbook_add_worksheet(book.workbook, sheetName.constData());

    lxw_format *headerFormat = workbook_add_format(book.workbook);
    format_set_bold(headerFormat);
    format_set_align(headerFormat, LXW_ALIGN_CENTER);
    format_set_align(headerFormat, LXW_ALIGN_VERTICAL_CENTER);
    format_set_text_wrap(headerFormat);
    format_set_border(headerFormat, LXW_BORDER_THIN);

    // Header: bands first, marking which header cells they cover.
    std::vector<std::vector<bool>> covered(static_cast<size_t>(headerRows),
                                           std::vector<bool>(static_cast<size_t>(columnCount), false));
    for (const GridDescription::Band &band : grid.bands) {
        // Band positions are clamped into the header area. A band past the last column lands on
        // the last column, a rowSpan reaching below the caption row stops at it, and counts below
        // 1 are taken as 1.
        const int first = std::clamp(band.firstColumn, 0, columnCount - 1);
        const int last = std::clamp(band.firstColumn + std::max(band.columnCount, 1) - 1, first, columnCount - 1);
        const int top = std::clamp(band.level, 0, bandRows - 1);
        const int bottom = std::clamp(band.level + std::max(band.rowSpan, 1) - 1, top, captionRow);
        const QByteArray caption = cellBytes(band.caption);
        // A band over one cell is written as a plain string rather than as a one-cell merge.
        if (first == last && top == bottom)
            worksheet_write_string(sheet, static_cast<lxw_row_t>(top), static_cast<lxw_col_t>(first),
                                   caption.constData(), headerFormat);
        else
            worksheet_merge_range(sheet, static_cast<lxw_row_t>(top), static_cast<lxw_col_t>(first),
                                  static_cast<lxw_row_t>(bottom), static_cast<lxw_col_t>(last), caption.constData(),
                                  headerFormat);
        for (int row = top; row <= bottom; ++row) {
            for (int column = first; column <= last; ++column)
                covered[static_cast<size_t>(row)][static_cast<size_t>(column)] = true;
        }
    }
    for (int column = 0; column < columnCount; ++column) {
        // A band whose rowSpan reaches the caption row already fills this column's caption cell,
        // so the column's own caption is skipped.
        if (covered[static_cast<size_t>(captionRow)][static_cast<size_t>(column)])
            continue;
        // Walks up from the caption row while the cell above is free. With two band rows and no
        // band over the column, top reaches 0 and the caption is merged over rows 0 to 2. Under a
        // level-0 band only, top stops at 1 and the caption spans rows 1 and 2.
        int top = captionRow;
        while (top > 0 && !covered[static_cast<size_t>(top - 1)][static_cast<size_t>(column)])
            --top;
        const QByteArray caption = cellBytes(grid.columns.at(column).caption);
        if (top == captionRow)
            worksheet_write_string(sheet, static_cast<lxw_row_t>(captionRow), static_cast<lxw_col_t>(column),
                                   caption.constData(), headerFormat);
        else
            worksheet_merge_range(sheet, static_cast<lxw_row_t>(top), static_cast<lxw_col_t>(column),
                                  static_cast<lxw_row_t>(captionRow), static_cast<lxw_col_t>(column),
                                  caption.constData(), headerFormat);
    }

    // A column is written as numbers only when every cell it shows reads as
    // one, so a column keeps one kind of cell (months such as "1970.05" next
    // to "1970.10" stay text together).
    std::vector<bool> numeric(static_cast<size_t>(columnCount), true);
    // textOnly columns start as text. The others start numeric and lose that at their first
    // non-empty cell that does not read as a number.
    for (int column = 0; column < columnCount; ++column)
        numeric[static_cast<size_t>(column)] = !grid.columns.at(column).textOnly;
    for (const QStringList &row : grid.rows) {
        // Rows shorter than the column list leave their missing cells empty, and texts beyond the
        // last column are ignored.
        const int cells = std::min(columnCount, static_cast<int>(row.size()));
        for (int column = 0; column < cells; ++column) {
            double number = 0;
            if (numeric[static_cast<size_t>(column)] && !row.at(column).isEmpty()
                && !readsAsNumber(row.at(column), &number))
                numeric[static_cast<size_t>(column)] = false;
        }
    }

    // Body.
    std::vector<int> widths(static_cast<size_t>(columnCount), 0);
    for (int column = 0; column < columnCount; ++column)
        widths[static_cast<size_t>(column)] = displayWidth(grid.columns.at(column).caption);
    QByteArray bytes;
    for (qsizetype rowIndex = 0; rowIndex < grid.rows.size(); ++rowIndex) {
        const QStringList &row = grid.rows.at(rowIndex);
        const auto sheetRow = static_cast<lxw_row_t>(headerRows + rowIndex);
        const int cells = std::min(columnCount, static_cast<int>(row.size()));
        for (int column = 0; column < cells; ++column) {
            const QString &text = row.at(column);
            if (text.isEmpty())
                continue;
            // Only the first 1000 body rows feed the widths, so a long grid is not measured cell
            // by cell.
            if (rowIndex < 1000)
                widths[static_cast<size_t>(column)] = std::max(widths[static_cast<size_t>(column)], displayWidth(text));
            double number = 0;
            // readsAsNumber runs again to get the value. In a column still marked numeric, it
            // succeeds for every non-empty cell.
            if (numeric[static_cast<size_t>(column)] && readsAsNumber(text, &number)) {
                worksheet_write_number(sheet, sheetRow, static_cast<lxw_col_t>(column), number, nullptr);
            } else {
                bytes = cellBytes(text);
                worksheet_write_string(sheet, sheetRow, static_cast<lxw_col_t>(column), bytes.constData(), nullptr);
            }
        }
    }
    for (const GridDescription::Merge &merge : grid.merges) {
        // Merges that start outside the body, or that cover a single cell, are skipped. The clamps
        // below cut merges that run past the last row or column.
        if (merge.row < 0 || merge.column < 0 || merge.row >= grid.rows.size() || merge.column >= columnCount
            || (merge.rowCount <= 1 && merge.columnCount <= 1))
            continue;
        const int lastRow =
            std::min<int>(merge.row + std::max(merge.rowCount, 1), static_cast<int>(grid.rows.size())) - 1;
        const int lastColumn = std::min(merge.column + std::max(merge.columnCount, 1), columnCount) - 1;
        const QStringList &row = grid.rows.at(merge.row);
        // The top-left text is written after the range, by the same number-or-text rule as its
        // column. An empty top-left cell does not read as a number, so an empty string is written.
        const QString text = merge.column < row.size() ? row.at(merge.column) : QString();
        const auto top = static_cast<lxw_row_t>(headerRows + merge.row);
        worksheet_merge_range(sheet, top, static_cast<lxw_col_t>(merge.column),
                              static_cast<lxw_row_t>(headerRows + lastRow), static_cast<lxw_col_t>(lastColumn), "",
                              nullptr);
        double number = 0;
        if (numeric[static_cast<size_t>(merge.column)] && readsAsNumber(text, &number)) {
            worksheet_write_number(sheet, top, static_cast<lxw_col_t>(merge.column), number, nullptr);
        } else {
            bytes = cellBytes(text);
            worksheet_write_string(sheet, top, static_cast<lxw_col_t>(merge.column), bytes.constData(), nullptr);
        }
    }

    for (int column = 0; column < columnCount; ++column) {
        const double given = grid.columns.at(column).width;
        // A given width is used as it is. Otherwise the widest measured text plus 2 is used, kept
        // within 6 to 50; for example, a caption "姓名" over short values gives 4 + 2 = 6.
        const double width = given > 0 ? given : std::clamp(widths[static_cast<size_t>(column)] + 2, 6, 50);
        worksheet_set_column(sheet, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column), width, nullptr);
    }
    // Freezes every header row, so the band and caption rows stay visible while scrolling.
    worksheet_freeze_panes(sheet, static_cast<lxw_row_t>(headerRows), 0);

    // workbook_close() assembles and writes the .xlsx file, so errors from building or writing the
    // workbook show up here.
    const lxw_error closed = book.close();
    if (closed != LXW_NO_ERROR)
        return fail(QStringLiteral("Excel文件写入失败（%1），导出失败。").arg(QString::fromUtf8(lxw_strerror(closed))));

    QFile written(temporary.fileName());
    if (!written.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("无法读取临时文件，导出失败。"));
    QSaveFile target(path);
    if (!target.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("文件无法写入：%1").arg(shown));
    while (!written.atEnd()) {
        const QByteArray chunk = written.read(1024 * 1024);
        // An empty chunk before atEnd() means the read failed. cancelWriting() discards the
        // pending content so the destination keeps its old file.
        if (chunk.isEmpty() || target.write(chunk) != chunk.size()) {
            target.cancelWriting();
            return fail(QStringLiteral("文件写入失败：%1").arg(shown));
        }
    }
    // commit() is the single step that replaces the destination.
    if (!target.commit())
        return fail(QStringLiteral("文件写入失败：%1").arg(shown));
    return true;
}
