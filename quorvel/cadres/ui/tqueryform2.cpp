/*
 * Gathers a person search from three tabs into a ConditionSearch through inputs(): common fields,
 * a checkable unit tree and a list of custom conditions. find() then has that object build and run
 * the query. m_results keeps rows only when the dialog is accepted, and done() clears every input
 * on each close, so each opening starts blank apart from what the caller presets. m_propagating
 * keeps programmatic check changes in the unit tree from cascading, and m_custom stays
 * index-aligned with the rows of m_customList.
 */
#include "tqueryform2.h"

#include "core/ui/monthedit.h"
#include "taddqueryform.h"
#include "unittreefill.h"

#include "core/numbers.h"
#include "core/ui/messages.h"
#include "database/database.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace quorvel {

TQueryForm2::TQueryForm2(Database &source, QWidget *parent)
    : QDialog(parent)
    , m_source(source)
    , m_state(new QComboBox(this))
    , m_name(new QLineEdit(this))
    , m_sex(new QComboBox(this))
    , m_ageOperator(new QComboBox(this))
    , m_ageFrom(new QLineEdit(this))
    , m_ageTo(new QLineEdit(this))
    , m_now(new QRadioButton(QStringLiteral("现在"), this))
    , m_specified(new QRadioButton(QStringLiteral("指定时间"), this))
    , m_month(new MonthEdit(this, u'-'))
    , m_levelOperator(new QComboBox(this))
    , m_level(new QComboBox(this))
    , m_post(new QLineEdit(this))
    , m_units(new QTreeWidget(this))
    , m_customList(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("干部信息搜索"));
    auto *layout = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    layout->addWidget(tabs);

    auto *common = new QWidget(tabs);
    auto *form = new QFormLayout(common);
    m_state->addItems({QStringLiteral("在职"), QStringLiteral("离退"), QStringLiteral("调出")});
    form->addRow(QStringLiteral("状 态："), m_state);
    auto *categories = new QHBoxLayout;
    const char16_t *categoryNames[] = {u"领导干部", u"非领导干部", u"后备干部", u"其他"};
    for (int i = 0; i < 4; ++i) {
        m_categories[i] = new QCheckBox(QString::fromUtf16(categoryNames[i]), common);
        categories->addWidget(m_categories[i]);
    }
    form->addRow(QStringLiteral("分 类："), categories);
    form->addRow(QStringLiteral("姓 名："), m_name);
    m_sex->addItems({QString(), QStringLiteral("男"), QStringLiteral("女")});
    form->addRow(QStringLiteral("性 别："), m_sex);
    auto *age = new QHBoxLayout;
    m_ageOperator->addItems(
        {QStringLiteral("大于等于"), QStringLiteral("等于"), QStringLiteral("小于等于"), QStringLiteral("介于")});
    // One to three digits, so no sign, decimal point or longer number can be typed.
    const QRegularExpression ageDigits(QStringLiteral("^[0-9]{1,3}$"));
    m_ageFrom->setValidator(new QRegularExpressionValidator(ageDigits, m_ageFrom));
    m_ageTo->setValidator(new QRegularExpressionValidator(ageDigits, m_ageTo));
    age->addWidget(m_ageOperator);
    age->addWidget(m_ageFrom);
    age->addWidget(m_ageTo);
    form->addRow(QStringLiteral("年 龄："), age);
    auto *reference = new QHBoxLayout;
    reference->addWidget(m_now);
    reference->addWidget(m_specified);
    reference->addWidget(m_month);
    form->addRow(QStringLiteral("年龄计算时间："), reference);
    auto *level = new QHBoxLayout;
    m_levelOperator->addItems({QString(), QStringLiteral("高于等于"), QStringLiteral("等于(含同等职级)"),
                               QStringLiteral("低于等于"), QStringLiteral("等于(不含同等职级)")});
    m_level->setEditable(true);
    level->addWidget(m_levelOperator);
    level->addWidget(m_level);
    form->addRow(QStringLiteral("职 级："), level);
    form->addRow(QStringLiteral("职 务："), m_post);
    tabs->addTab(common, QStringLiteral("常用信息"));

    m_units->setHeaderHidden(true);
    tabs->addTab(m_units, QStringLiteral("单位范围"));

    auto *customPage = new QWidget(tabs);
    auto *customLayout = new QVBoxLayout(customPage);
    customLayout->addWidget(m_customList);
    auto *links = new QHBoxLayout;
    auto *add = new QPushButton(QStringLiteral("添加"), customPage);
    auto *remove = new QPushButton(QStringLiteral("删除"), customPage);
    for (QPushButton *b : {add, remove}) {
        b->setFlat(true);
        b->setAutoDefault(false);
        links->addWidget(b);
    }
    links->addStretch();
    customLayout->addLayout(links);
    tabs->addTab(customPage, QStringLiteral("自定义条件"));
    connect(add, &QPushButton::clicked, this, &TQueryForm2::addCustom);
    connect(remove, &QPushButton::clicked, this, &TQueryForm2::removeCustom);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *findButton = new QPushButton(QStringLiteral("查 找"), this);
    auto *clearButton = new QPushButton(QStringLiteral("清空条件"), this);
    auto *quitButton = new QPushButton(QStringLiteral("退 出"), this);
    for (QPushButton *b : {findButton, clearButton, quitButton}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(findButton, &QPushButton::clicked, this, &TQueryForm2::find);
    connect(clearButton, &QPushButton::clicked, this, &TQueryForm2::clearConditions);
    connect(quitButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ageOperator, &QComboBox::currentIndexChanged, this, &TQueryForm2::ageOperatorChanged);
    connect(m_units, &QTreeWidget::itemChanged, this, &TQueryForm2::unitItemChanged);

    // Level names are loaded once, at construction. clearConditions runs after the connections
    // exist, so the age handler takes effect on the defaults.
    m_level->addItems(postLevelNames(m_source));
    clearConditions();
    resize(520, 460);
}

void TQueryForm2::setState(int state)
{
    // Out-of-range values are clamped; for example, 5 selects index 2 and -1 selects index 0.
    m_state->setCurrentIndex(qBound(0, state, 2));
}

void TQueryForm2::setUnits(const QList<UnitRow> &units)
{
    // Filling the tree emits itemChanged for each item; with the guard up, none of those signals
    // cascade to children.
    m_propagating = true;
    fillUnitTree(m_units, units, true);
    m_propagating = false;
}

void TQueryForm2::ageOperatorChanged()
{
    // Only index 3, "介于", uses the second age box. For every other operator the box is disabled
    // and emptied, so no stale upper bound reaches inputs().
    const bool between = m_ageOperator->currentIndex() == 3;
    m_ageTo->setEnabled(between);
    if (!between)
        m_ageTo->clear();
}

void TQueryForm2::unitItemChanged(QTreeWidgetItem *item)
{
    if (m_propagating)
        return;
    m_propagating = true;
    const Qt::CheckState state = item->checkState(0);
    // Walks the subtree with an explicit stack and gives every descendant the changed item's
    // state; for example, checking a unit with two children, each with one child, sets four items.
    // The guard stops the itemChanged signals these calls emit from re-entering. Ancestors are
    // left unchanged.
    QList<QTreeWidgetItem *> pending{item};
    while (!pending.isEmpty()) {
        QTreeWidgetItem *current = pending.takeLast();
        for (int i = 0; i < current->childCount(); ++i) {
            current->child(i)->setCheckState(0, state);
            pending << current->child(i);
        }
    }
    m_propagating = false;
}

ConditionSearch TQueryForm2::inputs() const
{
    ConditionSearch c;
    c.state = m_state->currentIndex();
    // Each checked category adds its bit; for example, boxes 0 and 2 give 1 | 4 = 5.
    const int bits[] = {1, 2, 4, 8};
    for (int i = 0; i < 4; ++i) {
        if (m_categories[i]->isChecked())
            c.categories |= bits[i];
    }
    // Every checked item is collected on its own, ancestors and descendants alike, in tree order.
    for (QTreeWidgetItemIterator it(m_units); *it; ++it) {
        if ((*it)->checkState(0) == Qt::Checked)
            c.unitIds << unitIdOf(*it);
    }
    c.name = m_name->text();
    c.sex = m_sex->currentText();
    c.ageOperator = ConditionSearch::AgeOperator(m_ageOperator->currentIndex());
    c.ageFrom = m_ageFrom->text();
    c.ageTo = m_ageTo->text();
    // Only the "指定时间" choice switches the reference from now to the month box.
    c.referenceNow = !m_specified->isChecked();
    c.referenceMonth = m_month->text();
    // qMax maps a -1 index, which the combo reports when no item is current, to the first
    // operator.
    c.levelOperator = ConditionSearch::LevelOperator(qMax(0, m_levelOperator->currentIndex()));
    c.level = m_level->currentText();
    c.postName = m_post->text();
    c.custom = m_custom;
    return c;
}

void TQueryForm2::find()
{
    // The condition is built against the database dialect's idea of today. On failure the message
    // is shown, and focus goes to the field the build names, if any.
    const auto built = inputs().build(m_source, m_source.dialect().today());
    if (!built.outcome.ok) {
        showInfo(this, built.outcome.message);
        if (built.focus == ConditionSearch::Focus::AgeFrom)
            m_ageFrom->setFocus();
        else if (built.focus == ConditionSearch::Focus::AgeTo)
            m_ageTo->setFocus();
        else if (built.focus == ConditionSearch::Focus::ReferenceMonth)
            m_month->setFocus();
        return;
    }
    // The query runs only after a successful build; the dialog then closes with OK so the caller
    // can take results().
    m_results = ConditionSearch::run(m_source, built.where);
    showInfo(this, ConditionSearch::summary(int(m_results.size())));
    accept();
}

void TQueryForm2::clearConditions()
{
    m_state->setCurrentIndex(0);
    for (QCheckBox *b : m_categories)
        b->setChecked(false);
    m_name->clear();
    m_sex->setCurrentIndex(0);
    // ageOperatorChanged is called directly because setCurrentIndex emits nothing when the index
    // is already 1, and the second age box must still end up disabled.
    m_ageOperator->setCurrentIndex(1);
    m_ageFrom->clear();
    m_ageTo->clear();
    ageOperatorChanged();
    m_now->setChecked(true);
    m_month->clear();
    m_levelOperator->setCurrentIndex(0);
    // An editable combo keeps its typed text after the index is cleared, so the edit text is
    // cleared as well.
    m_level->setCurrentIndex(-1);
    m_level->clearEditText();
    m_post->clear();
    m_custom.clear();
    m_customList->clear();
    // With the guard up, unchecking each item does not also walk its subtree again.
    m_propagating = true;
    for (QTreeWidgetItemIterator it(m_units); *it; ++it)
        (*it)->setCheckState(0, Qt::Unchecked);
    m_propagating = false;
}

void TQueryForm2::addCustomCondition(const CustomCondition &condition)
{
    // Both lists grow together, which keeps the index alignment that removeCustom relies on.
    m_custom << condition;
    m_customList->addItem(condition.description());
}

void TQueryForm2::addCustom()
{
    // The add-condition dialog is created on first use and reused afterwards.
    if (!m_addForm)
        m_addForm = new TAddQueryForm(m_source, this);
    if (m_addForm->exec() == QDialog::Accepted)
        addCustomCondition(m_addForm->condition());
}

void TQueryForm2::removeCustom()
{
    const int row = m_customList->currentRow();
    if (row < 0)
        return;
    // The same row index is removed from the widget and from m_custom, so the two stay aligned.
    delete m_customList->takeItem(row);
    m_custom.removeAt(row);
}

void TQueryForm2::done(int result)
{
    // clearConditions leaves m_results alone, so the results are saved here, kept on OK and
    // replaced by an empty list on any other result.
    const QList<QSqlRecord> results = m_results;
    clearConditions();
    m_results = result == QDialog::Accepted ? results : QList<QSqlRecord>();
    QDialog::done(result);
}

} // namespace quorvel
