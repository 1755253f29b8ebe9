/*
 * Provides the register's navigation as two tabs: a tree of kinds and their years, and a search
 * form. Choosing a tree item emits treeChosen with a condition for the kind, or for the kind and a
 * year. "查找" and "全部显示" only emit signals, and the owner reads the form through search(). setYears
 * fills the years and relies on the two top items created here staying first and second.
 */
#include "rewardsnavigation.h"

#include "rewards/jccodes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// The padded form is tried first, then the unpadded one, so 2021-3-5 also parses. Empty or
// unparseable text gives an invalid date, which the search then ignores.
QDate typedDate(const QLineEdit *edit)
{
    const QString text = edit->text().trimmed();
    QDate date = QDate::fromString(text, u"yyyy-MM-dd"_s);
    return date.isValid() ? date : QDate::fromString(text, u"yyyy-M-d"_s);
}

} // namespace

RewardsNavigation::RewardsNavigation(QWidget *parent)
    : QTabWidget(parent)
    , m_tree(new QTreeWidget)
    , m_kind(new QComboBox)
    , m_category(new QComboBox)
    , m_recipientType(new QComboBox)
    , m_recipient(new QLineEdit)
    , m_name(new QLineEdit)
    , m_from(new QLineEdit)
    , m_to(new QLineEdit)
    , m_authority(new QLineEdit)
    , m_level(new QComboBox)
    , m_find(new QPushButton(u"查找"_s))
    , m_showAll(new QPushButton(u"全部显示"_s))
{
    m_tree->header()->hide();
    // The order matters: kindItem takes index 0 as "奖" and index 1 as "惩".
    for (const QString &caption : {u"奖"_s, u"惩"_s})
        new QTreeWidgetItem(m_tree, {caption});
    addTab(m_tree, u"列表"_s);
    addTab(buildSearchPanel(), u"高级检索"_s);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        // The tree can report no current item, for example once it is emptied, so a null item is
        // ignored.
        if (item)
            treeItemChosen(item);
    });
    connect(m_find, &QPushButton::clicked, this, &RewardsNavigation::searchRequested);
    connect(m_showAll, &QPushButton::clicked, this, &RewardsNavigation::showAllRequested);
}

QWidget *RewardsNavigation::buildSearchPanel()
{
    // The empty first entry of each box means "no limit": its empty text or data adds no
    // condition.
    m_kind->addItems({QString(), QString::fromUtf16(jccodes::kReward), QString::fromUtf16(jccodes::kPunishment)});
    m_category->addItem(QString());
    m_category->addItems(jccodes::allCategories());
    // The empty entry carries -1, so leaving it chosen keeps dxType at "either".
    m_recipientType->addItem(QString(), -1);
    m_recipientType->addItem(u"集体"_s, 1);
    m_recipientType->addItem(u"个人"_s, 0);
    m_level->addItem(QString(), QString());
    for (const jccodes::Level &level : jccodes::levels())
        m_level->addItem(level.text, level.code);
    for (QLineEdit *date : {m_from, m_to})
        date->setPlaceholderText(u"yyyy-mm-dd"_s);

    auto *panel = new QWidget;
    auto *form = new QFormLayout;
    form->addRow(u"类别："_s, m_kind);
    form->addRow(u"详细类别："_s, m_category);
    form->addRow(u"奖惩对象 类别"_s, m_recipientType);
    form->addRow(u"对象名称"_s, m_recipient);
    form->addRow(u"奖惩名称（包含）："_s, m_name);
    form->addRow(u"时间："_s, m_from);
    form->addRow(u"至"_s, m_to);
    form->addRow(u"批准机关名称（包含）："_s, m_authority);
    form->addRow(u"批准机关级别："_s, m_level);
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_find);
    buttons->addWidget(m_showAll);
    auto *layout = new QVBoxLayout(panel);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addStretch();
    return panel;
}

QTreeWidgetItem *RewardsNavigation::kindItem(bool punishment) const
{
    return m_tree->topLevelItem(punishment ? 1 : 0);
}

void RewardsNavigation::setYears(const JcYears &years)
{
    // While items are removed and added, currentItemChanged is blocked, so no treeChosen is sent
    // during the rebuild.
    const QSignalBlocker blocker(m_tree);
    for (bool punishment : {false, true}) {
        QTreeWidgetItem *top = kindItem(punishment);
        // takeChildren detaches the old year items, and qDeleteAll frees them.
        qDeleteAll(top->takeChildren());
        for (const QString &year : punishment ? years.punishments : years.rewards)
            new QTreeWidgetItem(top, {year});
        top->setExpanded(true);
    }
}

void RewardsNavigation::treeItemChosen(QTreeWidgetItem *item)
{
    // A year item's parent is its kind item, and a top item stands for itself. For example, 2019
    // under "惩" gives kind "惩类" with year 2019.
    QTreeWidgetItem *top = item->parent() ? item->parent() : item;
    const QString kind = QString::fromUtf16(top == kindItem(true) ? jccodes::kPunishment : jccodes::kReward);
    emit treeChosen(kind, item->parent() ? jcRecordsOfKindAndYear(kind, item->text(0)) : jcRecordsOfKind(kind));
}

JcSearch RewardsNavigation::search() const
{
    JcSearch s;
    s.kind = m_kind->currentText();
    s.category = m_category->currentText();
    // The recipient type is read from the item data (-1, 1 or 0), not from the shown text.
    s.dxType = m_recipientType->currentData().toInt();
    s.dxName = m_recipient->text().trimmed();
    s.jcmc = m_name->text().trimmed();
    s.from = typedDate(m_from);
    s.to = typedDate(m_to);
    s.jcjg = m_authority->text().trimmed();
    // The level is read as its code from the item data. The empty first entry gives an empty code,
    // which adds no condition.
    s.levelCode = m_level->currentData().toString();
    return s;
}

} // namespace quorvel
