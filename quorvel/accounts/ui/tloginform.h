#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;

namespace quorvel {

class Database;

/// The login dialog "登录": user name and masked password; "登陆" checks them against the
/// administrator accounts and closes with OK, "退出" cancels (which ends the program).
class TLoginForm : public QDialog
{
    Q_OBJECT

public:
    explicit TLoginForm(Database &db, QWidget *parent = nullptr);

    QLineEdit *userNameEdit() const { return m_user; }
    QLineEdit *passwordEdit() const { return m_password; }

public slots:
    void login();

private:
    Database &m_db;
    QLineEdit *m_user;
    QLineEdit *m_password;
};

/// The login step of start-up. No accounts: no login. Arguments (argument 1 the user name,
/// argument 2 the password, possibly absent): a matching hash logs in without the dialog.
/// Otherwise the dialog. False when the login was refused or cancelled (the start is aborted).
bool runStartupLogin(Database &db, const QStringList &loginArguments, QWidget *parent = nullptr);

} // namespace quorvel
