#pragma once

#include "evaluation/eventlist.h"
#include "inspection/eventcondition.h"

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

/// The page "民主测评": the tool bar ("添加", "删除", "详细信息", "清除数据", "重建测评对象序号",
/// "图形设置") above the event list, and the filter tree for the navigation group of the same
/// name ("近30次考核", "历史考核" with year and kind nodes, "搜索").
class EvaluationPage : public QWidget
{
    Q_OBJECT

public:
    explicit EvaluationPage(TDataM &data, QWidget *parent = nullptr);
    ~EvaluationPage() override;

    QTreeWidget *navigationTree() const { return m_tree; }
    QTableWidget *list() const { return m_list; }
    QToolBar *toolBar() const { return m_toolBar; }
    QAction *action(const QString &caption) const;
    bool listOpened() const { return m_listOpened; }
    /// The event id of a list row (0 outside the list).
    int eventIdAt(int row) const;
    /// The node of the tree with that path of texts ({"历史考核", "2010", "干部测评"}), or null.
    QTreeWidgetItem *node(const QStringList &path) const;

    /// Confirmation, message, event-window and search-dialog runners; tests replace them.
    std::function<bool(const QString &)> confirm;
    std::function<void(const QString &)> inform;
    std::function<void(int eventId)> openEvent;
    std::function<std::optional<EventCondition>()> askSearch;

public Q_SLOTS:
    /// Entering the group: builds the year nodes, selects "近30次考核" and lists its events.
    void activate();
    /// The home page's button: lists "近30次考核" only while the list has not been opened.
    void openIfNotYet();
    void applyNode(QTreeWidgetItem *item);
    void addEvent();
    void deleteEvent();
    void showDetails();
    void clearData();
    void renumberPersons();

Q_SIGNALS:
    /// "清除数据" emptied the tables: the program has to end.
    void programEndRequested();

private:
    void buildYearNodes();
    void showRows(const std::vector<EventListRow> &rows);
    void requery();
    template<typename Action>
    void guarded(Action action);

    TDataM &m_data;
    QToolBar *m_toolBar;
    QTableWidget *m_list;
    QTreeWidget *m_tree;
    QTreeWidgetItem *m_recent;
    QTreeWidgetItem *m_history;
    QTreeWidgetItem *m_search;
    bool m_listOpened = false;
    std::optional<EventCondition> m_lastCondition; // null: the latest events
};

} // namespace quorvel
