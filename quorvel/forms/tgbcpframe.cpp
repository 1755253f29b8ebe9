/*
 * Lays out kind 1 with indicators as rows, grouped in a left column, and evaluatee columns whose
 * header cells are the name rects. Each answer cell holds four buttons, and position = column × n
 * + row. The constructor also records the indicator text rects, the answer grid and its origin.
 * menuAt uses them to map a point to a row and a column.
 */
#include "sheetlayouts.h"

#include <algorithm>

namespace quorvel {

namespace {
constexpr int kGroupWidth = 90;
constexpr int kIndicatorWidth = 220;
constexpr int kHeaderHeight = 40;
constexpr int kButtonWidth = 20;
} // namespace

TGbcpFrame::TGbcpFrame(const SheetSource &source)
    : SheetModel(source, QStringLiteral("领 导 干 部 民 主 测 评 表"), QStringLiteral("单位/部门："),
                 std::clamp(source.form.mNum, 1, 32), 4, true)
{
    const int n = int(source.indicators.size());
    const int left = kLeft;
    m_columnsLeft = left + kGroupWidth + kIndicatorWidth;
    m_rowsTop = kGridTop + kHeaderHeight;
    auto rowTop = [&](int i) { return m_rowsTop + i * kRowStep; };

    addCell(QRect(left, kGridTop, kGroupWidth + kIndicatorWidth, kHeaderHeight), QStringLiteral("测评对象"));
    if (source.groups.empty()) {
        // Without groups, a single caption cell spans all rows, and it is at least one row high
        // when there are no indicators.
        addCell(QRect(left, m_rowsTop, kGroupWidth, std::max(n, 1) * kRowStep), QStringLiteral("测  评  项  目"));
    } else {
        int top = m_rowsTop;
        for (const SheetGroup &group : source.groups) {
            // Group cells are stacked by iNum. Each cell reaches 3 pixels below its last row.
            addCell(QRect(left, top, kGroupWidth, group.iNum * kRowStep + 3), group.name);
            top += group.iNum * kRowStep;
        }
    }
    for (int i = 0; i < n; ++i) {
        const QRect rect(left + kGroupWidth, rowTop(i), kIndicatorWidth, kRowStep);
        addCell(rect, source.indicators[i].cpi);
        m_rowRects.push_back(rect);
    }
    for (int k = 0; k < places(); ++k) {
        const int x = m_columnsLeft + k * kColumnStep;
        // Column k's name rect is its header cell.
        addNameRect(QRect(x, kGridTop, kColumnStep, kHeaderHeight));
        for (int i = 0; i < n; ++i) {
            addCell(QRect(x, rowTop(i), kColumnStep, kRowStep), QString());
            std::vector<QRect> buttons;
            for (int option = 0; option < 4; ++option)
                buttons.emplace_back(x + 3 + option * kButtonWidth, rowTop(i) + 6, kButtonWidth, 20);
            addPosition(k * n + i, std::clamp(source.indicators[i].itemnum, 1, 4), buttons);
        }
    }
    const int right = m_columnsLeft + places() * kColumnStep;
    // The grid covers the answer cells only. With n = 0 its height is 0, so it contains no point.
    m_gridRect = QRect(m_columnsLeft, m_rowsTop, right - m_columnsLeft, n * kRowStep);
    // The height ends 8 pixels below the last 32-pixel row. The width is at least 625.
    finish(std::max(right, 625), rowTop(std::max(n - 1, 0)) + 40);
}

SheetMenuContext TGbcpFrame::menuAt(const QPoint &point) const
{
    SheetMenuContext context{true, true, -1, -1};
    if (m_gridRect.contains(point)) {
        // Integer division maps the point to a cell. For example, 70 pixels below m_rowsTop and
        // 200 to the right of m_columnsLeft gives row 2, column 2.
        context.row = (point.y() - m_rowsTop) / kRowStep;
        context.column = (point.x() - m_columnsLeft) / kColumnStep;
        return context;
    }
    // Outside the grid, an indicator text cell supplies the row and a name header supplies the
    // column. Either stays −1 when the point lies over neither.
    for (size_t i = 0; i < m_rowRects.size(); ++i) {
        if (m_rowRects[i].contains(point))
            context.row = int(i);
    }
    for (size_t k = 0; k < nameRects().size(); ++k) {
        if (nameRects()[k].contains(point))
            context.column = int(k);
    }
    return context;
}

} // namespace quorvel
