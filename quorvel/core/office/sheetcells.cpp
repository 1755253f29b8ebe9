#include "sheetcells.h"

#include <algorithm>

void SheetCells::setLimits(int maxRows, int maxColumns)
{
    m_maxRows = maxRows;
    m_maxColumns = maxColumns;
}

bool SheetCells::inLimits(int row, int column) const
{
    return (m_maxRows <= 0 || row <= m_maxRows) && (m_maxColumns <= 0 || column <= m_maxColumns);
}

void SheetCells::noteUsed(int row, int column)
{
    m_lastRow = std::max(m_lastRow, row);
    m_lastColumn = std::max(m_lastColumn, column);
}

void SheetCells::push(const Cell &cell)
{
    if (!m_cells.empty()) {
        const Cell &last = m_cells.back();
        if (cell.row < last.row || (cell.row == last.row && cell.column <= last.column))
            m_ordered = false;
    }
    m_cells.push_back(cell);
}

void SheetCells::addText(int row, int column, QStringView text)
{
    if (text.isEmpty() || row < 1 || column < 1)
        return;
    noteUsed(row, column);
    if (!inLimits(row, column))
        return;
    Cell cell{};
    cell.row = static_cast<std::uint32_t>(row);
    cell.column = static_cast<std::uint32_t>(column);
    cell.offset = static_cast<std::uint32_t>(m_text.size());
    cell.length = static_cast<std::uint32_t>(text.size());
    cell.shared = 0;
    m_text.append(text);
    push(cell);
}

void SheetCells::appendSharedString(QStringView text)
{
    m_sharedOffsets.push_back(static_cast<std::uint32_t>(m_sharedText.size()));
    m_sharedText.append(text);
}

bool SheetCells::addShared(int row, int column, int index)
{
    if (index < 0 || index >= sharedStringCount())
        return false;
    const std::uint32_t begin = m_sharedOffsets[static_cast<size_t>(index)];
    const std::uint32_t end = static_cast<size_t>(index) + 1 < m_sharedOffsets.size()
                                  ? m_sharedOffsets[static_cast<size_t>(index) + 1]
                                  : static_cast<std::uint32_t>(m_sharedText.size());
    if (begin == end || row < 1 || column < 1)
        return true; // an empty string is an empty cell
    noteUsed(row, column);
    if (!inLimits(row, column))
        return true;
    Cell cell{};
    cell.row = static_cast<std::uint32_t>(row);
    cell.column = static_cast<std::uint32_t>(column);
    cell.offset = static_cast<std::uint32_t>(index);
    cell.length = end - begin;
    cell.shared = 1;
    push(cell);
    return true;
}

void SheetCells::finish()
{
    if (m_ordered)
        return;
    // A later entry for the same cell wins, as it would when the sheet is shown.
    std::stable_sort(m_cells.begin(), m_cells.end(),
                     [](const Cell &a, const Cell &b) { return a.row != b.row ? a.row < b.row : a.column < b.column; });
    auto last = std::unique(m_cells.rbegin(), m_cells.rend(),
                            [](const Cell &a, const Cell &b) { return a.row == b.row && a.column == b.column; });
    m_cells.erase(m_cells.begin(), last.base());
    m_ordered = true;
}

QString SheetCells::text(int row, int column) const
{
    if (row < 1 || column < 1)
        return QString();
    const auto key = std::make_pair(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(column));
    auto it = std::lower_bound(m_cells.begin(), m_cells.end(), key, [](const Cell &cell, const auto &k) {
        return cell.row != k.first ? cell.row < k.first : cell.column < k.second;
    });
    if (it == m_cells.end() || it->row != key.first || it->column != key.second)
        return QString();
    if (it->shared)
        return m_sharedText.mid(m_sharedOffsets[it->offset], it->length);
    return m_text.mid(it->offset, it->length);
}

void SheetCells::clear()
{
    *this = SheetCells();
}
