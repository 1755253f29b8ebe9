#pragma once

#include "sheetmodel.h"
#include "sheetsource.h"

namespace quorvel {

/// The extended format (code 31): evaluatees as rows, the form's grades (at most 8; further
/// rows are not shown) as columns. One mark position per evaluatee, "A" to "H". No pop-up menu;
/// the header keeps its own texts until set header gives them.
class TMCPFrame : public SheetModel
{
public:
    explicit TMCPFrame(const SheetSource &source);
    QString className() const override { return QStringLiteral("TMCPFrame"); }

    static constexpr int kMaxGrades = 8;
    static constexpr int kHeaderCellWidth = 80;
    static constexpr int kColumnStep = kHeaderCellWidth - 3;
    static constexpr int kRowStep = 30;
};

} // namespace quorvel
