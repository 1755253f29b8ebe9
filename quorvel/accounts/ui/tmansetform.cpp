/*
 * Builds the dialog that creates or edits one manager account: a name field, two password fields,
 * and a grid of basic rights with read and write boxes for each module. The constructor fills the
 * boxes from ManagerRights::all() for a new account, or from the stored digits of account editId.
 * rights() collects the boxes back into a ManagerRights. confirm passes the name, both passwords
 * and those rights to ManagerAccounts::save, which does the checking. The dialog closes only on
 * success; otherwise it shows the message and clears or focuses the fields that the result names.
 */
#include "tmansetform.h"

#include "core/ui/setcontainereditable.h"

#include "accounts/manageraccounts.h"
#include "core/numbers.h"
#include "core/ui/messages.h"
#include "database/database.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

TManSetForm::TManSetForm(Database &db, bool netEdition, int editId, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_editId(editId)
    , m_user(new QLineEdit(this))
    , m_password(new QLineEdit(this))
    , m_confirmation(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("管理员设置"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_password->setEchoMode(QLineEdit::Password);
    m_confirmation->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("用户名称"), m_user);
    form->addRow(QStringLiteral("口  令："), m_password);
    form->addRow(QStringLiteral("口令确认："), m_confirmation);
    layout->addLayout(form);

    auto *rightsBox = new QGroupBox(this);
    auto *grid = new QGridLayout(rightsBox);
    m_systemSettings = new QCheckBox(QStringLiteral("系统设置"), rightsBox);
    m_cadreEditing = new QCheckBox(QStringLiteral("增删、修改干部信息"), rightsBox);
    m_dataExchange = new QCheckBox(QStringLiteral("数据报送/接收"), rightsBox);
    grid->addWidget(m_systemSettings, 0, 0);
    grid->addWidget(m_cadreEditing, 0, 1);
    grid->addWidget(m_dataExchange, 0, 2);
    // One label per module row, indexed like ManagerRights::read and write; the loop reads
    // ModuleCount entries, so every module needs one here.
    const char16_t *modules[] = {u"组织架构管理：", u"任免管理：", u"名册管理：", u"干部培训：", u"综合分析："};
    for (int m = 0; m < ManagerRights::ModuleCount; ++m) {
        // Row 0 holds the basic rights, so module m goes to grid row m + 1, with its label, read
        // box and write box in columns 0 to 2.
        grid->addWidget(new QLabel(QString::fromUtf16(modules[m]), rightsBox), m + 1, 0);
        m_read[m] = new QCheckBox(QStringLiteral("读"), rightsBox);
        m_write[m] = new QCheckBox(QStringLiteral("写"), rightsBox);
        grid->addWidget(m_read[m], m + 1, 1);
        grid->addWidget(m_write[m], m + 1, 2);
    }
    layout->addWidget(rightsBox);
    // These two are never offered; their stored values are kept as read.
    m_dataExchange->hide();
    m_write[ManagerRights::ModuleCount - 1]->hide();
    // In the single-user edition the whole rights group is hidden, yet its boxes are still filled
    // and saved the same way.
    rightsBox->setVisible(netEdition);

    auto *buttons = new QDialogButtonBox(this);
    auto *ok = buttons->addButton(QStringLiteral("确 定"), QDialogButtonBox::AcceptRole);
    auto *cancel = buttons->addButton(QStringLiteral("取 消"), QDialogButtonBox::RejectRole);
    ok->setObjectName(QStringLiteral("okButton"));
    // Neither button becomes the default that Enter would press.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    layout->addWidget(buttons);
    // OK goes through confirm rather than accept, so the dialog stays open until the save
    // succeeds.
    connect(ok, &QPushButton::clicked, this, &TManSetForm::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // A new account starts with every right granted; an edited one shows its stored name and
    // rights, and its password fields stay empty.
    if (editId == 0) {
        showRights(ManagerRights::all());
    } else {
        const ManagerAccount account = ManagerAccounts(db).account(editId);
        m_user->setText(account.userName);
        // The stored rights are a digit string, which ManagerRights::fromDigits turns back into
        // flags.
        showRights(ManagerRights::fromDigits(account.rights));
    }
    installEnterMovesFocus(this);
    // A fixed size constraint sizes the dialog to its contents, so it is smaller when the rights
    // box is hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TManSetForm::showRights(const ManagerRights &rights)
{
    // Every box is set, hidden ones included, so rights() returns the loaded values for the rights
    // the user cannot see.
    m_systemSettings->setChecked(rights.systemSettings);
    m_cadreEditing->setChecked(rights.cadreEditing);
    m_dataExchange->setChecked(rights.dataExchange);
    for (int m = 0; m < ManagerRights::ModuleCount; ++m) {
        m_read[m]->setChecked(rights.read[m]);
        m_write[m]->setChecked(rights.write[m]);
    }
}

ManagerRights TManSetForm::rights() const
{
    // Starts from a default ManagerRights and overwrites every flag from the boxes.
    ManagerRights rights;
    rights.systemSettings = m_systemSettings->isChecked();
    rights.cadreEditing = m_cadreEditing->isChecked();
    rights.dataExchange = m_dataExchange->isChecked();
    for (int m = 0; m < ManagerRights::ModuleCount; ++m) {
        rights.read[m] = m_read[m]->isChecked();
        rights.write[m] = m_write[m]->isChecked();
    }
    return rights;
}

void TManSetForm::confirm()
{
    // save gets the raw text of both password fields, and m_editId exactly as given (0 in new
    // mode); comparing and validating is left to ManagerAccounts.
    const auto result =
        ManagerAccounts(m_db).save({m_user->text(), m_password->text(), m_confirmation->text(), rights()}, m_editId);
    if (result.outcome.ok) {
        accept();
        return;
    }
    showInfo(this, result.outcome.message);
    // The result decides which inputs are cleared and which one gets the focus, so the user
    // retypes at the field that failed.
    if (result.clearPasswords) {
        m_password->clear();
        m_confirmation->clear();
    }
    if (result.focus == ManagerAccounts::AccountField::UserName)
        m_user->setFocus();
    else if (result.focus == ManagerAccounts::AccountField::Password)
        m_password->setFocus();
}

} // namespace quorvel
