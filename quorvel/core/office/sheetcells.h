#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <unordered_map>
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

    // Records cell (row, column) as holding entry `index` of a shared string
    // table that is read afterwards. Only the entries that kept cells use (or
    // that may widen the used range) are asked for and kept, so a large table
    // costs memory only for what the caller reads.
    void addSharedReference(int row, int column, std::uint32_t index);
    // The table entries the references need, ascending, each once.
    const std::vector<std::uint32_t> &neededSharedStrings();
    // The text of table entry `index`; ignored unless the entry is needed.
    void setSharedString(std::uint32_t index, QStringView text);
    // Turns the references into cells once the table is read. A reference to
    // an empty or missing entry is an empty cell.
    void resolveSharedReferences();

    // Call once after the last add: orders the index for lookups.
    void finish();

    // The used range counted from row 1 and column 1: the last row and column
    // holding a non-empty cell.
    int rowCount() const { return m_lastRow; }
    int columnCount() const { return m_lastColumn; }

    // Text of cell (row, column), 1-based; empty outside what was stored.
    QString text(int row, int column) const;
    // The same without a copy: valid until the cells change. Cells holding one shared
    // string view the same characters.
    QStringView view(int row, int column) const;

    void clear();

private:
    struct Cell
    {
        std::uint32_t row;
        std::uint32_t column;
        std::uint32_t offset; // into m_text, or m_sharedText when `shared` (a table index until resolved)
        std::uint32_t length : 31;
        std::uint32_t shared : 1;
    };
    bool inLimits(int row, int column) const;
    void noteUsed(int row, int column);
    void push(const Cell &cell);

    struct SharedSpan
    {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
        bool known = false;
    };
    // Largest row and column of the references outside the limits, by entry.
    struct OutsideReach
    {
        std::uint32_t row = 0;
        std::uint32_t column = 0;
    };

    std::vector<Cell> m_cells;
    QString m_text;
    QString m_sharedText;
    std::vector<std::uint32_t> m_neededShared;
    std::vector<SharedSpan> m_sharedSpans; // parallel to m_neededShared
    std::unordered_map<std::uint32_t, OutsideReach> m_outsideShared;
    bool m_hasReferences = false;
    int m_maxRows = 0;
    int m_maxColumns = 0;
    int m_lastRow = 0;
    int m_lastColumn = 0;
    bool m_ordered = true;
};
