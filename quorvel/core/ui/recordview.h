#pragma once

#include <QAbstractItemView>

class QTableView;

namespace quorvel {

/// Sets up a read-only list of records as the program's lists show them: whole rows selected,
/// no editing in place, no row numbers.
void setUpRecordView(QTableView *view, QAbstractItemView::SelectionMode selection = QAbstractItemView::SingleSelection);

} // namespace quorvel
