/*
 * Tests for the cadre-link settings, run once per available database engine. The settings are
 * stored as items in one configuration group, and the login password goes to the credential store
 * instead of that table. The fixture switches the credential store to memory-only after the base
 * setup. conf() reads back one item of the group so the tests can check exactly what reached the
 * table.
 */
#include "cadres/cadrelinksettings.h"

#include "core/credentialstore.h"
#include "database/helpers/confstore.h"
#include "shellfixture.h"

using namespace quorvel;
using namespace quorvel::test;

class CadreLinkSettingsTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Memory-only store: a password written here is readable later in the same run, and the
        // third test shows that write() then reports false for a server password.
        CredentialStore::setMemoryOnly(true);
    }
    QString conf(const char16_t *item) { return ConfGet(db(), QStringLiteral("Pellmire"), s(item)); }
};

TEST_P(CadreLinkSettingsTest, DefaultsWriteAndKeepOtherItems)
{
    // With nothing stored, read() yields a disabled link set to the server kind, not the file
    // kind.
    const CadreLinkSettings empty = CadreLinkSettings::read(db());
    EXPECT_FALSE(empty.enabled);
    EXPECT_FALSE(empty.fileDatabase); // "网络版" chosen

    CadreLinkSettings file{true, true, QStringLiteral("/data/cadre.db"), {}, {}, {}};
    file.write(db());
    CadreLinkSettings server{true, false, {}, QStringLiteral("srv"), QStringLiteral("sa"), QStringLiteral("secret")};
    // The server write has an empty path, yet the path item from the file write survives, while
    // the type item switches to the server value.
    server.write(db());
    EXPECT_EQ(conf(u"启用"), QStringLiteral("1"));
    EXPECT_EQ(conf(u"数据库类型"), QStringLiteral("2"));
    EXPECT_EQ(conf(u"数据库路径"), QStringLiteral("/data/cadre.db"));
    EXPECT_EQ(conf(u"服务器"), QStringLiteral("srv"));
    // The password is only reachable through read(), which takes it from the credential store.
    EXPECT_TRUE(conf(u"登录口令").isEmpty()); // never in the table
    EXPECT_EQ(CadreLinkSettings::read(db()).password, QStringLiteral("secret"));

    CadreLinkSettings off = CadreLinkSettings::read(db());
    off.enabled = false;
    off.server = QStringLiteral("ignored");
    // A disabled link writes only the enable flag, so the changed server name is dropped and "srv"
    // stays.
    off.write(db());
    EXPECT_EQ(conf(u"启用"), QStringLiteral("0"));
    EXPECT_EQ(conf(u"服务器"), QStringLiteral("srv"));
    EXPECT_EQ(CadreLinkSettings::read(db()).server, QStringLiteral("srv"));
}

TEST_P(CadreLinkSettingsTest, ClearPasswordLeftByOlderVersionsIsEmptied)
{
    // A plaintext password item already in the table is emptied by the next write.
    ConfSet(db(), QStringLiteral("Pellmire"), s(u"登录口令"), QStringLiteral("old"));
    CadreLinkSettings server{true, false, {}, QStringLiteral("srv"), QStringLiteral("sa"), QStringLiteral("new")};
    server.write(db());
    EXPECT_TRUE(conf(u"登录口令").isEmpty());
}

TEST_P(CadreLinkSettingsTest, WithoutACredentialStoreThePasswordLastsForThisRunOnly)
{
    CadreLinkSettings server{true, false, {}, QStringLiteral("srv"), QStringLiteral("sa"), QStringLiteral("secret")};
    // false tells the caller the password could not be kept beyond this run, though read() still
    // returns it.
    EXPECT_FALSE(server.write(db()));
    EXPECT_EQ(CadreLinkSettings::read(db()).password, QStringLiteral("secret"));
    EXPECT_TRUE(conf(u"登录口令").isEmpty());
    CadreLinkSettings file{true, true, QStringLiteral("/data/cadre.db"), {}, {}, {}};
    // A file-database link has no password to keep, so write() succeeds.
    EXPECT_TRUE(file.write(db())); // nothing to keep
}

TEST_P(CadreLinkSettingsTest, HomeUnitName)
{
    // Without a stored name, homeUnitName() returns a fixed placeholder text.
    EXPECT_EQ(homeUnitName(db()), s(u"Corvane科技（双击修改为您单位名称）"));
    storeHomeUnitName(db(), s(u"某某组织部"));
    EXPECT_EQ(homeUnitName(db()), s(u"某某组织部"));
}

INSTANTIATE_TEST_SUITE_P(Engines, CadreLinkSettingsTest, ::testing::ValuesIn(availableEngines()), engineName);
