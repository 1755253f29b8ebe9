/*
 * Runs the start-up login. runStartupLogin skips it when there are no accounts, tries the
 * command-line arguments next, and only then shows TLoginForm, whose login slot hands the check to
 * ManagerAccounts. On success the change log is told which user name logged in.
 */
#include "tloginform.h"

#include "core/ui/setcontainereditable.h"

#include "accounts/manageraccounts.h"
#include "core/ui/messages.h"
#include "database/changelog/changelogrecord.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

TLoginForm::TLoginForm(Database &db, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_user(new QLineEdit(this))
    , m_password(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("登录"));
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Quorvel系统"), this);
    QFont font = title->font();
    font.setPointSize(font.pointSize() + 8);
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto *form = new QFormLayout;
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("用户名"), m_user);
    form->addRow(QStringLiteral("口  令"), m_password);
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(this);
    auto *loginButton = buttons->addButton(QStringLiteral("登陆"), QDialogButtonBox::AcceptRole);
    auto *quitButton = buttons->addButton(QStringLiteral("退出"), QDialogButtonBox::RejectRole);
    loginButton->setObjectName(QStringLiteral("loginButton"));
    // Neither button becomes the default when focused, so Enter is left to the focus handling
    // installed below.
    loginButton->setAutoDefault(false);
    quitButton->setAutoDefault(false);
    layout->addWidget(buttons);
    connect(loginButton, &QPushButton::clicked, this, &TLoginForm::login);
    connect(quitButton, &QPushButton::clicked, this, &QDialog::reject);
    installEnterMovesFocus(this);
}

void TLoginForm::login()
{
    // A new ManagerAccounts is made on each click, so every attempt reads the table afresh.
    const auto result = ManagerAccounts(m_db).login(m_user->text(), m_password->text());
    if (result.outcome.ok) {
        accept();
        return;
    }
    showInfo(this, result.outcome.message);
    // A wrong name clears both edits and a wrong password clears only the password; a rights
    // refusal leaves both as typed.
    switch (result.clear) {
    case ManagerAccounts::LoginField::UserName:
        m_password->clear();
        m_user->clear();
        m_user->setFocus();
        break;
    case ManagerAccounts::LoginField::Password:
        m_password->clear();
        m_password->setFocus();
        break;
    case ManagerAccounts::LoginField::None:
        break;
    }
}

bool runStartupLogin(Database &db, const QStringList &loginArguments, QWidget *parent)
{
    ManagerAccounts accounts(db);
    // This is checked first, so with an empty table both the arguments and the dialog are skipped
    // and no change-log user is set.
    if (!accounts.hasAccounts())
        return true;
    // The change log names the administrator who logged in.
    if (argumentLoginSucceeds(db, loginArguments)) {
        setChangeLogUser(loginArguments.value(0));
        return true;
    }
    TLoginForm dialog(db, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The name is read from the edit after the dialog closes with OK, which login does only after
    // a successful check.
    setChangeLogUser(dialog.userNameEdit()->text());
    return true;
}

} // namespace quorvel
