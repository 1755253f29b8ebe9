#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

// The cell texts of one worksheet, kept compactly: one text buffer plus a
// small index entry per non-empty cell. Cells outside the optional row and
// column limits still count towards the used range but are not stored, so a
// caller that reads the first 1000 rows of a huge sheet keeps only those.
class SheetCells
{
public:
    // Largest row and column stored; 0 means no limit.
    void setLimits(int maxRows, int maxColumns);

    // Records the text of cell (row, column), both 1-based. Empty text is ignored.
    void addText(int row, int column, QStringView text);

    // Appends an entry to the shared string table (index = number of earlier calls).
    void appendSharedString(QStringView text);
    int sharedStringCount() const { return static_cast<int>(m_sharedOffsets.size()); }

    // Records cell (row, column) as holding shared string `index`; false when
    // the index is out of range.
    bool addShared(int row, int column, int index);

    // Call once after the last add: orders the index for lookups.
    void finish();

    // The used range counted from row 1 and column 1: the last row and column
    // holding a non-empty cell.
    int rowCount() const { return m_lastRow; }
    int columnCount() const { return m_lastColumn; }

    // Text of cell (row, column), 1-based; empty outside what was stored.
    QString text(int row, int column) const;

    void clear();

private:
    struct Cell
    {
        std::uint32_t row;
        std::uint32_t column;
        std::uint32_t offset; // into m_text, or a shared string index when `shared`
        std::uint32_t length : 31;
        std::uint32_t shared : 1;
    };
    bool inLimits(int row, int column) const;
    void noteUsed(int row, int column);
    void push(const Cell &cell);

    std::vector<Cell> m_cells;
    QString m_text;
    QString m_sharedText;
    std::vector<std::uint32_t> m_sharedOffsets;
    int m_maxRows = 0;
    int m_maxColumns = 0;
    int m_lastRow = 0;
    int m_lastColumn = 0;
    bool m_ordered = true;
};
