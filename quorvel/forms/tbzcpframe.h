#pragma once

#include "sheetmodel.h"
#include "sheetsource.h"

namespace quorvel {

/// Layout kind 2, the opinion-survey sheet of one team: indicators as rows (grouped when the form
/// has groups), one answer column "评价意见" whose captions are the first indicator's option
/// meanings. One mark position per indicator; the unit line names the evaluatee.
class TBzCPFrame : public SheetModel
{
public:
    explicit TBzCPFrame(const SheetSource &source);
    QString className() const override { return QStringLiteral("TBzCPFrame"); }
    /// "全部设置为…" anywhere on the sheet.
    SheetMenuContext menuAt(const QPoint &point) const override;

    static constexpr int kRowStep = 24;
};

} // namespace quorvel
