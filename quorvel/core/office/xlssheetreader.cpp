/*
 * Reads the first worksheet of a BIFF2 to BIFF8 workbook stream into SheetCells. XlsSheetReader
 * finds the workbook stream in a compound document, or takes a bare stream, and hands it to
 * BiffWorkbook. BiffWorkbook::read() picks the BIFF version from the first BOF, reads the globals
 * substream for code page, date mode, FORMAT and XF records, locates the first worksheet substream
 * and turns each cell record into text. Shared strings are only referenced while the sheet is
 * read; the SST is decoded afterwards, and only the entries the cells asked for are stored.
 * SheetCells::finish() runs only after a successful read.
 */
#include "xlssheetreader.h"

#include "biffrecords.h"
#include "cellvalueformat.h"
#include "compoundfile.h"
#include "sheetcells.h"

#include <QHash>

#include <vector>

namespace {

// Record ids. Several records changed their id between BIFF versions.
enum : std::uint16_t {
    DimensionsBiff2 = 0x0000,
    BlankBiff2 = 0x0001,
    IntegerBiff2 = 0x0002,
    NumberBiff2 = 0x0003,
    LabelBiff2 = 0x0004,
    BoolErrBiff2 = 0x0005,
    Formula = 0x0006, // BIFF2 and BIFF5/8
    StringBiff2 = 0x0007,
    Bof = 0x0809,
    BofBiff2 = 0x0009,
    BofBiff3 = 0x0209,
    BofBiff4 = 0x0409,
    Eof = 0x000A,
    FormatBiff2 = 0x001E,
    Format = 0x041E,
    DateMode = 0x0022,
    FilePass = 0x002F,
    Continue = 0x003C,
    CodePage = 0x0042,
    XfBiff2 = 0x0043,
    BoundSheet = 0x0085,
    MulRk = 0x00BD,
    RString = 0x00D6,
    Xf = 0x00E0,
    Sst = 0x00FC,
    LabelSst = 0x00FD,
    Number = 0x0203,
    Label = 0x0204,
    BoolErr = 0x0205,
    FormulaBiff3 = 0x0206,
    String = 0x0207,
    XfBiff3 = 0x0243,
    Rk = 0x027E,
    FormulaBiff4 = 0x0406,
    XfBiff4 = 0x0443,
};

// Substream types as stored in the BOF record body's second 16-bit field, read as biffU16(data,
// 2).
enum : std::uint16_t { GlobalsSubstream = 0x0005, WorksheetSubstream = 0x0010, WorkspaceSubstream = 0x0100 };

// Maps a BIFF error code byte to the text a spreadsheet shows; any unknown code reads as "#N/A",
// the same as code 0x2A.
QString errorText(std::uint8_t code)
{
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    case 0x2A:
        return QStringLiteral("#N/A");
    default:
        return QStringLiteral("#N/A");
    }
}

// The four BOF ids of BIFF2, BIFF3, BIFF4 and BIFF5/8; every substream walk counts these to match
// nested BOF/EOF pairs.
bool isBof(std::uint16_t id)
{
    return id == Bof || id == BofBiff2 || id == BofBiff3 || id == BofBiff4;
}

// One BOUNDSHEET entry of the globals: the stream offset of the sheet's BOF and its sheet type
// byte.
struct SheetEntry
{
    std::uint32_t offset = 0;
    std::uint8_t type = 0; // 0 worksheet, 1 macro sheet, 2 chart, 6 code module
};

// One pass over a workbook stream: the globals, then the first worksheet.
class BiffWorkbook
{
public:
    // defaultBiff is the version assumed when the BOF does not settle it: 5 for a "Book" stream, 8
    // otherwise. The stream view must outlive the object, and `cells` receives every cell read.
    BiffWorkbook(QByteArrayView stream, SheetCells *cells, int defaultBiff)
        : m_stream(stream)
        , m_cells(cells)
        , m_biff(defaultBiff)
    {
    }

    // Set by fail() and copied out by XlsSheetReader when read() returns false.
    XlsSheetReader::Failure failure = XlsSheetReader::Failure::None;
    QString error;

    bool read();

private:
    bool fail(XlsSheetReader::Failure kind, const QString &message)
    {
        failure = kind;
        error = message;
        return false;
    }
    bool readGlobals(BiffRecordCursor &cursor);
    // Handles a record that holds workbook settings; true when it was one.
    bool takeSetting(const BiffRecord &record);
    qsizetype findFirstWorksheet(qsizetype afterGlobals) const;
    bool readSheet(qsizetype offset);
    void readCell(const BiffRecord &record, BiffRecordCursor &cursor);
    void readSharedStrings();

    QString byteString(QByteArrayView data, qsizetype at, bool shortCount);
    QString unicodeString(const BiffRecord &record, qsizetype at, BiffRecordCursor *continues = nullptr);
    QString recordString(const BiffRecord &record, qsizetype at, BiffRecordCursor *continues = nullptr);

    void addNumber(int row, int column, int xf, double value);
    void addText(int row, int column, const QString &text) { m_cells->addText(row + 1, column + 1, text); }

    QByteArrayView m_stream;
    SheetCells *m_cells;
    int m_biff;
    BiffCodePage m_codePage;
    bool m_date1904 = false;
    QHash<int, CellValueFormat::Kind> m_formatKinds; // by format index
    int m_listedFormats = 0;                         // BIFF2-4 number their formats in order
    std::vector<std::uint16_t> m_xfFormats;          // format index by XF index
    std::vector<SheetEntry> m_sheets;
    // Stream offset of the SST record in the globals, or -1 when there is none; the table is
    // decoded only after the sheet.
    qsizetype m_sstOffset = -1;
    int m_pendingRow = -1; // a formula whose text result follows in a STRING record
    int m_pendingColumn = -1;
};

// A BIFF2-4 BOF id fixes the version. A BIFF5/8 BOF gives it in its first field: 0x0600 is BIFF8
// and the listed older values BIFF5. An unknown value with a header of at least 16 bytes is taken
// as BIFF8, and a shorter one keeps the constructor default. Then a BIFF2-4 file or a bare
// worksheet substream is read from offset 0 as one sheet; otherwise the globals, the first
// worksheet and the needed shared strings are read in that order.
bool BiffWorkbook::read()
{
    BiffRecordCursor cursor(m_stream);
    BiffRecord bof;
    if (!cursor.next(&bof) || !isBof(bof.id))
        return fail(XlsSheetReader::Failure::Corrupt, QStringLiteral("the workbook stream does not start with BOF"));
    std::uint16_t substream = biffU16(bof.data, 2);
    switch (bof.id) {
    case BofBiff2:
        m_biff = 2;
        break;
    case BofBiff3:
        m_biff = 3;
        break;
    case BofBiff4:
        m_biff = 4;
        break;
    default: {
        const std::uint16_t version = biffU16(bof.data, 0);
        if (version == 0x0600)
            m_biff = 8;
        else if (version == 0x0500 || version == 0x0400 || version == 0x0300 || version == 0x0200)
            m_biff = 5;
        else if (bof.data.size() >= 16)
            m_biff = 8; // some writers leave the version out; the BIFF8 header is longer
        break;
    }
    }
    // A BIFF2-4 workspace substream is refused with OldFormat. readSheet(0) starts over at the
    // BOF, so the cursor used here is not reused.
    if (m_biff < 5) {
        if (substream == WorkspaceSubstream)
            return fail(XlsSheetReader::Failure::OldFormat, QStringLiteral("a BIFF4 workbook of several sheets"));
        // An old file holds one worksheet, settings and cells in one substream.
        return readSheet(0);
    }
    // A BIFF5/8 stream that starts with a worksheet substream has no globals to read; any settings
    // found inside the sheet are still taken by readSheet.
    if (substream == WorksheetSubstream)
        return readSheet(0);
    if (!readGlobals(cursor))
        return false;
    // cursor.position() is just past the globals' EOF when readGlobals found it, and the fallback
    // scan for a worksheet BOF starts there.
    const qsizetype sheet = findFirstWorksheet(cursor.position());
    if (sheet < 0)
        return fail(XlsSheetReader::Failure::NotSpreadsheet, QStringLiteral("the workbook has no worksheet"));
    if (!readSheet(sheet))
        return false;
    // Skipped when no cell used a shared string, so the SST is then never decoded.
    if (m_sstOffset >= 0 && !m_cells->neededSharedStrings().empty())
        readSharedStrings();
    return true;
}

// Starts at depth 1 because read() already consumed the globals' BOF. Nested BOF/EOF pairs are
// counted so that only the matching EOF ends the globals. BOUNDSHEET gives the 32-bit offset at
// byte 0 and the type at byte 5. The SST is only located here, and a FILEPASS record stops the
// read with Encrypted.
bool BiffWorkbook::readGlobals(BiffRecordCursor &cursor)
{
    BiffRecord record;
    int depth = 1;
    while (cursor.next(&record)) {
        if (isBof(record.id)) {
            ++depth;
        } else if (record.id == Eof) {
            if (--depth == 0)
                return true;
        } else if (record.id == FilePass) {
            return fail(XlsSheetReader::Failure::Encrypted, QStringLiteral("the workbook is password protected"));
        } else if (record.id == BoundSheet) {
            m_sheets.push_back({biffU32(record.data, 0), biffU8(record.data, 5)});
        } else if (record.id == Sst) {
            m_sstOffset = record.offset;
        } else {
            takeSetting(record);
        }
    }
    // Running out of records is an error only when the cursor reports the last record cut short; a
    // clean end without EOF still succeeds.
    if (cursor.truncated())
        return fail(XlsSheetReader::Failure::Corrupt, QStringLiteral("the workbook globals are incomplete"));
    return true; // no EOF: the sheets are found through BOUNDSHEET or not at all
}

// Settings are taken both from the globals and from inside a sheet, where BIFF2-4 keep them.
// BIFF5+ FORMAT records carry their own index; older ones are numbered in the order they appear,
// so their stream order matters. The XF lists are indexed by position: the push order gives the XF
// index that cell records use.
bool BiffWorkbook::takeSetting(const BiffRecord &record)
{
    switch (record.id) {
    case CodePage:
        m_codePage.set(biffU16(record.data, 0));
        return true;
    case DateMode:
        m_date1904 = biffU16(record.data, 0) == 1;
        return true;
    case Format:
    case FormatBiff2: {
        int index = 0;
        QString code;
        // BIFF5/8 give the index at byte 0 and the code string at byte 2. Before that, a FORMAT
        // with id 0x041E has two bytes before its 8-bit-length string, and a FormatBiff2 record
        // has none.
        if (m_biff >= 5) {
            index = biffU16(record.data, 0);
            code = recordString(record, 2);
        } else {
            index = m_listedFormats++;
            code = byteString(record.data, record.id == Format ? 2 : 0, true);
        }
        m_formatKinds.insert(index, CellValueFormat::codeKind(code));
        return true;
    }
    case Xf:
        // BIFF5/8 XF: the format index is the 16-bit value at byte 2. BIFF3/4: the byte at offset
        // 1. BIFF2: the low six bits of byte 2.
        m_xfFormats.push_back(biffU16(record.data, 2));
        return true;
    case XfBiff3:
    case XfBiff4:
        m_xfFormats.push_back(biffU8(record.data, 1));
        return true;
    case XfBiff2:
        m_xfFormats.push_back(biffU8(record.data, 2) & 0x3F);
        return true;
    default:
        return false;
    }
}

// Uses only the first BOUNDSHEET entry of type 0: when its offset holds a worksheet BOF, that
// offset is the answer. Otherwise the list is given up and the stream after the globals is scanned
// for the first worksheet BOF at depth 0. Whole substreams of other kinds are skipped by counting
// nested BOF/EOF pairs. Returns -1 when neither finds one.
qsizetype BiffWorkbook::findFirstWorksheet(qsizetype afterGlobals) const
{
    // True when the record at `offset` is a BIFF5/8 BOF whose substream type is worksheet.
    const auto isWorksheetAt = [this](qsizetype offset) {
        BiffRecordCursor cursor(m_stream, offset);
        BiffRecord record;
        return cursor.next(&record) && record.id == Bof && biffU16(record.data, 2) == WorksheetSubstream;
    };
    for (const SheetEntry &sheet : m_sheets) {
        if (sheet.type != 0)
            continue;
        if (isWorksheetAt(sheet.offset))
            return sheet.offset;
        break; // a wrong offset: look for the substream itself
    }
    // The substreams follow the globals in sheet order; take the first worksheet.
    BiffRecordCursor cursor(m_stream, afterGlobals);
    BiffRecord record;
    int depth = 0;
    while (cursor.next(&record)) {
        if (isBof(record.id)) {
            if (depth == 0 && biffU16(record.data, 2) == WorksheetSubstream)
                return record.offset;
            ++depth;
        } else if (record.id == Eof && depth > 0) {
            --depth;
        }
    }
    return -1;
}

// `offset` must point at the sheet's BOF, which is skipped unread. Records inside nested
// substreams are ignored. At depth 1 each record goes to takeSetting and, when it was not a
// setting, to readCell. readCell may consume CONTINUE records through the cursor, so this loop
// never sees them.
bool BiffWorkbook::readSheet(qsizetype offset)
{
    BiffRecordCursor cursor(m_stream, offset);
    BiffRecord record;
    cursor.next(&record); // the sheet's BOF
    int depth = 1;
    while (cursor.next(&record)) {
        if (isBof(record.id)) {
            ++depth; // an embedded chart
        } else if (record.id == Eof) {
            if (--depth == 0)
                return true;
        } else if (depth == 1) {
            if (record.id == FilePass)
                return fail(XlsSheetReader::Failure::Encrypted, QStringLiteral("the workbook is password protected"));
            if (!takeSetting(record))
                readCell(record, cursor);
        }
    }
    if (cursor.truncated())
        return fail(XlsSheetReader::Failure::Corrupt, QStringLiteral("the worksheet is incomplete"));
    return true; // a missing final EOF ends the sheet as well
}

// The XF index gives a format index; a FORMAT record of that index decides the kind, or else the
// built-in kind of the index. An XF index out of range leaves a plain number. For example, XF 3
// with m_xfFormats[3] = 14 and no FORMAT record numbered 14 takes builtinKind(14).
void BiffWorkbook::addNumber(int row, int column, int xf, double value)
{
    CellValueFormat::Kind kind = CellValueFormat::Kind::Number;
    if (xf >= 0 && static_cast<size_t>(xf) < m_xfFormats.size()) {
        const int format = m_xfFormats[static_cast<size_t>(xf)];
        const auto listed = m_formatKinds.constFind(format);
        kind = listed != m_formatKinds.constEnd() ? *listed : CellValueFormat::builtinKind(format);
    }
    addText(row, column,
            kind == CellValueFormat::Kind::Number ? CellValueFormat::number(value)
                                                  : CellValueFormat::serialDate(value, kind, m_date1904));
}

// Every cell record starts with row, column and XF index as 16-bit values at bytes 0, 2 and 4,
// read before the size check. Rows and columns are 0-based here; addText and addSharedReference
// receive them plus one.
void BiffWorkbook::readCell(const BiffRecord &record, BiffRecordCursor &cursor)
{
    const QByteArrayView data = record.data;
    const int row = biffU16(data, 0);
    const int column = biffU16(data, 2);
    const int xf = biffU16(data, 4);
    // STRING carries the text result of a preceding formula. It only fills a cell while a formula
    // is pending, and it always clears the pending state, so a stray STRING changes nothing.
    if (record.id == String || record.id == StringBiff2) {
        if (m_pendingRow >= 0) {
            const QString text =
                record.id == StringBiff2 ? byteString(data, 0, true) : recordString(record, 0, &cursor);
            addText(m_pendingRow, m_pendingColumn, text);
        }
        m_pendingRow = -1;
        return;
    }
    // Records shorter than the 6-byte row, column and XF header add no cell.
    if (data.size() < 6)
        return;
    switch (record.id) {
    case LabelSst:
        // Only the SST index is stored now; readSharedStrings supplies the text after the sheet
        // has been read.
        m_cells->addSharedReference(row + 1, column + 1, biffU32(data, 6));
        break;
    case Label:
    case RString:
        addText(row, column, recordString(record, 6));
        break;
    case LabelBiff2:
        addText(row, column, byteString(data, 7, true));
        break;
    case Number:
        addNumber(row, column, xf, biffDouble(data, 6));
        break;
    case NumberBiff2:
        // BIFF2 cell records keep their XF index in the low six bits of byte 5, and their value
        // starts at byte 7.
        addNumber(row, column, biffU8(data, 5) & 0x3F, biffDouble(data, 7));
        break;
    case IntegerBiff2:
        addNumber(row, column, biffU8(data, 5) & 0x3F, biffU16(data, 7));
        break;
    case Rk:
        addNumber(row, column, xf, biffRk(biffU32(data, 6)));
        break;
    case MulRk: {
        // After the 4-byte row and first column come one 6-byte XF/RK pair per column and 2
        // trailing bytes. A 22-byte record gives (22 - 6) / 6 = 3 cells, in columns column to
        // column + 2. Cell i takes its XF at 4 + 6i and its RK value at 6 + 6i.
        const qsizetype count = (data.size() - 6) / 6;
        for (qsizetype i = 0; i < count; ++i)
            addNumber(row, column + static_cast<int>(i), biffU16(data, 4 + 6 * i), biffRk(biffU32(data, 6 + 6 * i)));
        break;
    }
    case BoolErr:
    case BoolErrBiff2: {
        // The value byte is at 6 (7 in BIFF2); a nonzero byte after it makes the value an error
        // code rather than a boolean.
        const qsizetype at = record.id == BoolErr ? 6 : 7;
        const std::uint8_t value = biffU8(data, at);
        if (biffU8(data, at + 1))
            addText(row, column, errorText(value));
        else
            addText(row, column, value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
        break;
    }
    case Formula:
    case FormulaBiff3:
    case FormulaBiff4: {
        // BIFF2 formulas shift the result by one byte and keep the XF in byte 5, like the other
        // BIFF2 cells. The 8 result bytes are a double unless their last two are 0xFFFF. In that
        // case the first byte gives the result type and byte 2 of the result holds its boolean or
        // error value.
        const bool biff2 = m_biff == 2;
        const qsizetype at = biff2 ? 7 : 6;
        const int cellXf = biff2 ? biffU8(data, 5) & 0x3F : xf;
        if (biffU16(data, at + 6) != 0xFFFF) {
            addNumber(row, column, cellXf, biffDouble(data, at));
            break;
        }
        switch (biffU8(data, at)) {
        case 0: // text, in the STRING record that follows
            // Returning here skips the reset at the end, so the next STRING record fills this
            // cell. Any cell record read before it clears the pending cell instead.
            m_pendingRow = row;
            m_pendingColumn = column;
            return;
        case 1:
            addText(row, column, biffU8(data, at + 2) ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
            break;
        case 2:
            addText(row, column, errorText(biffU8(data, at + 2)));
            break;
        default: // an empty text
            break;
        }
        break;
    }
    default:
        return; // blanks, formats and the rest change no cell and keep a pending formula
    }
    // Any cell record other than a text formula ends a pending formula.
    m_pendingRow = -1;
}

// An 8-bit string in the workbook's code page, its length in the 1 or 2 bytes at `at`.
QString BiffWorkbook::byteString(QByteArrayView data, qsizetype at, bool shortCount)
{
    // `shortCount` picks a 1-byte or 2-byte length, and the length is clipped to the bytes
    // present. A string cut short decodes what is there, and a start past the end gives an empty
    // string. For example, at 7 with the byte 3 there: start is 8 and three bytes are decoded.
    const qsizetype length = shortCount ? biffU8(data, at) : biffU16(data, at);
    const qsizetype start = at + (shortCount ? 1 : 2);
    if (start > data.size())
        return QString();
    return m_codePage.decode(data.sliced(start, std::min(length, data.size() - start)));
}

// The string may run on into CONTINUE records. When `continues` is given, each CONTINUE that
// directly follows is consumed from that cursor and appended, so the caller's loop does not meet
// it. Without a cursor only this record's bytes are used, and an `at` past the record end gives no
// first piece.
QString BiffWorkbook::unicodeString(const BiffRecord &record, qsizetype at, BiffRecordCursor *continues)
{
    BiffContinuedData data;
    if (at <= record.data.size())
        data.addPiece(record.data.sliced(at));
    std::uint16_t id = 0;
    while (continues && continues->peekId(&id) && id == Continue) {
        BiffRecord piece;
        continues->next(&piece);
        data.addPiece(piece.data);
    }
    QString text;
    data.readUnicodeString(&text); // a string cut short keeps what was read
    return text;
}

// A string with a 16-bit length: Unicode in BIFF8, 8-bit before.
QString BiffWorkbook::recordString(const BiffRecord &record, qsizetype at, BiffRecordCursor *continues)
{
    // Only the BIFF8 path uses `continues`; the 8-bit path decodes with the code page set by a
    // CODEPAGE record.
    return m_biff >= 8 ? unicodeString(record, at, continues) : byteString(record.data, at, false);
}

// Joins the SST and the CONTINUE records that follow it into one piece list, then walks the table
// from index 0 and stores only the indices listed in neededSharedStrings(). `needed` is walked in
// step with the index, so it must be in ascending order. Reading stops once the last needed index
// is stored or the data ends.
void BiffWorkbook::readSharedStrings()
{
    BiffRecordCursor cursor(m_stream, m_sstOffset);
    BiffRecord record;
    cursor.next(&record);
    BiffContinuedData data;
    data.addPiece(record.data);
    std::uint16_t id = 0;
    while (cursor.peekId(&id) && id == Continue && cursor.next(&record))
        data.addPiece(record.data);
    const std::vector<std::uint32_t> &needed = m_cells->neededSharedStrings();
    auto next = needed.begin();
    if (!data.skip(8)) // total and unique counts; the entries themselves are counted
        return;
    QString text;
    for (std::uint32_t index = 0; next != needed.end() && !data.atEnd(); ++index) {
        if (!data.readUnicodeString(&text))
            return; // a damaged table: the cells it could not give read as empty
        // With needed {2, 5}, entries 0 and 1 are read and dropped, 2 is stored, 3 and 4 are
        // dropped and 5 is stored. The loop then ends without reading entry 6.
        if (*next == index) {
            m_cells->setSharedString(index, text);
            ++next;
        }
    }
}

} // namespace

// Records the kind and message for failure() and errorString(); always returns false so callers
// can return it directly.
bool XlsSheetReader::fail(Failure failure, const QString &message)
{
    m_failure = failure;
    m_error = message;
    return false;
}

bool XlsSheetReader::read(const QString &path, SheetCells *cells)
{
    CompoundFile container;
    if (!container.open(path))
        return fail(Failure::Corrupt, container.errorString());
    return readContainer(container, cells);
}

bool XlsSheetReader::readData(const QByteArray &data, SheetCells *cells)
{
    CompoundFile container;
    if (!container.openData(data))
        return fail(Failure::Corrupt, container.errorString());
    return readContainer(container, cells);
}

// Clears the previous failure so the reader can be reused. The stream is read whole, up to
// maxStreamBytes, into `stream`, which outlives `workbook`, which only views it. The container is
// closed before parsing, and nothing more is read from it. The stream name sets the default
// version: "Book" gives 5 and "Workbook" gives 8.
bool XlsSheetReader::readContainer(CompoundFile &container, SheetCells *cells)
{
    m_failure = Failure::None;
    m_error.clear();
    // BIFF8 names its stream "Workbook", BIFF5 "Book"; a few writers use both.
    QString name;
    for (const QString &candidate : {QStringLiteral("Workbook"), QStringLiteral("Book")}) {
        if (container.hasStream(candidate)) {
            name = candidate;
            break;
        }
    }
    if (name.isEmpty())
        return fail(Failure::NotSpreadsheet, QStringLiteral("the file holds no workbook stream"));
    QByteArray stream;
    if (!container.readStream(name, &stream, maxStreamBytes))
        return fail(Failure::Corrupt, container.errorString());
    container.close();
    BiffWorkbook workbook(stream, cells, name == u"Book" ? 5 : 8);
    if (!workbook.read())
        return fail(workbook.failure, workbook.error);
    cells->finish();
    return true;
}

// `stream` is only viewed and must stay valid for the call. The default version is 8, so a BIFF5/8
// BOF with an unrecognised version field and a short header is read as BIFF8.
bool XlsSheetReader::readStream(QByteArrayView stream, SheetCells *cells)
{
    m_failure = Failure::None;
    m_error.clear();
    BiffWorkbook workbook(stream, cells, 8);
    if (!workbook.read())
        return fail(workbook.failure, workbook.error);
    cells->finish();
    return true;
}

// Tests the first 8 bytes as a BOF record: a BOF id, a body length from 4 to 20, and a known
// substream type in the body's second 16-bit field, at byte 6. A BIFF2 BOF passes without that
// field. For example, id 0x0809 with length 16 and substream 0x0010 gives true.
bool XlsSheetReader::looksLikeBareStream(QByteArrayView head)
{
    if (head.size() < 8)
        return false;
    const std::uint16_t id = biffU16(head, 0);
    const std::uint16_t length = biffU16(head, 2);
    const std::uint16_t substream = biffU16(head, 6);
    return isBof(id) && length >= 4 && length <= 20
           && (substream == GlobalsSubstream || substream == WorksheetSubstream || substream == WorkspaceSubstream
               || id == BofBiff2);
}
