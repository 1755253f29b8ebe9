#include "evaluationpage.h"

#include "core/ui/messages.h"
#include "database/database.h"
#include "database/datamodule.h"
#include "database/dberror.h"
#include "evaluation/eventremoval.h"
#include "inspection/ui/tkhqueryform.h"
#include "tcpdetailform.h"

#include <QAction>
#include <QHeaderView>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quorvel {

using namespace Qt::StringLiterals;

EvaluationPage::EvaluationPage(TDataM &data, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
    , m_toolBar(new QToolBar(this))
    , m_list(new QTableWidget(0, 6, this))
    , m_tree(new QTreeWidget)
{
    confirm = [this](const QString &text) { return askOkCancel(this, text, QStringLiteral("提示"), false); };
    inform = [this](const QString &text) { showInfo(this, text); };
    openEvent = [this](int eventId) {
        TCpDetailForm form(m_data, eventId, this);
        form.exec();
    };
    askSearch = [this]() -> std::optional<EventCondition> {
        TKhQueryForm form(this);
        if (form.exec() != QDialog::Accepted)
            return std::nullopt;
        return form.condition();
    };

    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolBar->addAction(u"添加"_s, this, &EvaluationPage::addEvent);
    m_toolBar->addAction(u"删除"_s, this, &EvaluationPage::deleteEvent);
    m_toolBar->addSeparator();
    m_toolBar->addAction(u"详细信息"_s, this, &EvaluationPage::showDetails);
    m_toolBar->addSeparator();
    m_toolBar->addAction(u"清除数据"_s, this, &EvaluationPage::clearData);
    m_toolBar->addAction(u"重建测评对象序号"_s, this, &EvaluationPage::renumberPersons);
    // The chart settings belong to the result pages and are enabled by them.
    m_toolBar->addAction(u"图形设置"_s)->setEnabled(false);

    m_list->setHorizontalHeaderLabels(
        {u"序号"_s, u"考核时间"_s, u"类型"_s, u"考核名称"_s, u"所在班子"_s, u"考察机构"_s});
    m_list->verticalHeader()->hide();
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    m_list->setColumnWidth(0, 50);
    m_list->setColumnWidth(1, 100);
    m_list->setColumnWidth(2, 130);
    m_list->setColumnWidth(4, 160);
    m_list->setColumnWidth(5, 140);
    connect(m_list, &QTableWidget::cellDoubleClicked, this, &EvaluationPage::showDetails);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_list);

    m_tree->setHeaderHidden(true);
    m_recent = new QTreeWidgetItem(m_tree, {u"近30次考核"_s});
    m_history = new QTreeWidgetItem(m_tree, {u"历史考核"_s});
    m_search = new QTreeWidgetItem(m_tree, {u"搜索"_s});
    connect(m_tree, &QTreeWidget::itemClicked, this, &EvaluationPage::applyNode);
}

EvaluationPage::~EvaluationPage()
{
    // The tree lives in the navigation bar once the main window took it.
    if (!m_tree->parent())
        delete m_tree;
}

QAction *EvaluationPage::action(const QString &caption) const
{
    for (QAction *a : m_toolBar->actions()) {
        if (a->text() == caption)
            return a;
    }
    return nullptr;
}

template<typename Action>
void EvaluationPage::guarded(Action action)
{
    try {
        action();
    } catch (const DbError &e) {
        showError(this, e.message());
    }
}

int EvaluationPage::eventIdAt(int row) const
{
    const QTableWidgetItem *item = m_list->item(row, 0);
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

QTreeWidgetItem *EvaluationPage::node(const QStringList &path) const
{
    QTreeWidgetItem *found = nullptr;
    for (const QString &text : path) {
        QTreeWidgetItem *next = nullptr;
        const int count = found ? found->childCount() : m_tree->topLevelItemCount();
        for (int i = 0; i < count && !next; ++i) {
            QTreeWidgetItem *candidate = found ? found->child(i) : m_tree->topLevelItem(i);
            if (candidate->text(0) == text)
                next = candidate;
        }
        if (!next)
            return nullptr;
        found = next;
    }
    return found;
}

void EvaluationPage::buildYearNodes()
{
    for (const QString &year : eventYearNodes(m_data.main())) {
        QTreeWidgetItem *yearNode = node({m_history->text(0), year});
        if (!yearNode)
            yearNode = new QTreeWidgetItem(m_history, {year});
        if (yearNode->childCount() == 0) {
            for (const QString &kind : kindNodeTexts())
                new QTreeWidgetItem(yearNode, {kind});
        }
    }
}

void EvaluationPage::activate()
{
    guarded([this] {
        buildYearNodes();
        m_tree->setCurrentItem(m_recent);
        applyNode(m_recent);
    });
}

void EvaluationPage::openIfNotYet()
{
    if (m_listOpened)
        return;
    m_tree->setCurrentItem(m_recent);
    applyNode(m_recent);
}

void EvaluationPage::applyNode(QTreeWidgetItem *item)
{
    guarded([this, item] {
        if (!item || item == m_recent) {
            m_lastCondition.reset();
        } else if (item == m_search) {
            const std::optional<EventCondition> condition = askSearch();
            if (!condition)
                return;
            m_lastCondition = *condition;
        } else if (item == m_history) {
            m_lastCondition = EventCondition{};
        } else if (item->parent() == m_history) {
            m_lastCondition = yearCondition(item->text(0));
        } else if (item->parent() && item->parent()->parent() == m_history) {
            m_lastCondition = yearCondition(item->parent()->text(0), item->text(0));
        }
        requery();
    });
}

void EvaluationPage::requery()
{
    const Database &db = m_data.main();
    showRows(m_lastCondition ? evaluationEvents(db, *m_lastCondition) : recentEvents(db, 30));
    m_listOpened = true;
}

void EvaluationPage::showRows(const std::vector<EventListRow> &rows)
{
    const int keep = eventIdAt(m_list->currentRow());
    m_list->setRowCount(0);
    m_list->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const EventListRow &e = rows[r];
        auto *number = new QTableWidgetItem(QString::number(r + 1));
        number->setData(Qt::UserRole, e.id);
        m_list->setItem(r, 0, number);
        m_list->setItem(r, 1,
                        new QTableWidgetItem(e.khDate.isValid() ? e.khDate.toString(u"yyyy-MM-dd"_s) : QString()));
        m_list->setItem(r, 2, new QTableWidgetItem(e.cplb));
        m_list->setItem(r, 3, new QTableWidgetItem(e.cpmc));
        m_list->setItem(r, 4, new QTableWidgetItem(e.dw));
        m_list->setItem(r, 5, new QTableWidgetItem(e.khzz));
        if (e.id == keep)
            m_list->setCurrentCell(r, 0);
    }
    if (m_list->currentRow() < 0 && !rows.empty())
        m_list->setCurrentCell(0, 0);
}

void EvaluationPage::addEvent()
{
    openEvent(0);
    guarded([this] {
        requery();
        buildYearNodes();
    });
}

void EvaluationPage::showDetails()
{
    const int id = eventIdAt(m_list->currentRow());
    if (id == 0)
        return;
    openEvent(id);
    guarded([this] { requery(); });
}

void EvaluationPage::deleteEvent()
{
    const int id = eventIdAt(m_list->currentRow());
    if (id == 0 || !confirm(u"确认当前测评记录?"_s))
        return;
    guarded([this, id] {
        quorvel::deleteEvent(m_data.main(), id);
        requery();
    });
}

void EvaluationPage::clearData()
{
    if (!confirm(u"确认删除数据库信息"_s))
        return;
    bool cleared = false;
    guarded([this, &cleared] {
        clearEvaluationData(m_data.main());
        cleared = true;
    });
    if (!cleared)
        return;
    inform(u"数据已清除，请重启软件!"_s);
    emit programEndRequested();
}

void EvaluationPage::renumberPersons()
{
    guarded([this] {
        const int changed = renumberInspectionPersons(m_data.main());
        inform(u"测评对象序号已重建，%1 条记录改变。"_s.arg(changed));
    });
}

} // namespace quorvel
