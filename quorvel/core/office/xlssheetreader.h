#pragma once

#include <QByteArray>
#include <QString>

class SheetCells;

// Reads the first worksheet of a legacy .xls workbook into SheetCells: BIFF8
// and BIFF5 workbooks in a compound document, and the single-sheet BIFF2-4
// files of older programs. Cells read as a user sees them: shared and inline
// strings, numbers and dates by their cell format, formulas by their cached
// result, booleans as "TRUE"/"FALSE" and errors as "#N/A" and the like.
class XlsSheetReader
{
public:
    // OldFormat: a BIFF2-4 workbook of several sheets, which is not read.
    enum class Failure { None, NotSpreadsheet, Corrupt, Encrypted, OldFormat };

    // Reads a compound document on disk or in memory.
    bool read(const QString &path, SheetCells *cells);
    bool readData(const QByteArray &data, SheetCells *cells);
    // Reads a bare BIFF stream (a BIFF2-4 file, or the workbook stream itself).
    bool readStream(QByteArrayView stream, SheetCells *cells);

    // Whether `head` (the first bytes of a file) starts like a bare BIFF stream.
    static bool looksLikeBareStream(QByteArrayView head);

    Failure failure() const { return m_failure; }
    QString errorString() const { return m_error; }

    // Largest workbook stream read; a larger one is refused rather than held in memory.
    static constexpr qint64 maxStreamBytes = 512LL * 1024 * 1024;

private:
    bool readContainer(class CompoundFile &container, SheetCells *cells);
    bool fail(Failure failure, const QString &message);

    Failure m_failure = Failure::None;
    QString m_error;
};
