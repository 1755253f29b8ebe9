/*
 * Collects a pasted list of names in a plain-text box and can rewrite that text through
 * PersonSearch::normalizeNameList, either when "格式整理" is pressed or automatically on "确定". names()
 * returns the box's current text, so after acceptance it holds the normalized form.
 */
#include "tmdform.h"

#include "cadres/personsearch.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

TMdForm::TMdForm(QWidget *parent)
    : QDialog(parent)
    , m_text(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("名单"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("请将名单粘贴到下面窗口，姓名以逗号、顿号、换行区分："), this));
    layout->addWidget(m_text);
    auto *buttons = new QDialogButtonBox(this);
    auto *ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    auto *cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    auto *tidyButton = buttons->addButton(QStringLiteral("格式整理"), QDialogButtonBox::ActionRole);
    // tidy runs before accept, so a caller reading names() after exec gets the normalized text
    // even if "格式整理" was never pressed.
    connect(ok, &QPushButton::clicked, this, [this] {
        tidy();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(tidyButton, &QPushButton::clicked, this, &TMdForm::tidy);
    layout->addWidget(buttons);
    resize(360, 420);
}

QString TMdForm::names() const
{
    return m_text->toPlainText();
}

void TMdForm::tidy()
{
    m_text->setPlainText(PersonSearch::normalizeNameList(m_text->toPlainText()));
}

} // namespace quorvel
