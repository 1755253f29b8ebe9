/*
 * Parses the typed number boxes of the designer's dialogs with one fixed C locale and turns the
 * first field whose text fails into a refusal that names it. readWholeNumber and readDecimalNumber
 * trim the text and give nothing on failure. checkIndicatorInput and checkCategoryWeights build on
 * them and return at the first bad field, so the user sees one message at a time, in field order.
 */
#include "designerinput.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// C notation without group separators: "0,4" is no number (not 4).
QLocale plainNumbers()
{
    QLocale locale = QLocale::c();
    // With RejectGroupSeparator, "1,000" fails as well instead of reading as 1000, just as "0,4"
    // fails instead of reading as 4.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    return locale;
}

} // namespace

std::optional<int> readWholeNumber(const QString &text)
{
    bool ok = false;
    const int value = plainNumbers().toInt(text.trimmed(), &ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<double> readDecimalNumber(const QString &text)
{
    bool ok = false;
    const double value = plainNumbers().toDouble(text.trimmed(), &ok);
    // isfinite turns an infinite or NaN result into nothing, so a caller only ever gets a finite
    // value.
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

Outcome checkIndicatorInput(const IndicatorInput &input)
{
    if (input.name.trimmed().isEmpty())
        return Outcome::refused(u"测评指标不能为空!"_s);
    // An empty weight box passes without parsing, and a box with weightUsed false (a group entry)
    // is never checked at all.
    if (input.weightUsed && !input.weight.trimmed().isEmpty()) {
        const std::optional<int> weight = readWholeNumber(input.weight);
        if (!weight || *weight < 0 || *weight > 999)
            return Outcome::refused(u"权重“%1”不是0到999之间的整数!"_s.arg(input.weight.trimmed()));
    }
    // The clamp keeps the loop inside the four score slots for any optionCount. Only offered
    // options are checked: a count of 2 checks A and B, and a count of 0 or less checks none.
    for (int option = 0; option < std::clamp(input.optionCount, 0, 4); ++option) {
        const QString text = input.scores[size_t(option)].trimmed();
        const QString letter = QString(QChar(u'A' + option));
        if (text.isEmpty())
            return Outcome::refused(u"选项%1的计分不能为空!"_s.arg(letter));
        if (!readWholeNumber(text))
            return Outcome::refused(u"选项%1的计分“%2”不是整数!"_s.arg(letter, text));
    }
    return Outcome::success();
}

Outcome checkCategoryWeights(const std::array<QString, 4> &names, const std::array<QString, 4> &weights)
{
    for (int i = 0; i < 4; ++i) {
        const QString text = weights[size_t(i)].trimmed();
        if (text.isEmpty()) {
            // An unnamed category with an empty weight is skipped, so a blank row of the category
            // table is no error.
            if (names[size_t(i)].trimmed().isEmpty())
                continue;
            return Outcome::refused(u"类别%1的权重不能为空!"_s.arg(i + 1));
        }
        const std::optional<double> weight = readDecimalNumber(text);
        if (!weight)
            return Outcome::refused(u"类别%1的权重“%2”不是数字!"_s.arg(i + 1).arg(text));
        if (*weight < 0)
            return Outcome::refused(u"类别%1的权重不能为负数!"_s.arg(i + 1));
    }
    return Outcome::success();
}

} // namespace quorvel
