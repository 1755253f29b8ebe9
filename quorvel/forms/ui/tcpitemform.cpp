/*
 * Builds the indicator dialog and converts between its fields and TCpItemData. The grid always
 * holds four option rows; the option count only hides the rows past it, so text typed in hidden
 * rows stays in the grid until item() drops it. setItem fills the fields, item() returns the
 * trimmed record, and input() hands the raw texts to checkIndicatorInput, which accept() runs
 * before closing. setGroupMode disables and empties the weight; setNameOnly also disables the
 * option count and grid and turns group mode on.
 */
#include "tcpitemform.h"

#include "database/ui/columnlimits.h"
#include "core/ui/messages.h"
#include "enterfocus.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quorvel {

namespace {

const QString kWeightHint = QStringLiteral("（系统根据权重折算该指标在总分中的百分制）");

// The "计分" column takes whole numbers only.
class ScoreDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only a line-edit editor gets the whole-number validator, limited to -99999..99999; any other
    // editor is returned unchanged.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setValidator(new QIntValidator(-99999, 99999, line));
        return editor;
    }
};

} // namespace

TCpItemForm::TCpItemForm(QWidget *parent)
    : QDialog(parent)
    , m_name(new QLineEdit)
    , m_weight(new QLineEdit)
    , m_weightHint(new QLabel(kWeightHint))
    , m_optionCount(new QSpinBox)
    , m_grid(new QTableWidget(4, 3))
{
    setWindowTitle(QStringLiteral("测评指标"));
    auto *layout = new QVBoxLayout(this);
    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("测评指标")), 0, 0);
    fields->addWidget(m_name, 0, 1, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("权    重")), 1, 0);
    m_weight->setValidator(new QIntValidator(0, 999, m_weight));
    m_weight->setText(QStringLiteral("1"));
    m_weight->setMaximumWidth(80);
    fields->addWidget(m_weight, 1, 1);
    fields->addWidget(m_weightHint, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("选 项 数")), 2, 0);
    m_optionCount->setRange(1, 4);
    m_optionCount->setValue(4);
    m_optionCount->setMaximumWidth(80);
    fields->addWidget(m_optionCount, 2, 1);
    fields->addWidget(new QLabel(QStringLiteral("（选项的含义和分值请根据需要设置）")), 2, 2);
    layout->addLayout(fields);

    m_grid->setHorizontalHeaderLabels({QStringLiteral("对应字符"), QStringLiteral("含义"), QStringLiteral("计分")});
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    for (int row = 0; row < 4; ++row) {
        auto *letter = new QTableWidgetItem(QString(QChar(u'A' + row)));
        // Flags hold only ItemIsEnabled, so the letters can be neither edited nor selected.
        letter->setFlags(Qt::ItemIsEnabled);
        m_grid->setItem(row, 0, letter);
        m_grid->setItem(row, 1, new QTableWidgetItem);
        m_grid->setItem(row, 2, new QTableWidgetItem);
    }
    // Every option meaning goes to one of idesc1-idesc4, all of one width.
    m_grid->setItemDelegateForColumn(
        1, new ColumnLengthDelegate(QStringLiteral("tb_cpbi"), QStringLiteral("idesc1"), m_grid));
    m_grid->setItemDelegateForColumn(2, new ScoreDelegate(m_grid));
    limitToColumn(m_name, QStringLiteral("tb_cpbi"), QStringLiteral("cpi"));
    layout->addWidget(m_grid);
    connect(m_optionCount, &QSpinBox::valueChanged, this, &TCpItemForm::showOptionRows);

    auto *buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    installEnterFocus(this);
    // Fills from a default record so the weight, the grid and the hidden rows start consistent
    // with TCpItemData{}.
    setItem(TCpItemData{});
}

void TCpItemForm::setItem(const TCpItemData &item)
{
    m_name->setText(item.name);
    // A disabled weight box is left empty, so a group keeps no stale weight.
    if (m_weight->isEnabled())
        m_weight->setText(QString::number(qRound(item.weight)));
    for (int row = 0; row < 4; ++row) {
        m_grid->item(row, 1)->setText(item.descriptions[row]);
        m_grid->item(row, 2)->setText(
            row < item.optionCount || item.scores[row] != 0 ? QString::number(item.scores[row]) : QString());
    }
    // setValue emits nothing when the value is unchanged, so showOptionRows is called directly to
    // apply the row hiding either way.
    m_optionCount->setValue(std::clamp(item.optionCount, 1, 4));
    showOptionRows(m_optionCount->value());
}

TCpItemData TCpItemForm::item() const
{
    TCpItemData item;
    item.name = m_name->text().trimmed();
    bool ok = false;
    const int weight = m_weight->text().toInt(&ok);
    // An empty weight (group mode) or a text that is not a number gives 1.
    item.weight = ok ? weight : 1;
    item.optionCount = m_optionCount->value();
    for (int row = 0; row < 4; ++row) {
        if (row < item.optionCount) {
            item.descriptions[row] = m_grid->item(row, 1)->text().trimmed();
            // An empty score cell converts to 0.
            item.scores[row] = m_grid->item(row, 2)->text().trimmed().toInt();
        } else {
            // Rows past the count are cleared, so leftover text in hidden rows is not saved.
            item.descriptions[row].clear();
            item.scores[row] = 0;
        }
    }
    return item;
}

IndicatorInput TCpItemForm::input() const
{
    IndicatorInput input;
    input.name = m_name->text();
    input.weight = m_weight->text();
    // False in group mode, where the weight box is disabled and empty.
    input.weightUsed = m_weight->isEnabled();
    // A group loaded from the database changes its name only: its options are not read.
    input.optionCount = m_grid->isEnabled() ? m_optionCount->value() : 0;
    for (int row = 0; row < 4; ++row)
        input.scores[size_t(row)] = m_grid->item(row, 2)->text();
    return input;
}

void TCpItemForm::accept()
{
    const Outcome checked = checkIndicatorInput(input());
    if (!checked) {
        // Returning before QDialog::accept keeps the dialog open for the user to correct the named
        // field.
        showInfo(this, checked.message);
        return;
    }
    QDialog::accept();
}

void TCpItemForm::setGroupMode(bool group)
{
    m_weight->setEnabled(!group);
    if (group)
        m_weight->clear();
    else if (m_weight->text().isEmpty())
        m_weight->setText(QStringLiteral("1"));
    m_weightHint->setText(group ? QStringLiteral("按二级指标自动计算权重") : kWeightHint);
}

void TCpItemForm::setNameOnly(bool nameOnly)
{
    m_optionCount->setEnabled(!nameOnly);
    m_grid->setEnabled(!nameOnly);
    if (nameOnly)
        setGroupMode(true);
}

void TCpItemForm::showOptionRows(int count)
{
    for (int row = 0; row < 4; ++row)
        m_grid->setRowHidden(row, row >= count);
}

} // namespace quorvel
