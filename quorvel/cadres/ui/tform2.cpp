/*
 * The dialog edits the cadre link setting: an enable box, file or server kind, a database file
 * path, and server host, user and password. The constructor fills the controls from
 * CadreLinkSettings::read and greys out everything but the enable box while the link is off.
 * settings() packs the controls back in field order, and confirm() writes them, then accepts
 * whether the write succeeded or not. runCadreLinkDialog runs the dialog and, after OK, shows the
 * notice that a restart is needed for the change to take effect.
 */
#include "tform2.h"

#include "core/credentialstore.h"
#include "core/ui/messages.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quorvel {

TForm2::TForm2(Database &db, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_enable(new QCheckBox(QStringLiteral("采用Pellmire系统管理人员信息"), this))
    , m_file(new QRadioButton(QStringLiteral("单机版"), this))
    , m_server(new QRadioButton(QStringLiteral("网络版"), this))
    , m_path(new QLineEdit(this))
    , m_browse(new QPushButton(QStringLiteral("浏览"), this))
    , m_host(new QLineEdit(this))
    , m_user(new QLineEdit(this))
    , m_password(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("模式设置"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_enable);
    auto *kinds = new QHBoxLayout;
    kinds->addWidget(m_file);
    kinds->addWidget(m_server);
    kinds->addStretch();
    layout->addLayout(kinds);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("数据库文件"), this));
    fileRow->addWidget(m_path, 1);
    fileRow->addWidget(m_browse);
    layout->addLayout(fileRow);
    auto *serverBox = new QGroupBox(QStringLiteral("数据库服务器设置"), this);
    auto *form = new QFormLayout(serverBox);
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("服务器地址："), m_host);
    form->addRow(QStringLiteral("连接用户："), m_user);
    form->addRow(QStringLiteral("连接口令："), m_password);
    layout->addWidget(serverBox);
    auto *buttons = new QDialogButtonBox(this);
    auto *ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    auto *cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    ok->setObjectName(QStringLiteral("okButton"));
    layout->addWidget(buttons);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(ok, &QPushButton::clicked, this, &TForm2::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_enable, &QCheckBox::toggled, this, &TForm2::updateEnabled);
    connect(m_browse, &QPushButton::clicked, this, [this] {
        QFileDialog dialog(this, QString(), QString(), QStringLiteral("Corvane数据库文件 (*.db)"));
        dialog.setDefaultSuffix(QStringLiteral("db"));
        // Only an existing .db file can be chosen; cancelling leaves the path unchanged.
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            m_path->setText(dialog.selectedFiles().constFirst());
    });

    const CadreLinkSettings stored = CadreLinkSettings::read(db);
    m_enable->setChecked(stored.enabled);
    // Only the stored kind's fields are filled; the other kind's fields start empty.
    if (stored.fileDatabase) {
        m_file->setChecked(true);
        m_path->setText(stored.filePath);
    } else {
        m_server->setChecked(true);
        m_host->setText(stored.server);
        m_user->setText(stored.user);
        m_password->setText(stored.password);
    }
    // Called directly because setChecked emits toggled only when the state changes.
    updateEnabled();
}

void TForm2::updateEnabled()
{
    const bool on = m_enable->isChecked();
    // All detail controls follow the enable box; the server group's frame stays enabled.
    for (QWidget *w : std::initializer_list<QWidget *>{m_file, m_server, m_path, m_browse, m_host, m_user, m_password})
        w->setEnabled(on);
}

CadreLinkSettings TForm2::settings() const
{
    // Order must match CadreLinkSettings' fields: enabled, file kind, path, server, user,
    // password.
    return {m_enable->isChecked(), m_file->isChecked(), m_path->text(),
            m_host->text(),        m_user->text(),      m_password->text()};
}

void TForm2::confirm()
{
    // When write reports false, the session-only password notice is shown and the dialog still
    // closes as accepted.
    if (!settings().write(m_db))
        showInfo(this, sessionOnlyPasswordMessage());
    accept();
}

void runCadreLinkDialog(Database &db, QWidget *parent)
{
    TForm2 dialog(db, parent);
    // The restart notice appears only after OK; Cancel shows nothing.
    if (dialog.exec() == QDialog::Accepted)
        QMessageBox(QMessageBox::NoIcon, QStringLiteral("提示"), QStringLiteral("参数修改后，软件需重启生效！"),
                    QMessageBox::Ok, parent)
            .exec();
}

} // namespace quorvel
