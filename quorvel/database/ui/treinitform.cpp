/*
 * Builds a confirmation dialog whose OK button only becomes usable after the user ticks the
 * confirm box; OK accepts and cancel rejects, so the caller learns the answer from the dialog's
 * result.
 */
#include "treinitform.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

using namespace Qt::StringLiterals;

TReInitForm::TReInitForm(QWidget *parent)
    : QDialog(parent)
    , m_confirm(new QCheckBox(u"确认初始化"_s, this))
    , m_ok(new QPushButton(u"确 定"_s, this))
{
    setWindowTitle(u"初始化确认"_s);
    auto *cancel = new QPushButton(u"取 消"_s, this);
    // A push button starts enabled and toggled fires only on a change, so without this OK could be
    // pressed before any tick.
    m_ok->setEnabled(false);
    connect(m_confirm, &QCheckBox::toggled, m_ok, &QPushButton::setEnabled);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(u"注意：为了防止错误的初始化导致信息丢失，\n请选中“确认初始化”，再点击确定。"_s, this));
    layout->addWidget(m_confirm);
    layout->addLayout(buttons);
}

} // namespace quorvel
