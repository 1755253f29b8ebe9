#pragma once

#include "sheetmodel.h"
#include "sheetsource.h"

namespace quorvel {

/// Layout kind 1: indicators as rows (grouped when the form has groups), evaluatees as columns.
/// Mark position = evaluatee place × indicator count + indicator.
class TGbcpFrame : public SheetModel
{
public:
    explicit TGbcpFrame(const SheetSource &source);
    QString className() const override { return QStringLiteral("TGbcpFrame"); }
    /// The whole menu: "全部设为…", and "本行…"/"本列…" over an indicator or a column.
    SheetMenuContext menuAt(const QPoint &point) const override;

    static constexpr int kColumnStep = 86;
    static constexpr int kRowStep = 32;

private:
    std::vector<QRect> m_rowRects; // indicator text cells
    QRect m_gridRect;
    int m_columnsLeft = 0;
    int m_rowsTop = 0;
};

} // namespace quorvel
