#pragma once

#include "inspection/eventcondition.h"
#include "recommendation/tjeventlist.h"

#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QTableWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace quorvel {

class TDataM;

/// The page "民主推荐": the tool bar ("添加", "删除", "详细") above the event list, and the filter
/// tree of the navigation group of the same name ("近30次推荐", "历史推荐" with year nodes, "搜索").
class RecommendationPage : public QWidget
{
    Q_OBJECT

public:
    explicit RecommendationPage(TDataM &data, QWidget *parent = nullptr);
    ~RecommendationPage() override;

    QTreeWidget *navigationTree() const { return m_tree; }
    QTableWidget *list() const { return m_list; }
    QAction *action(const QString &caption) const;
    int eventIdAt(int row) const;
    QTreeWidgetItem *historyNode() const { return m_history; }

    /// Confirmation, event-window and search-dialog runners; tests replace them.
    std::function<bool(const QString &)> confirm;
    std::function<void(int eventId, bool allowEdit)> openEvent;
    std::function<std::optional<EventCondition>()> askSearch;

public Q_SLOTS:
    /// Entering the group: adds new year nodes, selects "近30次推荐" and lists its events.
    void activate();
    void applyNode(QTreeWidgetItem *item);
    void addEvent();
    void deleteEvent();
    void showDetails();

private:
    void buildYearNodes();
    void requery();
    void showRows(const std::vector<TjListRow> &rows);
    template<typename Action>
    void guarded(Action action);

    TDataM &m_data;
    QToolBar *m_toolBar;
    QTableWidget *m_list;
    QTreeWidget *m_tree;
    QTreeWidgetItem *m_recent;
    QTreeWidgetItem *m_history;
    QTreeWidgetItem *m_search;
    std::optional<EventCondition> m_condition; // none: the latest events
};

} // namespace quorvel
