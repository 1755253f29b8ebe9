/*
 * Collects a sheet's cell texts compactly. Each Cell holds a 1-based position and either an offset
 * and length into m_text or, until resolved, a shared-string index. A reader adds cells with
 * addText() and addSharedReference(), fetches neededSharedStrings(), supplies them with
 * setSharedString(), then calls finish(). finish() resolves the references, sorts the cells and
 * drops repeated positions, so that text() and view() can binary-search. The used range grows with
 * non-empty cells even beyond the limits from setLimits().
 */
#include "sheetcells.h"

#include <algorithm>

void SheetCells::setLimits(int maxRows, int maxColumns)
{
    m_maxRows = maxRows;
    m_maxColumns = maxColumns;
}

bool SheetCells::inLimits(int row, int column) const
{
    // A limit of 0 or less means no limit on that side.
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
        // m_ordered stays true only while cells arrive strictly by row, then column. Any repeat or
        // step back means finish() must sort.
        if (cell.row < last.row || (cell.row == last.row && cell.column <= last.column))
            m_ordered = false;
    }
    m_cells.push_back(cell);
}

void SheetCells::addText(int row, int column, QStringView text)
{
    // Empty texts are neither stored nor counted towards the used range.
    if (text.isEmpty() || row < 1 || column < 1)
        return;
    // The used range is noted before the limit check, so a cell beyond the limits still widens it
    // without being stored.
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

void SheetCells::addSharedReference(int row, int column, std::uint32_t index)
{
    if (row < 1 || column < 1)
        return;
    m_hasReferences = true;
    if (!inLimits(row, column)) {
        // Such a cell only matters for the used range, and only when its entry is not empty.
        OutsideReach &reach = m_outsideShared[index];
        // Only the farthest row and column per index are kept, so one shared string repeated in
        // many far cells costs a single entry.
        reach.row = std::max(reach.row, static_cast<std::uint32_t>(row));
        reach.column = std::max(reach.column, static_cast<std::uint32_t>(column));
        return;
    }
    Cell cell{};
    cell.row = static_cast<std::uint32_t>(row);
    cell.column = static_cast<std::uint32_t>(column);
    cell.offset = index;
    cell.length = 0;
    cell.shared = 1;
    push(cell);
}

const std::vector<std::uint32_t> &SheetCells::neededSharedStrings()
{
    // Built once, on first use after references were added. It holds every index referred to by
    // stored cells and by outside reaches, sorted and without repeats, with one empty span for
    // each.
    if (m_sharedSpans.empty() && m_hasReferences) {
        m_neededShared.clear();
        for (const Cell &cell : m_cells) {
            if (cell.shared)
                m_neededShared.push_back(cell.offset);
        }
        for (const auto &[index, reach] : m_outsideShared)
            m_neededShared.push_back(index);
        std::sort(m_neededShared.begin(), m_neededShared.end());
        m_neededShared.erase(std::unique(m_neededShared.begin(), m_neededShared.end()), m_neededShared.end());
        m_sharedSpans.assign(m_neededShared.size(), SharedSpan{});
    }
    return m_neededShared;
}

void SheetCells::setSharedString(std::uint32_t index, QStringView text)
{
    neededSharedStrings();
    const auto it = std::lower_bound(m_neededShared.begin(), m_neededShared.end(), index);
    if (it == m_neededShared.end() || *it != index)
        return;
    SharedSpan &span = m_sharedSpans[static_cast<size_t>(it - m_neededShared.begin())];
    if (span.known)
        return; // a table that repeats an index keeps the first
    span.offset = static_cast<std::uint32_t>(m_sharedText.size());
    // The length is capped at 0x7FFFFFFF before being narrowed to 32 bits.
    span.length = static_cast<std::uint32_t>(std::min<qsizetype>(text.size(), 0x7FFFFFFF));
    span.known = true;
    m_sharedText.append(text);
}

void SheetCells::resolveSharedReferences()
{
    if (!m_hasReferences)
        return;
    neededSharedStrings();
    const auto spanOf = [this](std::uint32_t index) -> const SharedSpan * {
        const auto it = std::lower_bound(m_neededShared.begin(), m_neededShared.end(), index);
        if (it == m_neededShared.end() || *it != index)
            return nullptr;
        const SharedSpan &span = m_sharedSpans[static_cast<size_t>(it - m_neededShared.begin())];
        // A shared string that was never supplied and one that is empty both count as absent.
        return span.known && span.length > 0 ? &span : nullptr;
    };
    for (const auto &[index, reach] : m_outsideShared) {
        // Outside cells widen the used range only here, once their string is known to be
        // non-empty.
        if (spanOf(index))
            noteUsed(static_cast<int>(reach.row), static_cast<int>(reach.column));
    }
    auto kept = m_cells.begin();
    // Compacts in place. Cells whose shared string is absent are dropped; the rest are pointed
    // into m_sharedText and widen the used range.
    for (auto it = m_cells.begin(); it != m_cells.end(); ++it) {
        Cell cell = *it;
        if (cell.shared) {
            const SharedSpan *span = spanOf(cell.offset);
            if (!span)
                continue;
            cell.offset = span->offset;
            cell.length = span->length;
            noteUsed(static_cast<int>(cell.row), static_cast<int>(cell.column));
        }
        *kept++ = cell;
    }
    m_cells.erase(kept, m_cells.end());
    // The lookup tables are freed and m_hasReferences is cleared, so a second call returns at
    // once.
    m_outsideShared.clear();
    m_neededShared.clear();
    m_neededShared.shrink_to_fit();
    m_sharedSpans.clear();
    m_sharedSpans.shrink_to_fit();
    m_hasReferences = false;
}

void SheetCells::finish()
{
    resolveSharedReferences();
    if (m_ordered)
        return;
    // A later entry for the same cell wins, as it would when the sheet is shown.
    std::stable_sort(m_cells.begin(), m_cells.end(),
                     [](const Cell &a, const Cell &b) { return a.row != b.row ? a.row < b.row : a.column < b.column; });
    // unique() over reverse iterators keeps the last of each run of equal positions, and the
    // stable sort preserved their arrival order. Cells (1,1,"a") then (1,1,"b") leave only "b".
    auto last = std::unique(m_cells.rbegin(), m_cells.rend(),
                            [](const Cell &a, const Cell &b) { return a.row == b.row && a.column == b.column; });
    // last.base() is where the kept cells begin, so everything before it is discarded.
    m_cells.erase(m_cells.begin(), last.base());
    m_ordered = true;
}

QString SheetCells::text(int row, int column) const
{
    return view(row, column).toString();
}

QStringView SheetCells::view(int row, int column) const
{
    if (row < 1 || column < 1)
        return {};
    const auto key = std::make_pair(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(column));
    // The binary search needs m_cells sorted by row, then column. That holds after finish(), or
    // when every cell was added in that order.
    auto it = std::lower_bound(m_cells.begin(), m_cells.end(), key, [](const Cell &cell, const auto &k) {
        return cell.row != k.first ? cell.row < k.first : cell.column < k.second;
    });
    if (it == m_cells.end() || it->row != key.first || it->column != key.second)
        return {};
    // A resolved shared cell keeps its flag, which now selects m_sharedText for its offset.
    const QString &source = it->shared ? m_sharedText : m_text;
    return QStringView(source).mid(it->offset, it->length);
}

// Resets everything, including the limits, by assigning a default-constructed object.
void SheetCells::clear()
{
    *this = SheetCells();
}
