/*
 * Shows an event's ballot sheets in a read-only table with one selectable row per sheet. Each row
 * holds the sheet's name, its evaluatees joined by "、" and its RevP count.
 */
#include "ballotsheettable.h"

#include <QHeaderView>

namespace quorvel {

using namespace Qt::StringLiterals;

BallotSheetTable::BallotSheetTable(const std::vector<BallotSheet> &sheets, QWidget *parent)
    : QTableWidget(int(sheets.size()), 3, parent)
{
    setHorizontalHeaderLabels({u"测评表"_s, u"包含干部"_s, u"已统计(页)"_s});
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    for (int row = 0; row < int(sheets.size()); ++row) {
        const BallotSheet &s = sheets[size_t(row)];
        setItem(row, 0, new QTableWidgetItem(s.name));
        setItem(row, 1, new QTableWidgetItem(s.names.join(u"、"_s)));
        setItem(row, 2, new QTableWidgetItem(QString::number(s.RevP)));
    }
    resizeColumnsToContents();
}

} // namespace quorvel
