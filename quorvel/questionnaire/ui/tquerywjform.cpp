/*
 * Lays out the filter dialog and keeps its per-questionnaire state between showings. prepare()
 * refills the question list, the option letters and the group combo for one questionnaire, and
 * each question item carries its id under kIdRole. addCondition copies the current question and
 * letter into a new grid row, with the id in a hidden third column; removeCondition drops the
 * current row. conditions() and group() read the grid and combo back into filter values, so they
 * reflect whatever prepare and the buttons left there. The lists are filled only in prepare, so it
 * must run before each showing.
 */
#include "tquerywjform.h"

#include "questionnaire/questionnaire.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quorvel {

namespace {
// Item-data role under which each question row stores its question id.
constexpr int kIdRole = Qt::UserRole + 1;
// Caption of the combo's first entry; group() treats index 0 as no group filter.
const QString kAllGroups = QStringLiteral("所有分组");
} // namespace

TQueryWjForm::TQueryWjForm(QWidget *parent)
    : QDialog(parent)
    , m_questions(new QListWidget)
    , m_letters(new QListWidget)
    , m_groups(new QComboBox)
    , m_conditions(new QTableWidget(0, 3))
    , m_add(new QPushButton(QStringLiteral("添加>>")))
    , m_remove(new QPushButton(QStringLiteral("删除")))
{
    setWindowTitle(QStringLiteral("过滤条件"));
    m_conditions->setHorizontalHeaderLabels(
        {QStringLiteral("题目"), QStringLiteral("选择结果包含"), QStringLiteral("ID")});
    // conditions() reads the id from this hidden column, so the grid itself holds everything the
    // filter needs.
    m_conditions->setColumnHidden(2, true);
    m_conditions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_conditions->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_conditions->horizontalHeader()->setStretchLastSection(true);
    m_conditions->verticalHeader()->hide();
    m_letters->setMaximumWidth(60);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("添加条件：")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("选择：")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("已有条件：")), 0, 3);
    grid->addWidget(m_questions, 1, 0);
    grid->addWidget(m_letters, 1, 1);
    auto *middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(m_add);
    middle->addWidget(m_remove);
    middle->addStretch();
    grid->addLayout(middle, 1, 2);
    grid->addWidget(m_conditions, 1, 3);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(3, 3);
    auto *groupRow = new QHBoxLayout;
    groupRow->addWidget(new QLabel(QStringLiteral("所在分组：")));
    groupRow->addWidget(m_groups, 1);

    auto *buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_add, &QPushButton::clicked, this, &TQueryWjForm::addCondition);
    connect(m_remove, &QPushButton::clicked, this, &TQueryWjForm::removeCondition);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(groupRow);
    layout->addWidget(buttons);
    resize(620, 380);
}

void TQueryWjForm::prepare(const Database &db, int wjid)
{
    // Conditions are cleared only when the questionnaire changes. m_wjid starts at 0, so the first
    // prepare with a non-zero id clears a grid that is still empty.
    if (wjid != m_wjid)
        m_conditions->setRowCount(0);
    m_wjid = wjid;
    m_questions->clear();
    for (const WjdcItem &item : questionnaireItems(db, wjid)) {
        auto *row = new QListWidgetItem(item.tm, m_questions);
        row->setData(kIdRole, item.id);
    }
    m_letters->clear();
    m_letters->addItems(optionLetters(optionColumnCount(db, wjid)));
    // The group the user chose stays chosen while the questionnaire has it; otherwise, and on
    // the first showing, "所有分组". A blank group name is a group of its own, never a default.
    const std::optional<QString> chosen = group();
    // The chosen group has to be read before clear(), because clear() resets the current index and
    // group() would then return nullopt.
    m_groups->clear();
    m_groups->addItem(kAllGroups);
    int keep = 0;
    for (const QString &name : answerGroups(db, wjid)) {
        // A null name is stored as an empty string. The == test treats null and empty QStrings as
        // equal, so a chosen blank group is found again. For example, with groups A and B and B
        // chosen, B is added at index 2 and keep becomes 2; if B is gone, keep stays 0, which is
        // "所有分组".
        m_groups->addItem(name, name.isNull() ? QStringLiteral("") : name);
        if (chosen && name == *chosen)
            keep = m_groups->count() - 1;
    }
    m_groups->setCurrentIndex(keep);
}

void TQueryWjForm::addCondition()
{
    const QListWidgetItem *question = m_questions->currentItem();
    const QListWidgetItem *letter = m_letters->currentItem();
    // Nothing is added unless both a question and a letter are current; duplicates are not
    // checked, so the same pair can be added twice.
    if (!question || !letter)
        return;
    const int row = m_conditions->rowCount();
    m_conditions->insertRow(row);
    m_conditions->setItem(row, 0, new QTableWidgetItem(question->text()));
    m_conditions->setItem(row, 1, new QTableWidgetItem(letter->text()));
    // The id is stored as text in the hidden column and parsed back by conditions().
    m_conditions->setItem(row, 2, new QTableWidgetItem(QString::number(question->data(kIdRole).toInt())));
}

void TQueryWjForm::removeCondition()
{
    const int row = m_conditions->currentRow();
    // currentRow is -1 when no row is current, and nothing is removed then.
    if (row >= 0)
        m_conditions->removeRow(row);
}

std::vector<AnswerCondition> TQueryWjForm::conditions() const
{
    std::vector<AnswerCondition> list;
    // Conditions come out in the order they were added, each built from the id, the question text
    // and the letter.
    for (int row = 0; row < m_conditions->rowCount(); ++row)
        list.push_back({m_conditions->item(row, 2)->text().toInt(), m_conditions->item(row, 0)->text(),
                        m_conditions->item(row, 1)->text()});
    return list;
}

std::optional<QString> TQueryWjForm::group() const
{
    // Index 0 is "所有分组" and -1 means an empty combo; both mean no group filter.
    if (m_groups->currentIndex() <= 0)
        return std::nullopt;
    // An empty group name is a group of its own (answers imported without one).
    const QString name = m_groups->currentData().toString();
    return name.isNull() ? QStringLiteral("") : name;
}

} // namespace quorvel
