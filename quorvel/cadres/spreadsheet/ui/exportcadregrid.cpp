#include "exportcadregrid.h"

#include "core/office/gridexporter.h"
#include "core/office/itemmodelgrid.h"
#include "core/ui/messages.h"
#include "core/ui/savedialogs.h"
#include "cadres/spreadsheet/cadregridexport.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QTableView>

namespace quorvel {

void exportCadreGrid(QTableView &view, QWidget *parent)
{
    if (!view.model())
        return showInfo(parent, CadreGridExport::checkHasRows({}).message);
    ItemModelGrid::Options options;
    const QHeaderView *header = view.horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            options.columns.append(logical);
    }
    options.rowShown = [&view](const QModelIndex &index) { return !view.isRowHidden(index.row()); };
    const GridDescription grid = ItemModelGrid::describe(*view.model(), options);
    if (const Outcome hasRows = CadreGridExport::checkHasRows(grid); !hasRows)
        return showInfo(parent, hasRows.message);

    const QString path = askSavePath(parent, GridExporter::saveFilter(), QStringLiteral("xlsx"));
    if (path.isEmpty())
        return;
    showInfo(parent, CadreGridExport::write(grid, path).message);
}

} // namespace quorvel
