/*
 * Asks for one text value in a line edit that starts with the given value selected, so typing
 * replaces it. value() returns the edit's current text and is read by the caller after the dialog
 * closes.
 */
#include "recpointdialog.h"

#include "dialogbuttons.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace stenvo {

RecPointDialog::RecPointDialog(const QString &value, QWidget *parent)
    : QDialog(parent)
    , m_value(new QLineEdit(value, this))
{
    setWindowTitle(QStringLiteral("识别点设置"));
    m_value->setObjectName(QStringLiteral("value"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("代表值："), m_value);
    auto *buttons = okCancelButtons(this);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    m_value->selectAll();
    m_value->setFocus();
}

QString RecPointDialog::value() const
{
    return m_value->text();
}

} // namespace stenvo
