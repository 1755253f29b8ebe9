/*
 * Builds proposed names and values by decimal arithmetic on digit runs kept as text, so numbers of
 * any length never overflow an integer. Both trailing-number and leading-number renaming go
 * through addDecimal, which also drops leading zeros.
 */
#include "itemnaming.h"

#include <algorithm>

namespace stenvo {

namespace {

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Decimal digits plus a number, as digits without leading zeros; any length.
std::u16string addDecimal(std::u16string digits, unsigned long long add)
{
    // An empty run counts as 0, so a name without trailing digits gains a number: "A" plus 1 gives
    // "A1".
    if (digits.empty())
        digits = u"0";
    std::size_t i = digits.size();
    unsigned long long carry = add;
    // Adds the carry digit by digit from the right, prepending a zero whenever the digits run out.
    // Example: "99" plus 1 gives 0 carry 1, then 0 carry 1, then the prepended 0 becomes 1, so the
    // result is "100".
    while (carry > 0) {
        if (i == 0) {
            digits.insert(digits.begin(), u'0');
            i = 1;
        }
        --i;
        const unsigned long long sum = static_cast<unsigned long long>(digits[i] - u'0') + carry % 10;
        digits[i] = static_cast<char16_t>(u'0' + sum % 10);
        carry = carry / 10 + sum / 10;
    }
    // Leading zeros of the input vanish here, so "Q009" plus 1 gives "Q10", and an all-zero result
    // collapses to "0".
    const std::size_t firstNonZero = digits.find_first_not_of(u'0');
    return firstNonZero == std::u16string::npos ? u"0" : digits.substr(firstNonZero);
}

// Splits off the run of digits that ends at `end` (exclusive).
std::size_t digitRunStart(const std::u16string &name, std::size_t end)
{
    std::size_t start = end;
    while (start > 0 && isDigit(name[start - 1]))
        --start;
    return start;
}

} // namespace

std::u16string nextPointValue(const std::u16string &value)
{
    if (value.empty())
        return u"X";
    std::u16string next = value;
    // Only the first character's code is increased and the rest is kept, so "A1" gives "B1".
    next[0] = static_cast<char16_t>(next[0] + 1);
    return next;
}

std::u16string addToTrailingNumber(const std::u16string &name, unsigned long long add)
{
    const std::size_t start = digitRunStart(name, name.size());
    return name.substr(0, start) + addDecimal(name.substr(start), add);
}

std::u16string nextLeadingNumberName(const std::u16string &name)
{
    std::size_t separator = name.size();
    while (separator > 0 && isDigit(name[separator - 1]))
        --separator;
    // A name of digits only, or an empty name, has no separator, so the whole number is increased.
    if (separator == 0)
        return addToTrailingNumber(name, 1);
    --separator; // the last non-digit character
    // Example "3-12": the trailing "12" is skipped, the separator is '-', and the run before it is
    // "3", giving "4" + "-12". With no digits before the separator, as in "A-12", the empty run
    // becomes "1", giving "A1-12".
    const std::size_t start = digitRunStart(name, separator);
    return name.substr(0, start) + addDecimal(name.substr(start, separator - start), 1) + name.substr(separator);
}

} // namespace stenvo
