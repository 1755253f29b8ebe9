#pragma once

#include "sheetmodel.h"
#include "sheetsource.h"

namespace quorvel {

/// Layout kind 3, the satisfaction sheet of one evaluatee: numbered indicator rows and one
/// answer column whose four captions are the form's `a`-`d`; all four buttons are always shown.
class TMyDcFrame : public SheetModel
{
public:
    explicit TMyDcFrame(const SheetSource &source);
    QString className() const override { return QStringLiteral("TMyDcFrame"); }
    /// "全部设置为…" anywhere on the sheet.
    SheetMenuContext menuAt(const QPoint &point) const override;

    static constexpr int kRowStep = 24;
};

} // namespace quorvel
