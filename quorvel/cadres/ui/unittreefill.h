#pragma once

#include "cadres/unitstore.h"

#include <QList>

class QTreeWidget;
class QTreeWidgetItem;

namespace quorvel {

/// Fills a tree with units (names, parent by `parentID`; a unit whose parent is missing goes
/// to the top). Each item holds the unit id in Qt::UserRole. With `checkable`, every unit gets
/// an unchecked check mark.
void fillUnitTree(QTreeWidget *tree, const QList<UnitRow> &units, bool checkable = false);
/// The item of a unit id, or null.
QTreeWidgetItem *findUnitItem(QTreeWidget *tree, int unitId);
/// The unit id of an item (0 for none).
int unitIdOf(const QTreeWidgetItem *item);

} // namespace quorvel
