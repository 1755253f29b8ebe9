/*
 * Builds the "产生下一个项..." dialog as a name box above an OffsetPanel and the OK/Cancel buttons.
 * After exec() returns, callers read the name through name() and the offsets through
 * offsetPanel().
 */
#include "generatenextdialog.h"

#include "dialogbuttons.h"
#include "offsetpanel.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace stenvo {

GenerateNextDialog::GenerateNextDialog(const QString &name, bool nameEditable, Side side, bool vertical,
                                       bool horizontal, QWidget *parent)
    : QDialog(parent)
    , m_name(new QLineEdit(name, this))
    , m_offsets(new OffsetPanel(side, vertical, horizontal, this))
{
    setWindowTitle(QStringLiteral("产生下一个项..."));
    m_name->setObjectName(QStringLiteral("name"));
    // A disabled box still shows the proposed name, and name() still returns that text.
    m_name->setEnabled(nameEditable);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("下一项名称："), m_name);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_offsets);
    layout->addWidget(okCancelButtons(this));
}

QString GenerateNextDialog::name() const
{
    return m_name->text();
}

} // namespace stenvo
