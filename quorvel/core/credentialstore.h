#pragma once

#include <QString>

namespace quorvel {

/// Passwords of the server login and the cadre link. They go to the system's credential store;
/// where there is none, they are kept in memory for this run only and asked for again next
/// time. They are never written to settings files, the database or logs.
class CredentialStore
{
public:
    /// The stored secret, or empty text when there is none.
    static QString read(const QString &key);
    /// Stores the secret; returns false when it could be kept in memory only.
    static bool write(const QString &key, const QString &secret);
    static void remove(const QString &key);
    /// Tests and headless tools keep secrets in memory only.
    static void setMemoryOnly(bool memoryOnly);
};

/// What a window says when a password could be kept for this run only.
QString sessionOnlyPasswordMessage();

namespace credentialkeys {
inline constexpr char16_t ServerPassword[] = u"DBPwd";
inline constexpr char16_t LinkPassword[] = u"Pellmire/登录口令";
} // namespace credentialkeys

} // namespace quorvel
