/*
 * A modal dialog whose plain-text box takes typed or pasted evaluatee names, one per line. After
 * exec accepts, names() turns the text into the list of names through evaluateeNamesFromText.
 */
#include "taddcpdxform.h"

#include "evaluation/evaluateenames.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

TAddCPDxForm::TAddCPDxForm(QWidget *parent)
    : QDialog(parent)
    , m_names(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("添加考核对象"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("考核对象名称：（每行为一个对象）"), this));
    layout->addWidget(m_names);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(360, 420);
}

QStringList TAddCPDxForm::names() const
{
    // The text is parsed again on every call, so it reflects the box as it is at that moment.
    return evaluateeNamesFromText(m_names->toPlainText());
}

} // namespace quorvel
