#pragma once

#include "core/outcome.h"
#include "tcpitemdata.h"

#include <QString>

#include <array>
#include <optional>

namespace quorvel {

/// The number fields of the designer's dialogs as typed. Windows restrict typing to numbers; these
/// checks name the field whose text still is no number (a pasted "x4", an emptied box) before
/// anything is taken from it, so that nothing is silently stored as 0.

/// A whole number in `text` (spaces around it allowed), or nothing.
std::optional<int> readWholeNumber(const QString &text);
/// A number with an optional decimal point (".", C notation) in `text`, or nothing.
std::optional<double> readDecimalNumber(const QString &text);

/// The fields of the indicator dialog "测评指标".
struct IndicatorInput
{
    QString name;
    QString weight;                // "权    重"
    bool weightUsed = true;        // false for a group entry, whose weight box is disabled
    int optionCount = 4;           // "选 项 数"
    std::array<QString, 4> scores; // "计分" of options A … D
};

/// Refuses an indicator without text ("测评指标不能为空!"), a weight that is not a whole number
/// from 0 to 999 (an empty box stands for the default 1), and a score of an offered option that
/// is not a whole number, naming the option ("选项B的计分“x4”不是整数!").
Outcome checkIndicatorInput(const IndicatorInput &input);

/// Refuses a category weight that is not a number or is negative, naming the category
/// ("类别2的权重“0,4”不是数字!"). An empty weight is refused for a named category and read as 0
/// for an unnamed one.
Outcome checkCategoryWeights(const std::array<QString, 4> &names, const std::array<QString, 4> &weights);

} // namespace quorvel
