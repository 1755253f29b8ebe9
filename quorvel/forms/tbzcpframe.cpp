/*
 * Lays out the team opinion sheet in the constructor by registering cells, mark positions and the
 * final size with SheetModel. The header has a merged item cell and an opinion cell above four
 * answer captions. Each indicator row then gets a number or group cell, a left-aligned text cell,
 * and four answer cells that each hold a centred 20-pixel button. Indicator i is mark position i.
 * The menu offers the same choices wherever it opens.
 */
#include "sheetlayouts.h"

#include <algorithm>

namespace quorvel {

namespace {
constexpr int kNumberWidth = 60;
constexpr int kTextWidth = 260;
constexpr int kAnswerWidth = 80;
constexpr int kHeaderHeight = 48;

// The function-local static is built once, on first use.
const std::array<QString, 4> &defaultAnswers()
{
    static const std::array<QString, 4> answers{QStringLiteral("满意"), QStringLiteral("比较满意"),
                                                QStringLiteral("不满意"), QStringLiteral("不了解")};
    return answers;
}
} // namespace

TBzCPFrame::TBzCPFrame(const SheetSource &source)
    : SheetModel(source, QStringLiteral("领 导 班 子 民 主 测 评 表"), QStringLiteral("单位名称："), 1, 4, false)
{
    const int n = int(source.indicators.size());
    const int textLeft = kLeft + kNumberWidth;
    const int answersLeft = textLeft + kTextWidth;
    const int rowsTop = kGridTop + kHeaderHeight;
    auto rowTop = [&](int i) { return rowsTop + i * kRowStep; };

    addCell(QRect(kLeft, kGridTop, kNumberWidth + kTextWidth, kHeaderHeight), QStringLiteral("测评项目"));
    addCell(QRect(answersLeft, kGridTop, 4 * kAnswerWidth, kHeaderHeight / 2), QStringLiteral("评价意见"));
    for (int j = 0; j < 4; ++j) {
        // The captions come from the first indicator's option texts. When there are no indicators,
        // or a text is empty, answer j falls back to default j.
        QString caption = source.indicators.empty() ? QString() : source.indicators.front().idesc[j];
        if (caption.isEmpty())
            caption = defaultAnswers()[j];
        addCell(QRect(answersLeft + j * kAnswerWidth, kGridTop + kHeaderHeight / 2, kAnswerWidth, kHeaderHeight / 2),
                caption);
    }
    // The numbered and group cells reach 3 pixels below their rows.
    const int bottom = rowTop(n) + (n > 0 ? 3 : 0);
    // Without groups, every row gets its own number cell. With groups, each group cell spans iNum
    // rows and the cells are stacked from rowsTop by iNum alone. For example, iNum 3 gives a cell
    // 75 pixels high, and the next group starts 72 pixels lower.
    if (source.groups.empty()) {
        for (int i = 0; i < n; ++i)
            addCell(QRect(kLeft, rowTop(i), kNumberWidth, kRowStep + 3), QString::number(i + 1));
    } else {
        int top = rowsTop;
        for (const SheetGroup &group : source.groups) {
            addCell(QRect(kLeft, top, kNumberWidth, group.iNum * kRowStep + 3), group.name);
            top += group.iNum * kRowStep;
        }
    }
    for (int i = 0; i < n; ++i) {
        addCell(QRect(textLeft, rowTop(i), kTextWidth, kRowStep), source.indicators[i].cpi,
                int(Qt::AlignLeft | Qt::AlignVCenter));
        std::vector<QRect> buttons;
        for (int j = 0; j < 4; ++j) {
            const int x = answersLeft + j * kAnswerWidth;
            addCell(QRect(x, rowTop(i), kAnswerWidth, kRowStep), QString());
            // (80 − 20) / 2 = 30 centres the button in its answer cell, 2 pixels below the row
            // top.
            buttons.emplace_back(x + (kAnswerWidth - 20) / 2, rowTop(i) + 2, 20, 20);
        }
        // itemnum is clamped to 1…4 as the shown count, while all four button rects are still
        // passed.
        addPosition(i, std::clamp(source.indicators[i].itemnum, 1, 4), buttons);
    }
    finish(answersLeft + 4 * kAnswerWidth, bottom);
}

// The point is ignored, so every location gets the same menu.
SheetMenuContext TBzCPFrame::menuAt(const QPoint &) const
{
    return {true, false, -1, -1};
}

} // namespace quorvel
