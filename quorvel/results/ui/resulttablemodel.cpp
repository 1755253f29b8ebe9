/*
 * Presents a ResultGrid to a view as a flat table. Every role is answered from the grid's cell
 * text, shaded columns get a pale background, and numeric cells from column 2 onward are
 * right-aligned.
 */
#include "resulttablemodel.h"

#include "core/office/gridexporter.h"

#include <QBrush>
#include <QColor>

namespace quorvel {

void ResultTableModel::setGrid(ResultGrid grid)
{
    // A full reset makes attached views drop their old rows, columns and header sections.
    beginResetModel();
    m_grid = std::move(grid);
    endResetModel();
}

int ResultTableModel::rowCount(const QModelIndex &parent) const
{
    // Child indexes have no rows, which keeps the model flat.
    return parent.isValid() ? 0 : m_grid.rowCount();
}

int ResultTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_grid.columnCount();
}

QVariant ResultTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const QString text = m_grid.cell(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        return text;
    case Qt::BackgroundRole:
        if (m_grid.shaded.value(index.column()))
            return QBrush(QColor(0xE8, 0xF0, 0xFA));
        return {};
    case Qt::TextAlignmentRole: {
        double number = 0;
        // Columns 0 and 1 stay left-aligned even when they hold numbers.
        if (index.column() >= 2 && GridExporter::readsAsNumber(text, &number))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant ResultTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Sections past the grid's columns, and other roles, fall back to the base header.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_grid.columnCount())
        return m_grid.grid.columns.at(section).caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace quorvel
