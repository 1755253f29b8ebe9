/*
 * Applies the shared read-only list look to a table view: rows are selected whole in the given
 * mode, cells cannot be edited in place, and the row-number header is hidden.
 */
#include "recordview.h"

#include <QHeaderView>
#include <QTableView>

namespace quorvel {

void setUpRecordView(QTableView *view, QAbstractItemView::SelectionMode selection)
{
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(selection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
}

} // namespace quorvel
