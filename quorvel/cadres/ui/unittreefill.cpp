/*
 * Builds a QTreeWidget from a flat unit list in two passes and finds items again by the unit id
 * stored in Qt::UserRole.
 */
#include "unittreefill.h"

#include <QHash>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace quorvel {

void fillUnitTree(QTreeWidget *tree, const QList<UnitRow> &units, bool checkable)
{
    tree->clear();
    QHash<int, QTreeWidgetItem *> items;
    // The first pass creates every item, so the second pass can attach a child even when its
    // parent comes later in the list.
    for (const UnitRow &u : units) {
        auto *item = new QTreeWidgetItem(QStringList{u.name});
        item->setData(0, Qt::UserRole, u.id);
        if (checkable)
            item->setCheckState(0, Qt::Unchecked);
        items.insert(u.id, item);
    }
    for (const UnitRow &u : units) {
        QTreeWidgetItem *item = items.value(u.id);
        // A unit that names itself as parent, or whose parent id is not in the list, goes to the
        // top level.
        QTreeWidgetItem *parent = u.parentId != u.id ? items.value(u.parentId) : nullptr;
        // Guard against a parent chain that loops back to this unit.
        for (QTreeWidgetItem *p = parent; p; p = p->parent()) {
            if (p == item) {
                parent = nullptr;
                break;
            }
        }
        if (parent)
            parent->addChild(item);
        else
            tree->addTopLevelItem(item);
    }
    tree->expandAll();
}

QTreeWidgetItem *findUnitItem(QTreeWidget *tree, int unitId)
{
    // Walks the items in tree order, parents before their children, and returns the first item
    // with that id.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (unitIdOf(*it) == unitId)
            return *it;
    }
    return nullptr;
}

int unitIdOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

} // namespace quorvel
