#pragma once

#include <QString>

namespace quorvel {

/// The fixed salt of the account hash. Stored accounts and other programs that share the
/// account table rely on it, so it is part of the hash format rather than a secret.
inline constexpr char16_t kPasswordSalt[] = u"#wp@lirosefy";

/// The stored form of an account password (`tb_manager.pw`): MD5 over the GBK bytes of
/// password + salt + user name, as 32 lower-case hexadecimal digits. Characters that GBK
/// cannot hold count as "?", as they always have in this code page.
QString PasswordHash(const QString &password, const QString &userName);

} // namespace quorvel
