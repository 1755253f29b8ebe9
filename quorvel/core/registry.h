#pragma once

#include <QString>

namespace quorvel {

/// The program's machine-wide values (server address, login, wizard choices), kept under
/// "Corvane/Cadre" in the platform's settings store (the registry on Windows, a settings file
/// elsewhere). All values are text.

/// The text value `name`; empty text when it is missing.
QString RegRead(const QString &name);
/// Writes the text value `name`, creating the store when needed.
void RegWrite(const QString &name, const QString &value);

/// Points the store at a settings file of its own (tests, or a portable install). An empty path
/// returns to the platform's default store.
void setRegistryFile(const QString &iniPath);

namespace settingkeys {
inline constexpr char16_t DbServer[] = u"DBServer";
inline constexpr char16_t DbUser[] = u"DBUser";
inline constexpr char16_t DbPwd[] = u"DBPwd"; // legacy; passwords now live in the credential store
inline constexpr char16_t KhDbType[] = u"KhDbType";
inline constexpr char16_t KhDbPath[] = u"KhDbPath";
} // namespace settingkeys

/// Built-in secrets that used to be constants of the program; each is a setting now, with the
/// old value as its default.
QString defaultServerPassword();
QString maintenanceAccessWord();

} // namespace quorvel
