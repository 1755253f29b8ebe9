/*
 * Checks the conversion of Chinese text to pinyin letters, and the GBK helpers. PinyinInitials
 * takes the initials of level-one characters in upper or lower case, as its second argument says.
 * Once any character falls outside those code ranges, it hands the whole string to PinyinFull,
 * whose result is upper case whatever the flag. PinyinFull keeps letters and digits, folds
 * full-width and some symbol forms to plain letters, and stops at twenty characters. The GBK tests
 * cover the encoder check run at start-up, round-trip encoding and cutting text to a byte budget.
 */
#include "core/gbk.h"
#include "core/pinyin.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(PinyinInitials, UsesTheLevelOneCodeRanges)
{
    EXPECT_EQ(PinyinInitials(QStringLiteral("张 三"), true), QStringLiteral("ZS"));
    EXPECT_EQ(PinyinInitials(QStringLiteral("张三"), false), QStringLiteral("zs"));
    EXPECT_EQ(PinyinInitials(QStringLiteral("组织部"), true), QStringLiteral("ZZB"));
    EXPECT_EQ(PinyinInitials(QString(), true), QString());
}

TEST(PinyinInitials, FallsBackToTheFullTableOutsideTheRanges)
{
    // A Latin letter, and 琦 (a level-two character) both switch to PinyinFull.
    EXPECT_EQ(PinyinInitials(QStringLiteral("张三a"), false), QStringLiteral("ZSA"));
    // The lower-case flag is ignored on this path too: the fallback result is always upper case.
    EXPECT_EQ(PinyinInitials(QStringLiteral("王琦"), true), QStringLiteral("WQ"));
    EXPECT_EQ(PinyinInitials(QStringLiteral("第2组"), true), QStringLiteral("D2Z"));
}

TEST(PinyinFull, KeepsLettersAndDigitsAndDropsOtherAscii)
{
    EXPECT_EQ(PinyinFull(QStringLiteral("ab-c 1.2")), QStringLiteral("ABC12"));
    EXPECT_EQ(PinyinFull(QStringLiteral("ＡＢｃ１")), QStringLiteral("ABC1"));
    EXPECT_EQ(PinyinFull(QStringLiteral("Ⅲ号ΑΩ")), QStringLiteral("IIIHAO"));
    EXPECT_EQ(PinyinFull(QStringLiteral("镕琦")), QStringLiteral("RQ"));
    EXPECT_EQ(PinyinFull(QStringLiteral("，。☆")), QString());
}

TEST(PinyinFull, CutsToTwentyCharacters)
{
    const QString long_ = QString(30, QLatin1Char('x'));
    EXPECT_EQ(PinyinFull(long_).size(), 20);
    // Twenty-two characters go in and only the first twenty syllable initials come out, so the
    // last two are cut off.
    EXPECT_EQ(PinyinFull(QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二")),
              QStringLiteral("YESSWLQBJSYESSWLQBJS"));
}

TEST(Gbk, StartUpCheckRefusesAMissingOrWrongEncoder)
{
    EXPECT_TRUE(checkGbkEncoder().ok);
    // Each named codec is either missing or not a GBK encoder, and each must be refused with a
    // message that names GBK; with no argument, the default encoder must pass.
    for (const char *codec : {"NO-SUCH-CODEC", "ISO-8859-1", "UTF-8"}) {
        const Outcome outcome = checkGbkEncoder(codec);
        EXPECT_FALSE(outcome.ok) << codec;
        EXPECT_TRUE(outcome.message.contains(QStringLiteral("GBK"))) << codec;
    }
}

TEST(Gbk, EncodesChineseInTwoBytesAndUnmappableAsQuestionMark)
{
    EXPECT_EQ(toGbk(QStringLiteral("张")), QByteArray("\xD5\xC5"));
    EXPECT_EQ(toGbk(QStringLiteral("a😀b")), QByteArray("a?b"));
    EXPECT_EQ(fromGbk(QByteArray("\xD5\xC5")), QStringLiteral("张"));
    // Each Chinese character takes two GBK bytes. With 3 bytes, the first character (2 bytes) fits
    // but the first two (4 bytes) do not; with 5 bytes, 2 + 2 + 1 fits the whole text.
    EXPECT_EQ(cutToGbkBytes(QStringLiteral("张三a"), 3), QStringLiteral("张"));
    EXPECT_EQ(cutToGbkBytes(QStringLiteral("张三a"), 5), QStringLiteral("张三a"));
}
