/*
 * Lays out the satisfaction sheet as numbered indicator rows followed by four answer columns. The
 * answer captions come from the form's answer captions, with defaults for empty ones. Every
 * indicator is one mark position with four centred buttons, whatever its itemnum. The pop-up menu
 * is the same at every point.
 */
#include "sheetlayouts.h"

namespace quorvel {

namespace {
constexpr int kNumberWidth = 40;
constexpr int kTextWidth = 280;
constexpr int kAnswerWidth = 80;
constexpr int kHeaderHeight = 48;
} // namespace

TMyDcFrame::TMyDcFrame(const SheetSource &source)
    : SheetModel(source, QStringLiteral("领 导 班 子 民 意 调 查 表"), QStringLiteral("单位名称："), 1, 4, false)
{
    // The function-local static is built once, on first use.
    static const std::array<QString, 4> defaults{QStringLiteral("满意"), QStringLiteral("比较满意"),
                                                 QStringLiteral("不满意"), QStringLiteral("不了解")};
    const int n = int(source.indicators.size());
    const int textLeft = kLeft + kNumberWidth;
    const int answersLeft = textLeft + kTextWidth;
    const int rowsTop = kGridTop + kHeaderHeight;

    addCell(QRect(kLeft, kGridTop, kNumberWidth, kHeaderHeight), QStringLiteral("序号"));
    addCell(QRect(textLeft, kGridTop, kTextWidth, kHeaderHeight), QStringLiteral("评 价 项 目"));
    addCell(QRect(answersLeft, kGridTop, 4 * kAnswerWidth, kHeaderHeight / 2), QStringLiteral("评价意见"));
    for (int j = 0; j < 4; ++j) {
        // Empty captions fall back to the default in the same column.
        const QString caption = source.form.answerCaptions[j].isEmpty() ? defaults[j] : source.form.answerCaptions[j];
        addCell(QRect(answersLeft + j * kAnswerWidth, kGridTop + kHeaderHeight / 2, kAnswerWidth, kHeaderHeight / 2),
                caption);
    }
    for (int i = 0; i < n; ++i) {
        const int top = rowsTop + i * kRowStep;
        addCell(QRect(kLeft, top, kNumberWidth, kRowStep), QString::number(i + 1));
        addCell(QRect(textLeft, top, kTextWidth, kRowStep), source.indicators[i].cpi,
                int(Qt::AlignLeft | Qt::AlignVCenter));
        std::vector<QRect> buttons;
        for (int j = 0; j < 4; ++j) {
            const int x = answersLeft + j * kAnswerWidth;
            addCell(QRect(x, top, kAnswerWidth, kRowStep), QString());
            // The button is centred across the 80-pixel cell and sits 2 pixels into the 24-pixel
            // row.
            buttons.emplace_back(x + (kAnswerWidth - 20) / 2, top + 2, 20, 20);
        }
        // Four options are fixed, and the indicator's itemnum plays no part.
        addPosition(i, 4, buttons);
    }
    // With no indicators, the sheet ends at the header.
    finish(answersLeft + 4 * kAnswerWidth, rowsTop + n * kRowStep);
}

// The point is ignored.
SheetMenuContext TMyDcFrame::menuAt(const QPoint &) const
{
    return {true, false, -1, -1};
}

} // namespace quorvel
