/*
 * Exports what a QTableView currently shows. Its visible columns in on-screen order and its
 * unhidden rows are described as a grid and checked for rows, and only then is a save path asked
 * for and the grid written, with each result shown as a message.
 */
#include "exportcadregrid.h"

#include "core/office/gridexport.h"
#include "core/office/gridexporter.h"
#include "core/office/itemmodelgrid.h"
#include "core/ui/messages.h"
#include "core/ui/savedialogs.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QTableView>

namespace quorvel {

void exportCadreGrid(QTableView &view, QWidget *parent)
{
    // Without a model, the message of the empty-grid refusal is shown and nothing else happens.
    if (!view.model())
        return showInfo(parent, GridExport::checkHasRows({}).message);
    ItemModelGrid::Options options;
    const QHeaderView *header = view.horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        // Visual positions are mapped to logical indexes so that a column the user dragged appears
        // where it is shown.
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            options.columns.append(logical);
    }
    options.rowShown = [&view](const QModelIndex &index) { return !view.isRowHidden(index.row()); };
    const GridDescription grid = ItemModelGrid::describe(*view.model(), options);
    if (const Outcome hasRows = GridExport::checkHasRows(grid); !hasRows)
        return showInfo(parent, hasRows.message);

    const QString path = askSavePath(parent, GridExporter::saveFilter(), QStringLiteral("xlsx"));
    // An empty path returns without writing or showing anything.
    if (path.isEmpty())
        return;
    showInfo(parent, GridExport::write(grid, path).message);
}

} // namespace quorvel
