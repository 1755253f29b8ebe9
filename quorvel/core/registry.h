#pragma once

#include <QString>

namespace quorvel {

/// The program's machine-wide values (server address, login, wizard choices), kept under
/// "Corvane/Cadre" in the platform's settings store (the registry on Windows, a settings file
/// elsewhere). All values are text. There are two stores: the computer's (system scope) and the
/// user's; the user's value, when there is one, overrides the computer's.

/// The text value `name`: the user's, else the computer's; empty text when both are missing.
QString RegRead(const QString &name);
/// Writes the text value `name` for the whole computer when this user may (and drops the
/// user's own value, which would hide it), else for this user.
void RegWrite(const QString &name, const QString &value);

/// Points the user's store at a settings file of its own (tests, or a portable install); the
/// computer's store is then left alone unless setSystemRegistryFile() names a file for it too.
/// An empty path returns both to the platform's default stores.
void setRegistryFile(const QString &iniPath);
void setSystemRegistryFile(const QString &iniPath);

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
