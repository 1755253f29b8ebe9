#include "recommendationpage.h"

#include "core/ui/messages.h"
#include "database/datamodule.h"
#include "database/dberror.h"
#include "inspection/ui/tkhqueryform.h"
#include "recommendation/tjevent.h"
#include "ttjform.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quorvel {

using namespace Qt::StringLiterals;

RecommendationPage::RecommendationPage(TDataM &data, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
    , m_toolBar(new QToolBar(this))
    , m_list(new QTableWidget(0, 5, this))
    , m_tree(new QTreeWidget)
{
    confirm = [this](const QString &text) { return askOkCancel(this, text, u"提示"_s, false); };
    openEvent = [this](int eventId, bool allowEdit) {
        TTjForm form(m_data, eventId, allowEdit, this);
        form.showMaximized();
        form.exec();
    };
    askSearch = [this]() -> std::optional<EventCondition> {
        TKhQueryForm form(this);
        if (form.exec() != QDialog::Accepted)
            return std::nullopt;
        return form.condition();
    };

    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolBar->addAction(u"添加"_s, this, &RecommendationPage::addEvent);
    m_toolBar->addAction(u"删除"_s, this, &RecommendationPage::deleteEvent);
    m_toolBar->addSeparator();
    m_toolBar->addAction(u"详细"_s, this, &RecommendationPage::showDetails);

    m_list->setHorizontalHeaderLabels({u"序号"_s, u"时间"_s, u"名称"_s, u"类型"_s, u"考察机构"_s});
    m_list->verticalHeader()->hide();
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_list->setColumnWidth(0, 50);
    m_list->setColumnWidth(1, 110);
    m_list->setColumnHidden(3, true);
    m_list->setColumnHidden(4, true);
    connect(m_list, &QTableWidget::cellDoubleClicked, this, &RecommendationPage::showDetails);

    auto *footer = new QLabel(this);
    footer->setObjectName(u"footer"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_list);
    layout->addWidget(footer);

    m_tree->setHeaderHidden(true);
    m_recent = new QTreeWidgetItem(m_tree, {u"近30次推荐"_s});
    m_history = new QTreeWidgetItem(m_tree, {u"历史推荐"_s});
    m_search = new QTreeWidgetItem(m_tree, {u"搜索"_s});
    connect(m_tree, &QTreeWidget::itemClicked, this, &RecommendationPage::applyNode);
}

RecommendationPage::~RecommendationPage()
{
    // The tree lives in the navigation bar once the main window took it.
    if (!m_tree->parent())
        delete m_tree;
}

QAction *RecommendationPage::action(const QString &caption) const
{
    for (QAction *a : m_toolBar->actions()) {
        if (a->text() == caption)
            return a;
    }
    return nullptr;
}

template<typename Action>
void RecommendationPage::guarded(Action action)
{
    try {
        action();
    } catch (const DbError &e) {
        showError(this, e.message());
    }
}

int RecommendationPage::eventIdAt(int row) const
{
    const QTableWidgetItem *item = m_list->item(row, 0);
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void RecommendationPage::buildYearNodes()
{
    for (const QString &year : tjYearNodes(m_data.main())) {
        bool present = false;
        for (int i = 0; i < m_history->childCount() && !present; ++i)
            present = m_history->child(i)->text(0) == year;
        if (!present)
            new QTreeWidgetItem(m_history, {year});
    }
}

void RecommendationPage::activate()
{
    guarded([this] {
        buildYearNodes();
        m_tree->setCurrentItem(m_recent);
        applyNode(m_recent);
    });
}

void RecommendationPage::applyNode(QTreeWidgetItem *item)
{
    guarded([this, item] {
        if (!item || item == m_recent) {
            m_condition.reset();
        } else if (item == m_search) {
            const std::optional<EventCondition> condition = askSearch();
            if (!condition)
                return;
            m_condition = *condition;
        } else if (item == m_history) {
            m_condition = EventCondition{};
        } else if (item->parent() == m_history) {
            m_condition = tjYearCondition(item->text(0));
        }
        requery();
    });
}

void RecommendationPage::requery()
{
    const Database &db = m_data.main();
    showRows(m_condition ? tjEvents(db, *m_condition) : recentTjEvents(db, 30));
}

void RecommendationPage::showRows(const std::vector<TjListRow> &rows)
{
    const int keep = eventIdAt(m_list->currentRow());
    m_list->setRowCount(0);
    m_list->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const TjListRow &e = rows[r];
        auto *number = new QTableWidgetItem(QString::number(r + 1));
        number->setData(Qt::UserRole, e.id);
        m_list->setItem(r, 0, number);
        m_list->setItem(r, 1,
                        new QTableWidgetItem(e.khDate.isValid() ? e.khDate.toString(u"yyyy-MM-dd"_s) : QString()));
        m_list->setItem(r, 2, new QTableWidgetItem(e.cpmc));
        m_list->setItem(r, 3, new QTableWidgetItem(e.cplb));
        m_list->setItem(r, 4, new QTableWidgetItem(e.khzz));
        if (e.id == keep)
            m_list->setCurrentCell(r, 0);
    }
    if (m_list->currentRow() < 0 && !rows.empty())
        m_list->setCurrentCell(0, 0);
    if (auto *footer = findChild<QLabel *>(u"footer"_s))
        footer->setText(u"共 %1 次推荐"_s.arg(rows.size()));
}

void RecommendationPage::addEvent()
{
    openEvent(0, true);
    guarded([this] {
        requery();
        buildYearNodes();
    });
}

void RecommendationPage::showDetails()
{
    const int id = eventIdAt(m_list->currentRow());
    if (id == 0)
        return;
    openEvent(id, false);
    guarded([this] { requery(); });
}

void RecommendationPage::deleteEvent()
{
    const int id = eventIdAt(m_list->currentRow());
    if (id == 0 || !confirm(u"确认当前测评记录?"_s))
        return;
    guarded([this, id] {
        deleteTjEvent(m_data.main(), id);
        requery();
    });
}

} // namespace quorvel
