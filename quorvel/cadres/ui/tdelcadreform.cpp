/*
 * A two-choice delete dialog: the person's name in bold, then "完全删除" or removal from the current
 * unit only, with OK and Cancel mapped to accept and reject. Callers set the name, run the dialog
 * and then read deleteCompletely().
 */
#include "tdelcadreform.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quorvel {

TDelCadreForm::TDelCadreForm(QWidget *parent)
    : QDialog(parent)
    , m_name(new QLabel(this))
    , m_complete(new QRadioButton(QStringLiteral("完全删除"), this))
    , m_removeOnly(new QRadioButton(QStringLiteral("从当前单位中移除（干部信息未删除）"), this))
{
    setWindowTitle(QStringLiteral("干部信息删除?"));
    auto *layout = new QVBoxLayout(this);
    QFont font = m_name->font();
    font.setBold(true);
    m_name->setFont(font);
    layout->addWidget(m_name);
    layout->addWidget(m_complete);
    layout->addWidget(m_removeOnly);
    auto *buttons = new QDialogButtonBox(this);
    auto *ok = buttons->addButton(QStringLiteral("确 定"), QDialogButtonBox::AcceptRole);
    auto *cancel = buttons->addButton(QStringLiteral("取 消"), QDialogButtonBox::RejectRole);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void TDelCadreForm::setPersonName(const QString &name)
{
    m_name->setText(name);
    // Each new name resets the choice to removal only, so complete deletion must be picked again
    // every time.
    m_removeOnly->setChecked(true);
}

bool TDelCadreForm::deleteCompletely() const
{
    // The two radio buttons share a parent and so exclude each other; false means removal only.
    return m_complete->isChecked();
}

} // namespace quorvel
