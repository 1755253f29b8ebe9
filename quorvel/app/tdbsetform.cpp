/*
 * Dialog for the network edition's database server address, login and password. The fields open
 * with the address and user from the registry settings and the password from the credential store.
 * Accepting stores all three through ServerLogin::store. The install button asks for confirmation,
 * installs the database with the typed login (defaults fill blank fields), shows the outcome and,
 * only on success, stores the typed login and emits restartRequested.
 */
#include "tdbsetform.h"

#include "core/credentialstore.h"
#include "core/registry.h"
#include "core/ui/messages.h"
#include "core/ui/tmesbarform.h"
#include "database/serverinstall.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

TDbSetForm::TDbSetForm(QWidget *parent)
    : QDialog(parent)
    , m_server(new QLineEdit(this))
    , m_user(new QLineEdit(this))
    , m_password(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("数据库设置"));
    m_password->setEchoMode(QLineEdit::Password);
    // The password is not read from the registry like the other two fields but from the credential
    // store, under its own key.
    m_server->setText(RegRead(QString::fromUtf16(settingkeys::DbServer)));
    m_user->setText(RegRead(QString::fromUtf16(settingkeys::DbUser)));
    m_password->setText(CredentialStore::read(QString::fromUtf16(credentialkeys::ServerPassword)));

    auto *group = new QGroupBox(QStringLiteral("数据库服务器设置"), this);
    auto *form = new QFormLayout(group);
    form->addRow(QStringLiteral("服务器地址："), m_server);
    form->addRow(QStringLiteral("连接用户："), m_user);
    form->addRow(QStringLiteral("连接口令："), m_password);

    auto *buttons = new QDialogButtonBox(this);
    auto *install = buttons->addButton(QStringLiteral("安装数据库"), QDialogButtonBox::ActionRole);
    buttons->addButton(QStringLiteral("确 定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取 消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &TDbSetForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TDbSetForm::reject);
    connect(install, &QPushButton::clicked, this, &TDbSetForm::installDatabase);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    // SetFixedSize holds the dialog at its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString TDbSetForm::server() const
{
    // Address and user are trimmed; password() returns the text exactly as typed, spaces included.
    return m_server->text().trimmed();
}

QString TDbSetForm::user() const
{
    return m_user->text().trimmed();
}

QString TDbSetForm::password() const
{
    return m_password->text();
}

void TDbSetForm::accept()
{
    // The dialog closes as accepted even when storing fails; the user only sees the message.
    if (!ServerLogin::store(server(), user(), password()))
        showInfo(this, sessionOnlyPasswordMessage());
    QDialog::accept();
}

void TDbSetForm::installDatabase()
{
    if (!askYesNo(this,
                  QStringLiteral(
                      "提醒：客户端无需安装数据库！\r如果准备以当前主机为服务器，并且已经安装SQL Server 2000/2005\r\r"
                      "安装后，现有数据库将被覆盖，请确认？")))
        return;
    TMesBarForm *wait = TMesBarForm::instance();
    if (wait)
        wait->start(QStringLiteral("正在安装数据库..."), 1);
    // Blank fields fall back to "." for the server and to the default user and password for the
    // install only; the store below still receives the typed, possibly blank, values.
    ServerLogin login{server().isEmpty() ? QStringLiteral(".") : server(),
                      user().isEmpty() ? defaultServerUser() : user(),
                      password().isEmpty() ? defaultServerPassword() : password()};
    const Outcome outcome = installServerDatabase(login);
    // The wait window is closed before the outcome message is shown.
    if (wait)
        wait->finish();
    showInfo(this, outcome.message);
    // On failure nothing is stored and no restart is requested.
    if (!outcome.ok)
        return;
    if (!ServerLogin::store(server(), user(), password()))
        showInfo(this, sessionOnlyPasswordMessage());
    emit restartRequested();
}

} // namespace quorvel
