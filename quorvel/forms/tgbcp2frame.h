#pragma once

#include "sheetmodel.h"
#include "sheetsource.h"

namespace quorvel {

/// Layout kind 4: evaluatees as rows, indicators as columns (groups are not shown). No pop-up
/// menu. Mark position = evaluatee row × indicator count + indicator.
class TGbCP2Frame : public SheetModel
{
public:
    explicit TGbCP2Frame(const SheetSource &source);
    QString className() const override { return QStringLiteral("TGbCP2Frame"); }

    static constexpr int kColumnStep = 86;
    static constexpr int kRowStep = 32;
};

} // namespace quorvel
