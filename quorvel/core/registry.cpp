#include "registry.h"

#include <QSettings>

#include <memory>

namespace quorvel {

namespace {

QString &registryFile()
{
    static QString path;
    return path;
}

std::unique_ptr<QSettings> openStore()
{
    if (!registryFile().isEmpty())
        return std::make_unique<QSettings>(registryFile(), QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Corvane"),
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
    return openStore()->value(name).toString();
}

void RegWrite(const QString &name, const QString &value)
{
    auto store = openStore();
    store->setValue(name, value);
    store->sync();
}

void setRegistryFile(const QString &iniPath)
{
    registryFile() = iniPath;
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
