#pragma once

#include "results/resultgrid.h"

#include <QTableView>

namespace quorvel {

class BandedHeaderView;
class ResultTableModel;

/// The banded result grid of a page: read-only, with the bands drawn above the captions.
class ResultGridView : public QTableView
{
    Q_OBJECT

public:
    explicit ResultGridView(QWidget *parent = nullptr);

    void setGrid(ResultGrid grid);
    const ResultGrid &grid() const;

private:
    ResultTableModel *m_model;
    BandedHeaderView *m_header;
};

/// "导出Excel": asks for a file name and writes the grid as shown; messages as the pages show them.
void exportGridAsked(QWidget *parent, const GridDescription &grid, const QString &proposedName);

} // namespace quorvel
