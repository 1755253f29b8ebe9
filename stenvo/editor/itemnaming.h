#pragma once

#include <string>

namespace stenvo {

// Proposed value of the next point: the first character replaced by the next character
// code (A gives B, 9 gives ':'); "X" for an empty value.
std::u16string nextPointValue(const std::u16string &value);

// The name with its trailing decimal number (empty counts as 0) increased by `add` and
// written without leading zeros: ("Q09", 1) gives "Q10", ("A", 1) gives "A1".
std::u16string addToTrailingNumber(const std::u16string &name, unsigned long long add);

// The name of the next output item: the trailing number increased by 1.
inline std::u16string nextOutputItemName(const std::u16string &name)
{
    return addToTrailingNumber(name, 1);
}

// Batch copy with leading-number counting: the number just before the last non-digit
// character increased by 1 ("3-12" gives "4-12", "第3题" gives "第4题"). A name
// without a non-digit character has its whole number increased.
std::u16string nextLeadingNumberName(const std::u16string &name);

} // namespace stenvo
