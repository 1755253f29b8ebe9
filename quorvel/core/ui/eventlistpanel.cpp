/*
 * Builds the shared event-list page and drives it from the filter tree. applyNode() turns a
 * clicked item into an EventListNode, and the page's listerFor() makes it a stored Lister.
 * requery() runs that lister and hands its rows to showRows(), which refills the table and keeps
 * the selected event. The tree has no parent, so the main window can move it into its navigation
 * bar.
 */
#include "eventlistpanel.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quorvel {

EventListPanel::EventListPanel(const QStringList &roots, const EventListColumns &columns, QWidget *parent)
    : QWidget(parent)
    , m_toolBar(new QToolBar(this))
    , m_list(new QTableWidget(0, int(columns.captions.size()), this))
    , m_footer(new QLabel(this))
    , m_tree(new QTreeWidget)
{
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_list->setHorizontalHeaderLabels(columns.captions);
    m_list->verticalHeader()->hide();
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // A width of 0 leaves that column as it is, and so does a column past the end of the widths
    // list.
    for (int c = 0; c < columns.widths.size(); ++c)
        if (columns.widths.at(c) > 0)
            m_list->setColumnWidth(c, columns.widths.at(c));
    if (columns.stretch >= 0)
        m_list->horizontalHeader()->setSectionResizeMode(columns.stretch, QHeaderView::Stretch);
    for (const int c : columns.hidden)
        m_list->setColumnHidden(c, true);
    connect(m_list, &QTableWidget::cellDoubleClicked, this, &EventListPanel::eventActivated);

    m_footer->setObjectName(QStringLiteral("footer"));
    m_footer->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_list);
    layout->addWidget(m_footer);

    m_tree->setHeaderHidden(true);
    // roots.value() gives an empty caption for a missing entry, so fewer than three roots still
    // create all three nodes.
    m_recent = new QTreeWidgetItem(m_tree, {roots.value(0)});
    m_history = new QTreeWidgetItem(m_tree, {roots.value(1)});
    m_search = new QTreeWidgetItem(m_tree, {roots.value(2)});
    connect(m_tree, &QTreeWidget::itemClicked, this, &EventListPanel::applyNode);
}

EventListPanel::~EventListPanel()
{
    // The tree lives in the navigation bar once the main window took it.
    if (!m_tree->parent())
        delete m_tree;
}

QAction *EventListPanel::action(const QString &caption) const
{
    for (QAction *a : m_toolBar->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

int EventListPanel::eventIdAt(int row) const
{
    const QTableWidgetItem *item = m_list->item(row, 0);
    // The key sits in the UserRole of column 0. Row -1 (no current row), or a row without an item,
    // gives 0.
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

int EventListPanel::currentEventId() const
{
    return eventIdAt(m_list->currentRow());
}

QTreeWidgetItem *EventListPanel::node(const QStringList &path) const
{
    // Each path text descends one level, taking the first child with that text. An empty path
    // returns null.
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

void EventListPanel::buildYearNodes()
{
    const QStringList kinds = kindNodes();
    for (const QString &year : yearNodes()) {
        QTreeWidgetItem *yearNode = node({m_history->text(0), year});
        if (!yearNode)
            yearNode = new QTreeWidgetItem(m_history, {year});
        // Kind nodes are added only to year nodes that have no children, so a later call fills
        // only new years. Years that yearNodes() no longer lists are kept.
        if (yearNode->childCount() == 0)
            for (const QString &kind : kinds)
                new QTreeWidgetItem(yearNode, {kind});
    }
}

void EventListPanel::activate()
{
    guarded([this] {
        buildYearNodes();
        m_tree->setCurrentItem(m_recent);
        applyNode(m_recent);
    });
}

void EventListPanel::openIfNotYet()
{
    if (m_listOpened)
        return;
    m_tree->setCurrentItem(m_recent);
    applyNode(m_recent);
}

void EventListPanel::applyNode(QTreeWidgetItem *item)
{
    guarded([this, item] {
        // chosen starts as Kind::Recent, so any item the tests below do not match lists the latest
        // events. That includes the latest-events root, null and nodes below a kind node.
        EventListNode chosen;
        if (item == m_search) {
            chosen.kind = EventListNode::Kind::Search;
        } else if (item == m_history) {
            chosen.kind = EventListNode::Kind::History;
        } else if (item && item->parent() == m_history) {
            chosen = {EventListNode::Kind::Year, item->text(0), {}};
        } else if (item && item->parent() && item->parent()->parent() == m_history) {
            chosen = {EventListNode::Kind::YearKind, item->parent()->text(0), item->text(0)};
        }
        std::optional<Lister> lister = listerFor(chosen);
        // A withdrawn choice returns here, keeping both the previous lister and the rows shown.
        if (!lister)
            return;
        m_lister = std::move(*lister);
        requery();
    });
}

void EventListPanel::requery()
{
    if (!m_lister)
        return;
    showRows(m_lister());
    m_listOpened = true;
}

void EventListPanel::setFooterFormat(const QString &format)
{
    m_footerFormat = format;
    m_footer->setVisible(!format.isEmpty());
}

void EventListPanel::showRows(const std::vector<EventListEntry> &rows)
{
    // The current event is remembered by its key before the table is cleared, so it stays selected
    // if it is still among the new rows; otherwise the first row becomes current.
    const int keep = currentEventId();
    m_list->setRowCount(0);
    m_list->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const EventListEntry &e = rows[size_t(r)];
        auto *number = new QTableWidgetItem(QString::number(r + 1));
        number->setData(Qt::UserRole, e.id);
        m_list->setItem(r, 0, number);
        // Cells beyond the table's columns are dropped, and cells missing from the entry leave
        // their columns empty.
        for (int c = 0; c < e.cells.size() && c + 1 < m_list->columnCount(); ++c)
            m_list->setItem(r, c + 1, new QTableWidgetItem(e.cells.at(c)));
        if (e.id == keep)
            m_list->setCurrentCell(r, 0);
    }
    if (m_list->currentRow() < 0 && !rows.empty())
        m_list->setCurrentCell(0, 0);
    if (!m_footerFormat.isEmpty())
        m_footer->setText(m_footerFormat.arg(rows.size()));
}

} // namespace quorvel
