/*
 * Pins the numeric and text helpers that other code relies on: half-up rounding to a given number
 * of decimals, conversion of QVariant values to text or integers, and the display form of a
 * version number. A null or empty-typed variant falls back to an empty string or zero, while a
 * string, bool or date variant is converted. With no argument, versionText gives the application's
 * own version, pinned here as 2.29.
 */
#include "core/appversion.h"
#include "core/numbers.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace quorvel;

TEST(RoundHalfUp, TruncatesAfterAddingAHalf)
{
    EXPECT_DOUBLE_EQ(RoundHalfUp(2.5, 0), 3.0);
    EXPECT_DOUBLE_EQ(RoundHalfUp(2.345, 2), 2.35);
    EXPECT_DOUBLE_EQ(RoundHalfUp(2.344, 2), 2.34);
    // 1.005 × 100 is 100.49999999999999 in binary, so it rounds down.
    EXPECT_DOUBLE_EQ(RoundHalfUp(1.005, 2), 1.0);
    // Negative values: -2.5 + 0.5 = -2, truncated toward zero.
    EXPECT_DOUBLE_EQ(RoundHalfUp(-2.5, 0), -2.0);
    // Worked number: -2.7 plus 0.5 is -2.2, and truncating toward zero gives -2, the same result
    // as -2.5.
    EXPECT_DOUBLE_EQ(RoundHalfUp(-2.7, 0), -2.0);
    // At one decimal, 87.6666 becomes 876.666; adding 0.5 gives 877.166, which truncates to 877,
    // so the result is 87.7.
    EXPECT_DOUBLE_EQ(RoundHalfUp(87.6666, 1), 87.7);
}

TEST(VarConversions, NullGivesEmptyOrZero)
{
    EXPECT_EQ(VarText(QVariant()), QString());
    EXPECT_EQ(VarText(QVariant(QMetaType(QMetaType::QString))), QString());
    EXPECT_EQ(VarInt(QVariant()), 0);
    EXPECT_EQ(VarInt(QVariant(QMetaType(QMetaType::Int))), 0);
    EXPECT_EQ(VarInt(QVariant(QStringLiteral("42"))), 42);
    EXPECT_EQ(VarInt(QVariant(true)), 1);
    EXPECT_EQ(VarText(QVariant(QDate(2010, 6, 15))), QStringLiteral("2010-06-15"));
    EXPECT_EQ(VarText(QVariant(7)), QStringLiteral("7"));
}

TEST(VersionText, AppendsAZeroToThreeCharacterVersions)
{
    EXPECT_EQ(versionText(2.27), QStringLiteral("2.27"));
    EXPECT_EQ(versionText(2.3), QStringLiteral("2.30"));
    EXPECT_EQ(versionText(3), QStringLiteral("3"));
    EXPECT_EQ(versionText(), QStringLiteral("2.29"));
}
