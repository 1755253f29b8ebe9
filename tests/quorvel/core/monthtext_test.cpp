#include "core/monthtext.h"

#include <gtest/gtest.h>

using namespace quorvel;

struct MonthCase
{
    const char16_t *input;
    const char16_t *expected;
};

class NormalizeMonthTextTest : public ::testing::TestWithParam<MonthCase>
{};

TEST_P(NormalizeMonthTextTest, GivesMonthTextOrNothing)
{
    const MonthCase c = GetParam();
    EXPECT_EQ(NormalizeMonthText(QString::fromUtf16(c.input)), QString::fromUtf16(c.expected))
        << QString::fromUtf16(c.input).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, NormalizeMonthTextTest,
                         ::testing::Values(MonthCase{u"198003", u"1980.03"}, MonthCase{u"19803", u"1980.3"},
                                           MonthCase{u"1980.3", u"1980.3"}, MonthCase{u"1980-03", u"1980.03"},
                                           MonthCase{u"1980.13", u""}, MonthCase{u"80.3", u""},
                                           MonthCase{u"a1980.3", u""}, MonthCase{u"1980.03.15", u"1980.03"},
                                           MonthCase{u"1980.3.15", u"1980.3"}, MonthCase{u"1980年3月", u""},
                                           MonthCase{u"1980.00", u""}, MonthCase{u"19801231", u"1980.12"},
                                           MonthCase{u"1899.12", u"1899.12"}, MonthCase{u"", u""}));

// Cells of spreadsheets and other systems: the common ways of writing a month, with or without
// a day; anything else gives nothing.
class MonthTextFromCellTest : public ::testing::TestWithParam<MonthCase>
{};

TEST_P(MonthTextFromCellTest, ReadsTheCommonFormsOfAMonth)
{
    const MonthCase c = GetParam();
    EXPECT_EQ(MonthTextFromCell(QString::fromUtf16(c.input)), QString::fromUtf16(c.expected))
        << QString::fromUtf16(c.input).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, MonthTextFromCellTest,
                         ::testing::Values(MonthCase{u"1980/03", u"1980.03"}, MonthCase{u"1980-03", u"1980.03"},
                                           MonthCase{u"1980年3月", u"1980.3"}, MonthCase{u"1980年03月", u"1980.03"},
                                           MonthCase{u"1980年3月15日", u"1980.3"}, MonthCase{u"1980/3/15", u"1980.3"},
                                           MonthCase{u"1980-03-15 00:00:00", u"1980.03"},
                                           MonthCase{u" 1980.3 ", u"1980.3"}, MonthCase{u"198003", u"1980.03"},
                                           MonthCase{u"1980/13", u""}, MonthCase{u"1980年", u""},
                                           MonthCase{u"三月", u""}, MonthCase{u"1980/03/15/9", u""},
                                           MonthCase{u"", u""}));

TEST(MonthText, ConvertsToTheFirstDayAndBack)
{
    EXPECT_EQ(MonthTextToDateText(QStringLiteral("1980.03")), QStringLiteral("1980-03-1"));
    EXPECT_EQ(MonthTextToDateText(QString()), QString());
    EXPECT_EQ(DashToDot(QStringLiteral("1980-3-1")), QStringLiteral("1980.3.1"));
    EXPECT_EQ(DotToDash(QStringLiteral("1980.3")), QStringLiteral("1980-3"));
}
