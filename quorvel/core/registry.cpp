#include "registry.h"

#include <QSettings>

#include <memory>

namespace quorvel {

namespace {

struct StoreFiles
{
    QString user;   // replaces the per-user store when set
    QString system; // replaces the computer-wide store when set
};

StoreFiles &storeFiles()
{
    static StoreFiles files;
    return files;
}

std::unique_ptr<QSettings> openUserStore()
{
    if (!storeFiles().user.isEmpty())
        return std::make_unique<QSettings>(storeFiles().user, QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Corvane"),
                                       QStringLiteral("Cadre"));
}

// Null when a file replaces the per-user store but none the computer-wide one: a test or a
// portable install then never touches the computer's settings.
std::unique_ptr<QSettings> openSystemStore()
{
    if (!storeFiles().system.isEmpty())
        return std::make_unique<QSettings>(storeFiles().system, QSettings::IniFormat);
    if (!storeFiles().user.isEmpty())
        return nullptr;
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("Corvane"),
                                       QStringLiteral("Cadre"));
}

QString readWithDefault(const QString &name, const QString &fallback)
{
    const QString value = RegRead(name);
    return value.isEmpty() ? fallback : value;
}

} // namespace

QString RegRead(const QString &name)
{
    auto user = openUserStore();
    if (user->contains(name))
        return user->value(name).toString();
    auto system = openSystemStore();
    return system ? system->value(name).toString() : QString();
}

void RegWrite(const QString &name, const QString &value)
{
    // Computer-wide when this user may write there (an administrator setting up the computer),
    // so that every user of it starts with the value; the user's own copy then goes, or it
    // would hide the new value. Otherwise the user's own store.
    auto system = openSystemStore();
    if (system && system->isWritable()) {
        system->setValue(name, value);
        system->sync();
        if (system->status() == QSettings::NoError) {
            auto user = openUserStore();
            if (user->contains(name)) {
                user->remove(name);
                user->sync();
            }
            return;
        }
    }
    auto user = openUserStore();
    user->setValue(name, value);
    user->sync();
}

void setRegistryFile(const QString &iniPath)
{
    storeFiles().user = iniPath;
    if (iniPath.isEmpty())
        storeFiles().system.clear();
}

void setSystemRegistryFile(const QString &iniPath)
{
    storeFiles().system = iniPath;
}

QString defaultServerPassword()
{
    return readWithDefault(QStringLiteral("DefaultServerPassword"), QStringLiteral("#mxqv@ofrel"));
}

QString maintenanceAccessWord()
{
    return readWithDefault(QStringLiteral("MaintenanceAccessWord"), QStringLiteral("brindoxe"));
}

} // namespace quorvel
