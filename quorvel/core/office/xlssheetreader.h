#pragma once

#include <QString>

class SheetCells;

// Reads the first worksheet of a legacy .xls workbook (BIFF in a compound
// file) through freexl into SheetCells. freexl gives no value for formula
// cells, so such cells read as empty.
class XlsSheetReader
{
public:
    enum class Failure { None, NotSpreadsheet, Corrupt, Encrypted };

    bool read(const QString &path, SheetCells *cells);

    Failure failure() const { return m_failure; }
    QString errorString() const { return m_error; }

private:
    bool fail(Failure failure, const QString &message);

    Failure m_failure = Failure::None;
    QString m_error;
};
