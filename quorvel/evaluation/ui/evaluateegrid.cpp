/*
 * A table that shows an evaluatee list row by row and turns the user's edits of names and sheet
 * numbers into signals carrying the row. showList sets m_filling while it rewrites every cell, so
 * the itemChanged handler ignores changes the program makes. Only the name and sheet columns are
 * created editable, and setEditable decides whether the user can open an editor at all.
 */
#include "evaluateegrid.h"

#include <QHeaderView>

namespace quorvel {

namespace {

// Items are editable by default, so the flag is cleared only for read-only columns. The table
// takes the item over through setItem.
QTableWidgetItem *cell(const QString &text, bool editable)
{
    auto *item = new QTableWidgetItem(text);
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

EvaluateeGrid::EvaluateeGrid(QWidget *parent)
    : QTableWidget(0, ColumnCount, parent)
{
    setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("测评对象"), QStringLiteral("分页"),
                               QStringLiteral("cid"), QStringLiteral("id")});
    setColumnHidden(ColumnCid, true);
    setColumnHidden(ColumnId, true);
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    horizontalHeader()->setSectionResizeMode(ColumnName, QHeaderView::Stretch);
    setColumnWidth(ColumnNumber, 50);
    setColumnWidth(ColumnPage, 60);
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (m_filling)
            return;
        // Sheet text is trimmed before conversion: "3 " gives 3, and text that is not a number
        // gives 0.
        if (item->column() == ColumnName)
            Q_EMIT nameEdited(item->row(), item->text());
        else if (item->column() == ColumnPage)
            Q_EMIT pageEdited(item->row(), item->text().trimmed().toInt());
    });
}

void EvaluateeGrid::showList(const std::vector<Evaluatee> &list)
{
    m_filling = true;
    const int current = currentRow();
    setRowCount(int(list.size()));
    for (int row = 0; row < int(list.size()); ++row) {
        const Evaluatee &e = list[size_t(row)];
        setItem(row, ColumnNumber, cell(QString::number(row + 1), false));
        setItem(row, ColumnName, cell(e.name, true));
        setItem(row, ColumnPage, cell(QString::number(e.pageNo), true));
        setItem(row, ColumnCid, cell(QString::number(e.cid), false));
        setItem(row, ColumnId, cell(QString::number(e.id), false));
    }
    // Keeps the current row inside the table after it shrinks: with row 5 current and a new list
    // of 3 rows, row 2 becomes current.
    if (current >= rowCount())
        setCurrentCell(rowCount() - 1, ColumnName);
    m_filling = false;
}

void EvaluateeGrid::setEditable(bool editable)
{
    // Editing opens only on a double-click or the edit key.
    setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             : QAbstractItemView::NoEditTriggers);
}

} // namespace quorvel
