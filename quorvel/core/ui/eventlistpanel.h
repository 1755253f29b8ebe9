#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QTableWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace quorvel {

/// One event of an event list: its key and the texts of its columns after "序号".
struct EventListEntry
{
    int id = 0;
    QStringList cells;
};

/// A node of the filter tree: the latest events, all of them, a year (and a kind under it), or
/// the search.
struct EventListNode
{
    enum class Kind { Recent, History, Year, YearKind, Search };
    Kind kind = Kind::Recent;
    QString year;
    QString kindText; // the kind node's text under a year
};

/// How the list shows its columns: the captions (the first is "序号"), their widths (0 leaves
/// one as it is), the column that takes the free width and the hidden ones.
struct EventListColumns
{
    QStringList captions;
    QList<int> widths;
    int stretch = -1;
    QList<int> hidden;
};

/// The page of an event list shared by the evaluations and the recommendations: a tool bar over
/// the list (a "序号" column, then the page's columns; the event's key kept on the row), an
/// optional footer, and the filter tree the navigation bar shows ("近30次…", "历史…" with a node
/// per year and, where the page has them, kind nodes beneath, "搜索"). A page derives from it,
/// adds its commands to the tool bar, and says what each node lists; the panel keeps the last
/// choice so that the list can be read again after a change.
class EventListPanel : public QWidget
{
    Q_OBJECT

public:
    /// Reads the rows of a chosen node (again after every change).
    using Lister = std::function<std::vector<EventListEntry>()>;

    /// `roots`: the captions of the latest events, the history and the search nodes.
    EventListPanel(const QStringList &roots, const EventListColumns &columns, QWidget *parent = nullptr);
    ~EventListPanel() override;

    QTreeWidget *navigationTree() const { return m_tree; }
    QTableWidget *list() const { return m_list; }
    QToolBar *toolBar() const { return m_toolBar; }
    QAction *action(const QString &caption) const;
    QTreeWidgetItem *historyNode() const { return m_history; }
    bool listOpened() const { return m_listOpened; }
    /// The event key of a list row (0 outside the list), and of the current row.
    int eventIdAt(int row) const;
    int currentEventId() const;
    /// The node of the tree with that path of texts ({"历史考核", "2010", "干部测评"}), or null.
    QTreeWidgetItem *node(const QStringList &path) const;

public Q_SLOTS:
    /// Entering the group: adds new year nodes, selects the latest events and lists them.
    void activate();
    /// Lists the latest events unless the list was opened already.
    void openIfNotYet();
    void applyNode(QTreeWidgetItem *item);

Q_SIGNALS:
    /// A row was double-clicked.
    void eventActivated();

protected:
    /// The year nodes under the history node, in order.
    virtual QStringList yearNodes() = 0;
    /// The kind nodes under each year node; none by default.
    virtual QStringList kindNodes() const { return {}; }
    /// What a node lists; nothing when the choice was withdrawn (the search cancelled), which
    /// leaves the list as it is.
    virtual std::optional<Lister> listerFor(const EventListNode &node) = 0;
    /// Runs work that reads the database, reporting its errors.
    virtual void guarded(const std::function<void()> &work) = 0;

    /// Lists the last chosen node again; adds year nodes that are new.
    void requery();
    void buildYearNodes();
    /// A footer under the list with the number of rows ("共 %1 次推荐"); none by default.
    void setFooterFormat(const QString &format);

private:
    void showRows(const std::vector<EventListEntry> &rows);

    QToolBar *m_toolBar;
    QTableWidget *m_list;
    QLabel *m_footer;
    QString m_footerFormat;
    QTreeWidget *m_tree;
    QTreeWidgetItem *m_recent;
    QTreeWidgetItem *m_history;
    QTreeWidgetItem *m_search;
    Lister m_lister;
    bool m_listOpened = false;
};

} // namespace quorvel
