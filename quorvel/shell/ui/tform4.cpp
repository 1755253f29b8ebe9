/*
 * Holds two small modal dialogs. The user-information dialog edits the unit name stored in the
 * database. The About dialog shows the program version and build stamp.
 */
#include "tform4.h"

#include "core/appversion.h"
#include "database/helpers/confstore.h"
#include "cadres/cadrelinksettings.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

TForm4::TForm4(Database &db, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_name(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("用户信息"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("使用者名称"), m_name);
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(this);
    auto *ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    auto *cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(ok, &QPushButton::clicked, this, &TForm4::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The edit starts with the stored registered-user value. Confirming saves through
    // storeHomeUnitName.
    m_name->setText(ConfGet(db, QStringLiteral("系统信息"), QStringLiteral("注册用户")));
    resize(380, 100);
}

void TForm4::confirm()
{
    // The name is stored before accept(), so a caller checking for Accepted can read it back with
    // storedName().
    storeHomeUnitName(m_db, m_name->text());
    accept();
}

QString TForm4::storedName() const
{
    // This reads the stored value back, so it reflects what storeHomeUnitName kept, not the raw
    // text of the edit.
    return homeUnitName(m_db);
}

TAboutForm::TAboutForm(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("关于"));
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Quorvel系统"), this);
    QFont font = title->font();
    // The title is six points larger than the label's default font, and bold.
    font.setPointSize(font.pointSize() + 6);
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title, 0, Qt::AlignCenter);
    auto *version = new QLabel(versionLine(), this);
    version->setObjectName(QStringLiteral("versionLabel"));
    layout->addWidget(version, 0, Qt::AlignCenter);
    auto *quit = new QPushButton(QStringLiteral("退 出"), this);
    connect(quit, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(quit, 0, Qt::AlignCenter);
}

QString TAboutForm::versionLine()
{
    // This is the version number, one space, then the build stamp read as Latin-1.
    return QString::number(kProgramVersion) + u' ' + QString::fromLatin1(kBuildStamp);
}

} // namespace quorvel
