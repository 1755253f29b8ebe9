/*
 * Lays out the extended format with evaluatees as rows and up to kMaxGrades grade columns. The
 * grade captions come from the first indicators' cpi texts. Each row is one mark position whose
 * buttons are centred under the grade captions.
 */
#include "sheetlayouts.h"

#include <algorithm>

namespace quorvel {

namespace {
constexpr int kNameWidth = 120;
constexpr int kHeaderHeight = 48;

// Indicators beyond kMaxGrades are not shown.
int gradeCount(const SheetSource &source)
{
    return std::min(int(source.indicators.size()), TMCPFrame::kMaxGrades);
}
} // namespace

TMCPFrame::TMCPFrame(const SheetSource &source)
    : SheetModel(source.form.title.isEmpty() ? QStringLiteral("领 导 班 子 民 主 测 评 表") : source.form.title,
                 QStringLiteral("单位名称："), std::clamp(source.form.mNum, 1, 32), 1, std::max(gradeCount(source), 1),
                 true)
{
    const int grades = gradeCount(source);
    const int columnsLeft = kLeft + kNameWidth;
    // Columns step 77 while their cells are 80 wide, so neighbouring frames overlap by 3 pixels.
    // Four grades give 4 × 77 + 3 = 311.
    const int gridWidth = grades * kColumnStep + 3;
    const int rowsTop = kGridTop + kHeaderHeight;

    addCell(QRect(kLeft, kGridTop, kNameWidth, kHeaderHeight), QStringLiteral("测评对象"));
    // The answer and row cells are at least 80 wide, which also covers a form with no grades.
    addCell(QRect(columnsLeft, kGridTop, std::max(gridWidth, kHeaderCellWidth), kHeaderHeight / 2),
            QStringLiteral("评价意见"));
    for (int j = 0; j < grades; ++j) {
        addCell(QRect(columnsLeft + j * kColumnStep, kGridTop + kHeaderHeight / 2, kHeaderCellWidth, kHeaderHeight / 2),
                source.indicators[j].cpi);
    }
    for (int k = 0; k < places(); ++k) {
        const int top = rowsTop + k * kRowStep;
        addNameRect(QRect(kLeft, top, kNameWidth, kRowStep));
        addCell(QRect(columnsLeft, top, std::max(gridWidth, kHeaderCellWidth), kRowStep), QString());
        std::vector<QRect> buttons;
        for (int j = 0; j < grades; ++j)
            buttons.emplace_back(columnsLeft + j * kColumnStep + (kHeaderCellWidth - 20) / 2, top + 5, 20, 20);
        // With no grades, a position gets no buttons.
        addPosition(k, grades, buttons);
    }
    finish(columnsLeft + std::max(gridWidth, kHeaderCellWidth), rowsTop + places() * kRowStep);
}

} // namespace quorvel
