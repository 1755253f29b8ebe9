/*
 * Asks for the options of copying output items: the first item shown read-only, the last item
 * chosen from the list of names, whether the leading number counts up, and the offsets. The range
 * fields can be changed only when side B is shown.
 */
#include "copyoutputitemsdialog.h"

#include "dialogbuttons.h"
#include "offsetpanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace stenvo {

CopyOutputItemsDialog::CopyOutputItemsDialog(const QStringList &names, int preselected, Side side, bool vertical,
                                             bool horizontal, bool leadingNumber, QWidget *parent)
    : QDialog(parent)
    , m_from(new QLineEdit(names.value(0), this))
    , m_to(new QComboBox(this))
    , m_leadingNumber(new QCheckBox(QStringLiteral("前导数字累加"), this))
    , m_offsets(new OffsetPanel(side, vertical, horizontal, this))
{
    setWindowTitle(QStringLiteral("复制输出项..."));
    m_from->setReadOnly(true);
    m_to->setObjectName(QStringLiteral("to"));
    m_to->addItems(names);
    // The preselected index is clamped into the list: with 5 names, 9 becomes 4 and -1 becomes 0.
    m_to->setCurrentIndex(qBound(0, preselected, static_cast<int>(names.size()) - 1));
    const bool sideB = side == Side::B;
    // On side A the range shows but cannot be changed.
    m_from->setEnabled(sideB);
    m_to->setEnabled(sideB);
    m_leadingNumber->setObjectName(QStringLiteral("leadingNumber"));
    m_leadingNumber->setChecked(leadingNumber);

    auto *range = new QHBoxLayout;
    range->addWidget(new QLabel(QStringLiteral("输出项从"), this));
    range->addWidget(m_from, 1);
    range->addWidget(new QLabel(QStringLiteral("到"), this));
    range->addWidget(m_to, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(range);
    layout->addWidget(m_leadingNumber);
    layout->addWidget(m_offsets);
    layout->addWidget(okCancelButtons(this));
}

int CopyOutputItemsDialog::chosenEnd() const
{
    // Index into the names the dialog was given; -1 when the list was empty.
    return m_to->currentIndex();
}

bool CopyOutputItemsDialog::leadingNumber() const
{
    return m_leadingNumber->isChecked();
}

} // namespace stenvo
