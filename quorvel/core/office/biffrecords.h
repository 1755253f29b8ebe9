#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <cstdint>
#include <vector>

// Building blocks for reading BIFF, the record format of legacy .xls workbooks:
// records are a 16-bit id, a 16-bit length and that many bytes, all little-endian.

struct BiffRecord
{
    std::uint16_t id = 0;
    QByteArrayView data;
    qsizetype offset = 0; // of the record header in the stream
};

// Walks the records of a stream. A record whose length runs past the end of
// the stream ends the walk and is reported by truncated().
class BiffRecordCursor
{
public:
    explicit BiffRecordCursor(QByteArrayView stream, qsizetype offset = 0);

    bool next(BiffRecord *record);
    // The id of the record next() would return; false at the end.
    bool peekId(std::uint16_t *id) const;
    bool truncated() const { return m_truncated; }
    qsizetype position() const { return m_position; }

private:
    QByteArrayView m_stream;
    qsizetype m_position = 0;
    bool m_truncated = false;
};

// Little-endian values from a record's data; out of range reads give 0.
std::uint8_t biffU8(QByteArrayView data, qsizetype at);
std::uint16_t biffU16(QByteArrayView data, qsizetype at);
std::uint32_t biffU32(QByteArrayView data, qsizetype at);
double biffDouble(QByteArrayView data, qsizetype at);
// An RK value: a 30-bit integer or the top 30 bits of a double, optionally divided by 100.
double biffRk(std::uint32_t rk);

// Decodes the 8-bit strings of BIFF2-5 in the workbook's code page (the
// CODEPAGE record). Without one, GBK is assumed, the code page of the systems
// these files come from; ASCII text reads the same either way.
class BiffCodePage
{
public:
    BiffCodePage();
    void set(int codePage);
    QString decode(QByteArrayView bytes);

private:
    QStringDecoder m_decoder;
    bool m_latin1 = false;
};

// The data of a record followed by its CONTINUE records, read as one piece.
// Unicode strings (BIFF8) may be cut between two records; the piece in the
// next record then starts with a flags byte that says whether its characters
// are one or two bytes wide.
class BiffContinuedData
{
public:
    void addPiece(QByteArrayView data) { m_pieces.push_back(data); }
    bool atEnd() const;

    bool readU8(std::uint8_t *value);
    bool readU16(std::uint16_t *value);
    bool readU32(std::uint32_t *value);
    bool skip(std::uint64_t count);

    // A BIFF8 string: a character count (16-bit, or 8-bit when `shortCount`),
    // flags, optional rich-text and phonetic sizes, the characters, then the
    // rich-text runs and phonetic data, which are skipped.
    bool readUnicodeString(QString *text, bool shortCount = false);

private:
    bool readChars(std::uint32_t count, bool wide, QString *text);
    bool nextPiece();

    std::vector<QByteArrayView> m_pieces;
    size_t m_piece = 0;
    qsizetype m_at = 0;
};
