/*
 * Shows a ResultGrid read-only in a table with a banded header and sizes each column to fit.
 * exportGridAsked saves any grid description as a spreadsheet after asking for a path. setGrid
 * hands the layout to the header and the grid to the model, then measures the model's copy.
 */
#include "resultgridview.h"

#include "bandedheaderview.h"
#include "core/office/gridexporter.h"
#include "core/ui/messages.h"
#include "core/ui/savedialogs.h"
#include "resulttablemodel.h"
#include "core/office/gridexport.h"

#include <algorithm>

namespace quorvel {

ResultGridView::ResultGridView(QWidget *parent)
    : QTableView(parent)
    , m_model(new ResultTableModel(this))
    , m_header(new BandedHeaderView(this))
{
    setModel(m_model);
    setHorizontalHeader(m_header);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

void ResultGridView::setGrid(ResultGrid grid)
{
    // The header takes the layout before the grid is moved into the model, after which the grid is
    // read back through m_model->grid().
    m_header->setLayout(grid.grid);
    m_model->setGrid(std::move(grid));
    const int character = fontMetrics().horizontalAdvance(QStringLiteral("0"));
    const GridDescription &description = m_model->grid().grid;
    for (int column = 0; column < description.columns.size(); ++column) {
        const GridDescription::Column &c = description.columns.at(column);
        // As wide as the caption and the widest cell (a five-digit count must not be cut).
        int contentWidth = fontMetrics().horizontalAdvance(c.caption);
        for (const QStringList &row : description.rows)
            contentWidth = std::max(contentWidth, fontMetrics().horizontalAdvance(row.value(column)));
        // The width counts '0' characters. A width of 8 with a 7 px digit gives 56 px; a 70 px
        // cell beats that, and adding 12 gives 82 px.
        setColumnWidth(column, std::max(int(c.width * character), contentWidth) + 12);
    }
}

const ResultGrid &ResultGridView::grid() const
{
    return m_model->grid();
}

void exportGridAsked(QWidget *parent, const GridDescription &grid, const QString &proposedName)
{
    // A grid without rows shows the check's message and asks for no path.
    if (const Outcome hasRows = GridExport::checkHasRows(grid); !hasRows)
        return showInfo(parent, hasRows.message);
    const QString path = askSavePath(parent, GridExporter::saveFilter(), QStringLiteral("xlsx"), proposedName);
    if (path.isEmpty())
        return;
    // Both success and failure show the message from the write.
    showInfo(parent, GridExport::write(grid, path).message);
}

} // namespace quorvel
