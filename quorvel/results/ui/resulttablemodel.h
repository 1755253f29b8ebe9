#pragma once

#include "results/resultgrid.h"

#include <QAbstractTableModel>

namespace quorvel {

/// Shows a result grid in a table view: the shown texts, shaded columns, numbers to the right.
class ResultTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void setGrid(ResultGrid grid);
    const ResultGrid &grid() const { return m_grid; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    ResultGrid m_grid;
};

} // namespace quorvel
