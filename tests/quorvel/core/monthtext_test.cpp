/*
 * Table-driven checks of the month and date text conversions. NormalizeMonthText and
 * MonthTextFromCell each run over a parameterized case list, where an empty expected text means
 * the input is refused. dateFromTyped and couldBecomeTypedDate cover a finished typed date and
 * text that is still being typed.
 */
#include "core/datetext.h"
#include "core/monthtext.h"

#include <gtest/gtest.h>

using namespace quorvel;

// Inputs and expectations are UTF-16 literals, so the Chinese date forms sit in the same table as
// the rest.
struct MonthCase
{
    const char16_t *input;
    const char16_t *expected;
};

class NormalizeMonthTextTest : public ::testing::TestWithParam<MonthCase>
{};

// NormalizeMonthText keeps the month as written, so 3 stays 3 and 03 stays 03, and it cuts off any
// day. It refuses a two-digit year, a month of 00 or 13, leading letters and the 年/月 form.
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

// MonthTextFromCell also trims spaces, reads slashes, reads the 年/月 form with or without a day,
// and drops a trailing time. It refuses a year alone, four parts and a month written in words.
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

// MonthTextToDateText appends a day of 1 without padding, so 1980.03 gives 1980-03-1; an empty
// month gives an empty date.
TEST(MonthText, ConvertsToTheFirstDayAndBack)
{
    EXPECT_EQ(MonthTextToDateText(QStringLiteral("1980.03")), QStringLiteral("1980-03-1"));
    EXPECT_EQ(MonthTextToDateText(QString()), QString());
    EXPECT_EQ(DashToDot(QStringLiteral("1980-3-1")), QStringLiteral("1980.3.1"));
    EXPECT_EQ(DotToDash(QStringLiteral("1980.3")), QStringLiteral("1980-3"));
}

TEST(DateText, TypedDatesWithOneOrTwoDigitMonthsAndDays)
{
    // Separators may be -, . or /, but one date uses only one kind of them. The year needs four
    // digits, and the month and day one or two each.
    struct Case
    {
        const char16_t *typed;
        QDate date; // invalid: not a date
    };
    const Case cases[] = {
        {u"2010-12-20", QDate(2010, 12, 20)},
        {u"2010-1-5", QDate(2010, 1, 5)},
        {u" 2010.1.05 ", QDate(2010, 1, 5)},
        {u"2010/01/5", QDate(2010, 1, 5)},
        {u"2012-2-29", QDate(2012, 2, 29)},
        {u"2010-2-30", QDate()},
        {u"2010-13-1", QDate()},
        {u"2010-1", QDate()},
        {u"10-1-5", QDate()},
        {u"2010-1.5", QDate()},
        {u"", QDate()},
        {u"2010-001-5", QDate()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(quorvel::dateFromTyped(QString::fromUtf16(c.typed)), c.date)
            << QString::fromUtf16(c.typed).toStdString();
    // dateText pads the month and day to two digits, and gives an empty text for an invalid date.
    EXPECT_EQ(quorvel::dateText(QDate(2010, 1, 5)), QStringLiteral("2010-01-05"));
    EXPECT_EQ(quorvel::dateText(QDate()), QString());
}

TEST(DateText, TextOnTheWayToADateIsAllowedWhileTyping)
{
    // Every prefix of a valid date passes, including the empty text, so each step of typing is
    // allowed. A fifth year digit, a doubled or mixed separator, a three-digit month or text after
    // the day fails.
    for (const char16_t *partial : {u"", u"2", u"2010", u"2010-", u"2010-1", u"2010-12-", u"2010-1-5", u"2010.1."})
        EXPECT_TRUE(quorvel::couldBecomeTypedDate(QString::fromUtf16(partial)))
            << QString::fromUtf16(partial).toStdString();
    for (const char16_t *wrong : {u"x", u"20100", u"2010--", u"2010-1.5", u"2010-123", u"2010-1-5-"})
        EXPECT_FALSE(quorvel::couldBecomeTypedDate(QString::fromUtf16(wrong)))
            << QString::fromUtf16(wrong).toStdString();
}
