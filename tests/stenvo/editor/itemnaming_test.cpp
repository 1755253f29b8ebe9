/*
 * Checks the naming rules the generate commands use: the next point value, a trailing number
 * counted on, and a leading number raised before the last separator.
 */
#include "itemnaming.h"

#include <gtest/gtest.h>

using namespace stenvo;

TEST(ItemNaming, NextPointValue)
{
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"A", u"B"}, {u"1", u"2"}, {u"9", u":"}, {u"", u"X"}, {u"Ab", u"Bb"}, {u"甲", u"申"},
    };
    // Only the first character goes up by one, so "9" becomes ":" with no carry and "Ab" becomes
    // "Bb"; an empty value gives "X".
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(nextPointValue(value), expected);
}

TEST(ItemNaming, TrailingNumberCountsOnWithoutLeadingZeros)
{
    struct Case
    {
        std::u16string name;
        unsigned long long add;
        std::u16string expected;
    } cases[] = {
        {u"10", 1, u"11"},      {u"A", 1, u"A1"},
        {u"Q09", 1, u"Q10"},    {u"第1题", 1, u"第1题1"},
        {u"1", 5, u"6"},        {u"", 1, u"1"},
        {u"X0099", 1, u"X100"}, {u"99999999999999999999", 1, u"100000000000000000000"},
    };
    // Final digits are read as a number of any length and rewritten without leading zeros; a name
    // ending in a non-digit gets the sum appended.
    for (const Case &c : cases)
        EXPECT_EQ(addToTrailingNumber(c.name, c.add), c.expected);
}

TEST(ItemNaming, LeadingNumberBeforeTheLastSeparator)
{
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"3-12", u"4-12"}, {u"第3题", u"第4题"}, {u"A-1", u"A1-1"}, {u"7", u"8"}, {u"Q09-", u"Q10-"},
    };
    for (const auto &[name, expected] : cases)
        EXPECT_EQ(nextLeadingNumberName(name), expected);
}
