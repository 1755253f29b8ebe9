#include "core/registry.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// A computer-wide store and a user's store in files of their own.
class TwoStores
{
public:
    TwoStores()
    {
        setRegistryFile(userFile());
        setSystemRegistryFile(systemFile());
    }
    ~TwoStores() { setRegistryFile({}); }
    QString userFile() const { return QDir(m_dir.path()).filePath(QStringLiteral("user.ini")); }
    QString systemFile() const { return QDir(m_dir.path()).filePath(QStringLiteral("system.ini")); }
    QString valueIn(const QString &file, const QString &name) const
    {
        return QSettings(file, QSettings::IniFormat).value(name).toString();
    }

private:
    QTemporaryDir m_dir;
};

} // namespace

TEST(Registry, TheComputersValueIsReadFirstAndTheUsersOverridesIt)
{
    TwoStores stores;
    QSettings(stores.systemFile(), QSettings::IniFormat).setValue(QStringLiteral("DBServer"), QStringLiteral("db1"));
    // A second user of the computer starts with the server known.
    EXPECT_EQ(RegRead(QStringLiteral("DBServer")), QStringLiteral("db1"));
    QSettings(stores.userFile(), QSettings::IniFormat).setValue(QStringLiteral("DBServer"), QStringLiteral("db2"));
    EXPECT_EQ(RegRead(QStringLiteral("DBServer")), QStringLiteral("db2"));
    EXPECT_EQ(RegRead(QStringLiteral("DBUser")), QString());
}

TEST(Registry, WritesForTheComputerWhereAllowedElseForTheUser)
{
    TwoStores stores;
    QSettings(stores.userFile(), QSettings::IniFormat).setValue(QStringLiteral("DBServer"), QStringLiteral("old"));
    RegWrite(QStringLiteral("DBServer"), QStringLiteral("db1"));
    EXPECT_EQ(stores.valueIn(stores.systemFile(), QStringLiteral("DBServer")), QStringLiteral("db1"));
    EXPECT_EQ(stores.valueIn(stores.userFile(), QStringLiteral("DBServer")), QString()) << "would hide the new value";
    EXPECT_EQ(RegRead(QStringLiteral("DBServer")), QStringLiteral("db1"));

    // A user who may not write the computer's settings keeps the value for himself. (A file in
    // place of the folder makes the store unwritable even for an administrator.)
    QFile blocker(stores.userFile() + QStringLiteral(".folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    setSystemRegistryFile(blocker.fileName() + QStringLiteral("/system.ini"));
    RegWrite(QStringLiteral("DBServer"), QStringLiteral("db2"));
    EXPECT_EQ(stores.valueIn(stores.userFile(), QStringLiteral("DBServer")), QStringLiteral("db2"));
    EXPECT_EQ(RegRead(QStringLiteral("DBServer")), QStringLiteral("db2"));
}
