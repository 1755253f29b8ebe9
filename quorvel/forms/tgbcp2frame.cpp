/*
 * Lays out kind 4 with a number column, a name column and one 86-pixel column per indicator. Each
 * of the places() rows gets a cell per indicator holding four button rects, spread according to
 * how many options that indicator shows. Mark position is row × n + indicator. The width is at
 * least 601.
 */
#include "sheetlayouts.h"

#include <algorithm>

namespace quorvel {

namespace {
constexpr int kNumberWidth = 40;
constexpr int kNameWidth = 90;
constexpr int kHeaderHeight = 48;
constexpr int kButtonWidth = 20;

/// Left offsets of the four buttons in a cell; two or three options are spread over the cell.
std::array<int, 4> buttonOffsets(int shown)
{
    // The default offsets are 3, 23, 43 and 63, packing four buttons at the left of the column.
    std::array<int, 4> x{3, 3 + kButtonWidth, 3 + 2 * kButtonWidth, 3 + 3 * kButtonWidth};
    // With two options they sit at 11 and 55. With three they sit at 3, 31 and 59. One or four
    // options keep the default offsets.
    if (shown == 2) {
        x[0] += 8;
        x[1] = x[3] - 8;
    } else if (shown == 3) {
        x[1] += 8;
        x[2] += 16;
    }
    return x;
}
} // namespace

TGbCP2Frame::TGbCP2Frame(const SheetSource &source)
    : SheetModel(source, QStringLiteral("干 部 民 主 测 评 表"), QStringLiteral("单位名称："),
                 std::clamp(source.form.mNum, 1, 32), 4, true)
{
    // When n is 0, each row has only its number and name cells and no positions.
    const int n = int(source.indicators.size());
    const int nameLeft = kLeft + kNumberWidth;
    const int columnsLeft = nameLeft + kNameWidth;
    const int rowsTop = kGridTop + kHeaderHeight;

    addCell(QRect(kLeft, kGridTop, kNumberWidth, kHeaderHeight), QStringLiteral("序号"));
    addCell(QRect(nameLeft, kGridTop, kNameWidth, kHeaderHeight), QStringLiteral("姓名"));
    for (int i = 0; i < n; ++i)
        addCell(QRect(columnsLeft + i * kColumnStep, kGridTop, kColumnStep, kHeaderHeight), source.indicators[i].cpi);
    for (int k = 0; k < places(); ++k) {
        const int top = rowsTop + k * kRowStep;
        addCell(QRect(kLeft, top, kNumberWidth, kRowStep), QString::number(k + 1));
        addNameRect(QRect(nameLeft, top, kNameWidth, kRowStep));
        for (int i = 0; i < n; ++i) {
            const int x = columnsLeft + i * kColumnStep;
            addCell(QRect(x, top, kColumnStep, kRowStep), QString());
            const int shown = std::clamp(source.indicators[i].itemnum, 1, 4);
            // All four rects are always passed, and `shown` tells how many of them count.
            const auto offsets = buttonOffsets(shown);
            std::vector<QRect> buttons;
            for (int option = 0; option < 4; ++option)
                buttons.emplace_back(x + offsets[option], top + 6, kButtonWidth, 20);
            // For example, with n = 5, row 2 and indicator 3 give position 13.
            addPosition(k * n + i, shown, buttons);
        }
    }
    finish(std::max(columnsLeft + n * kColumnStep, 601), rowsTop + places() * kRowStep);
}

} // namespace quorvel
