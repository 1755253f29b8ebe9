/*
 * Checks PasswordHash against hashes computed independently, and ManagerRights' six-digit text
 * form. It also checks which digit strings isSuperAdministrator accepts.
 */
#include "accounts/managerrights.h"
#include "accounts/passwordhash.h"

#include <gtest/gtest.h>

using namespace quorvel;

// Expected values computed outside this code base: MD5 over the GBK bytes of
// password + "#wp@lirosefy" + user name.
TEST(PasswordHashTest, MatchesAnIndependentMd5OfGbkBytes)
{
    struct Case
    {
        const char16_t *password;
        const char16_t *user;
        const char *hex;
    };
    // The empty-password case still hashes the fixed suffix and name. manageraccounts_test uses it
    // for the argument login without a password.
    const Case cases[] = {
        {u"密码123", u"管理员", "6353c72a1237c6c2f41dcfda174b82f1"},
        {u"admin", u"admin", "71ef735b81044967af188be9a7eb1d30"},
        {u"", u"张三", "35df5633a0edbdf743a35730b7aeb080"},
    };
    for (const Case &c : cases) {
        const QString hash = PasswordHash(QString::fromUtf16(c.password), QString::fromUtf16(c.user));
        EXPECT_EQ(hash, QString::fromLatin1(c.hex)) << c.hex;
        // 32 characters is the hex form of a 16-byte MD5.
        EXPECT_EQ(hash.size(), 32);
    }
}

TEST(ManagerRightsTest, DigitsRoundTripAndSuperAdministrator)
{
    // Both directions are checked, so all rights and "733333" map onto each other.
    EXPECT_EQ(ManagerRights::all().toDigits(), QStringLiteral("733333"));
    const ManagerRights all = ManagerRights::fromDigits(QStringLiteral("733333"));
    EXPECT_EQ(all, ManagerRights::all());

    const ManagerRights onlySettings = ManagerRights::fromDigits(QStringLiteral("100000"));
    EXPECT_TRUE(onlySettings.systemSettings);
    EXPECT_FALSE(onlySettings.cadreEditing);
    EXPECT_FALSE(onlySettings.dataExchange);
    for (int m = 0; m < ManagerRights::ModuleCount; ++m) {
        EXPECT_FALSE(onlySettings.read[m]);
        EXPECT_FALSE(onlySettings.write[m]);
    }

    ManagerRights mixed;
    mixed.cadreEditing = true;
    mixed.read[0] = true;
    mixed.write[2] = true;
    mixed.read[4] = mixed.write[4] = true;
    // Worked example: the first digit 2 is cadreEditing alone. The next five digits are one per
    // module: 1 for read[0], 0, 2 for write[2], 0, and 3 for read and write on module 4.
    EXPECT_EQ(mixed.toDigits(), QStringLiteral("210203"));
    EXPECT_EQ(ManagerRights::fromDigits(mixed.toDigits()), mixed);
    // A short string reads the missing digits as zero.
    EXPECT_EQ(ManagerRights::fromDigits(QStringLiteral("1")).toDigits(), QStringLiteral("100000"));

    // 2, 3 and 7 in the first digit count; 1, 4 and 6 do not, nor does an empty string.
    for (const char *d : {"200000", "300000", "733333"})
        EXPECT_TRUE(isSuperAdministrator(QString::fromLatin1(d))) << d;
    for (const char *d : {"100000", "433333", "", "633333"})
        EXPECT_FALSE(isSuperAdministrator(QString::fromLatin1(d))) << d;
}
