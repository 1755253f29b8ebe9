/*
 * Builds a tree widget that mirrors the document's template: one root for the table, output items
 * under it, recognition items under those, and leaves for the points of the side currently shown.
 * Widget events become TreeSelection values: selectionOf counts an item's depth and its index
 * among siblings, and itemFor walks the same path back down. m_quiet mutes nodeSelected while
 * relabel rebuilds the tree or showSelection selects a node from code, so only user-driven changes
 * are reported.
 */
#include "templatetree.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace stenvo {

TemplateTree::TemplateTree(QWidget *parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setItemsExpandable(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    QPalette p = palette();
    p.setColor(QPalette::Base, QColor(210, 230, 190));
    setPalette(p);
    setStyleSheet(QStringLiteral("QTreeView { show-decoration-selected: 1; }"));
    // A null current item is never reported.
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (!m_quiet && current)
            emit nodeSelected(selectionOf(current));
    });
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { emit nodeDoubleClicked(selectionOf(item)); });
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (QTreeWidgetItem *item = itemAt(pos))
            emit menuRequested(selectionOf(item), viewport()->mapToGlobal(pos));
    });
}

void TemplateTree::mousePressEvent(QMouseEvent *event)
{
    // A right click selects the node before its menu opens.
    if (event->button() == Qt::RightButton) {
        if (QTreeWidgetItem *item = itemAt(event->position().toPoint()))
            setCurrentItem(item);
    }
    // The base handler still runs afterwards, so normal selection and expansion keep working;
    // setting the current item first reports it through nodeSelected before the context-menu
    // request that follows.
    QTreeWidget::mousePressEvent(event);
}

void TemplateTree::relabel(const CStenvoDoc &doc)
{
    // Without the flag, clear() and the new items would emit nodeSelected for a tree that is only
    // half built.
    m_quiet = true;
    clear();
    const TemplateContent &content = doc.content();
    if (!content.name.empty()) {
        const Side side = doc.sideShown();
        // This is the only top-level item, which itemFor relies on through topLevelItem(0).
        auto *root = new QTreeWidgetItem(this, {QString::fromStdU16String(content.name)});
        for (const COutPutItem &item : content.outputItems) {
            auto *itemNode = new QTreeWidgetItem(root, {QString::fromStdU16String(item.name)});
            for (const CRecItem &rec : item.recItems) {
                auto *recNode = new QTreeWidgetItem(itemNode, {QStringLiteral("识别项")});
                // Only the shown side's points become leaves, so point indices in selections count
                // within that side.
                for (const RecPoint &point : rec.points(side))
                    new QTreeWidgetItem(recNode, {u'[' + QString::fromStdU16String(point.value) + u']'});
            }
            itemNode->setExpanded(true);
        }
        root->setExpanded(true);
    }
    m_quiet = false;
}

TreeSelection TemplateTree::selectionOf(const QTreeWidgetItem *item) const
{
    if (!item)
        return TreeSelection::none();
    // Depth is the number of ancestors, so a point leaf under recognition item, output item and
    // root has depth 3.
    int depth = 0;
    for (const QTreeWidgetItem *p = item->parent(); p; p = p->parent())
        ++depth;
    auto indexOf = [](const QTreeWidgetItem *node) {
        // indexOfChild takes a non-const pointer, hence the cast; depth 0 never calls this, so
        // parent() is not null here.
        return node->parent()->indexOfChild(const_cast<QTreeWidgetItem *>(node));
    };
    switch (depth) {
    case 0:
        return TreeSelection::table();
    case 1:
        return TreeSelection::outputItemAt(indexOf(item));
    case 2:
        return TreeSelection::recItemAt(indexOf(item->parent()), indexOf(item));
    default:
        // For example, the second point of the first recognition item of the third output item
        // gives pointAt(2, 0, 1).
        return TreeSelection::pointAt(indexOf(item->parent()->parent()), indexOf(item->parent()), indexOf(item));
    }
}

QTreeWidgetItem *TemplateTree::itemFor(const TreeSelection &s) const
{
    QTreeWidgetItem *node = topLevelItem(0);
    if (!node || s.level == NodeLevel::None)
        return nullptr;
    // The comparisons assume that NodeLevel values are ordered by tree depth; each level that
    // applies descends one child.
    if (s.level >= NodeLevel::OutputItem)
        node = node->child(s.outputItem);
    // child() returns null for an index out of range, so a selection that no longer matches the
    // tree ends as null.
    if (node && s.level >= NodeLevel::RecItem)
        node = node->child(s.recItem);
    if (node && s.level >= NodeLevel::Point)
        node = node->child(s.point);
    return node;
}

void TemplateTree::showSelection(const TreeSelection &selection)
{
    m_quiet = true;
    QTreeWidgetItem *item = itemFor(selection);
    // With a null item, this clears the current item.
    setCurrentItem(item);
    if (item)
        scrollToItem(item);
    m_quiet = false;
}

} // namespace stenvo
