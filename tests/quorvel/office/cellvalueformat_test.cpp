/*
 * Checks how cell values become display text. Plain numbers print without binary rounding noise.
 * Serial day numbers turn into a date, a time or both, according to a kind and the 1900 or 1904
 * epoch. Number format codes and built-in format ids decide which kind a cell has. Each test walks
 * a table of inputs and expected results, and streams the input into the failure message so a
 * failing row can be found.
 */
#include "core/office/cellvalueformat.h"

#include <gtest/gtest.h>

using Kind = CellValueFormat::Kind;

// 0.1 + 0.2 is not exactly 0.3 in binary, yet it must print as 0.3. A 12-digit integer still
// prints in full, while 1e20 switches to exponent form.
TEST(CellValueFormat, NumbersShowWithoutSpuriousDigits)
{
    const struct
    {
        double value;
        const char *shown;
    } cases[] = {
        {5.0, "5"},
        {-3.0, "-3"},
        {0.0, "0"},
        {85.5, "85.5"},
        {0.1 + 0.2, "0.3"},
        {-0.125, "-0.125"},
        {123456789012.0, "123456789012"},
        {1e20, "1e+20"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CellValueFormat::number(c.value), QString::fromUtf8(c.shown)) << c.value;
}

// Serial 1 is 1900-01-01. In the 1904 system, 2024-03-05 is 43894, which is 1462 below its 1900
// serial of 45356. The fraction is the part of a day: .5 is noon and .75 is 18:00. A negative
// serial is not a date and prints as its number.
TEST(CellValueFormat, SerialDaysBecomeDates)
{
    const struct
    {
        double serial;
        Kind kind;
        bool date1904;
        const char *shown;
    } cases[] = {
        {45356, Kind::Date, false, "2024-03-05"},
        {1, Kind::Date, false, "1900-01-01"},
        {59, Kind::Date, false, "1900-02-28"},
        {61, Kind::Date, false, "1900-03-01"}, // after the leap day the 1900 system invents
        {43894, Kind::Date, true, "2024-03-05"},
        {45356.5, Kind::DateTime, false, "2024-03-05 12:00:00"},
        {45356.99999999, Kind::Date, false, "2024-03-06"}, // rounds to the next midnight
        {0.75, Kind::Time, false, "18:00:00"},
        {-1, Kind::Date, false, "-1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CellValueFormat::serialDate(c.serial, c.kind, c.date1904), QString::fromUtf8(c.shown)) << c.serial;
}

// Letters inside quotes, such as "day ", or inside brackets, such as [Red], do not make a code a
// date, while [h] makes it a time. An m next to h or s reads as minutes, so h:mm and mm:ss are
// times rather than dates.
TEST(CellValueFormat, FormatCodesTellDatesFromNumbers)
{
    const struct
    {
        const char *code;
        Kind kind;
    } cases[] = {
        {"yyyy-mm-dd", Kind::Date},
        {"yyyy\"年\"m\"月\"d\"日\"", Kind::Date},
        {"m/d/yy h:mm", Kind::DateTime},
        {"h:mm", Kind::Time},
        {"mm:ss", Kind::Time},
        {"[h]:mm:ss", Kind::Time},
        {"h:mm AM/PM", Kind::Time},
        {"General", Kind::Number},
        {"0.00", Kind::Number},
        {"0.00E+00", Kind::Number},
        {"[Red]0.00;[Blue]-0.00", Kind::Number},
        {"\"day \"0", Kind::Number},
        {"#,##0_);(#,##0)", Kind::Number},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CellValueFormat::codeKind(QString::fromUtf8(c.code)), c.kind) << c.code;
    // Built-in format ids are classified by number alone: 14 and 31 are dates, 22 a date with
    // time, 20 a time, and 2 a number.
    EXPECT_EQ(CellValueFormat::builtinKind(14), Kind::Date);
    EXPECT_EQ(CellValueFormat::builtinKind(31), Kind::Date); // East Asian long date
    EXPECT_EQ(CellValueFormat::builtinKind(22), Kind::DateTime);
    EXPECT_EQ(CellValueFormat::builtinKind(20), Kind::Time);
    EXPECT_EQ(CellValueFormat::builtinKind(2), Kind::Number);
}
