#pragma once

#include "managerrights.h"

#include "core/outcome.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quorvel {

class Database;

/// One row of the administrator list.
struct ManagerAccount
{
    int id = 0;
    QString userName;
    QString ks; // "处(科)室"
    QString rights;
};

/// What the account dialog hands over on "确 定".
struct AccountInput
{
    QString userName;
    QString password;
    QString confirmation;
    ManagerRights rights;
};

/// Login and the account rules over `tb_manager`. Refusals come back as the message the window
/// shows; nothing is written then.
class ManagerAccounts
{
public:
    explicit ManagerAccounts(Database &db);

    /// Where the login dialog puts the focus after a refusal.
    enum class LoginField { None, UserName, Password };
    struct LoginResult
    {
        Outcome outcome;
        LoginField clear = LoginField::None; // which edits the dialog clears and focuses
    };

    /// Where the account dialog puts the focus after a refusal.
    enum class AccountField { None, UserName, Password };
    struct SaveResult
    {
        Outcome outcome;
        AccountField focus = AccountField::None;
        bool clearPasswords = false;
        int id = 0; // the saved account
    };

    bool hasAccounts() const;
    QList<ManagerAccount> accounts() const;
    /// The account of that id (an empty one when there is none).
    ManagerAccount account(int id) const;

    /// The dialog's "登陆": the first account with the name, its hash, and `SysR` when the
    /// table has that column. An empty table lets anybody in.
    LoginResult login(const QString &userName, const QString &password) const;

    /// The login by program arguments: user name and password only, no other check. False
    /// when there is no such account or the hash differs.
    bool argumentLogin(const QString &userName, const QString &password) const;

    /// "确 定" of the account dialog: appends (editId 0) or rewrites an account.
    SaveResult save(const AccountInput &input, int editId) const;

    /// The check before "确认删除此用户?": the only super administrator cannot go while other
    /// accounts exist.
    Outcome checkDelete(int id) const;
    void remove(int id) const;

private:
    Database &m_db;
};

/// Start-up login by arguments 1 and 2 (user name, password; the password may be absent).
/// True when the arguments name an account whose hash matches.
bool argumentLoginSucceeds(Database &db, const QStringList &arguments);

} // namespace quorvel
