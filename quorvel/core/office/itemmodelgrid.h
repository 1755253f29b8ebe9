#pragma once

#include "griddescription.h"

#include <QList>
#include <QModelIndex>
#include <QStringList>

#include <functional>

class QAbstractItemModel;

// Builds a GridDescription from the item model behind a view, so a window can
// export what its QTableView/QTreeView shows. The window passes the columns
// as the header shows them:
//
//     ItemModelGrid::Options options;
//     for (int visual = 0; visual < header->count(); ++visual) {
//         const int logical = header->logicalIndex(visual);
//         if (!header->isSectionHidden(logical))
//             options.columns.append(logical);
//     }
//     options.rowShown = [view](const QModelIndex &i) { return !view->isRowHidden(i.row(), i.parent()); };
//     GridExporter exporter;
//     if (!exporter.write(ItemModelGrid::describe(*view->model(), options), path)) ...
//
// Rows come in model order (so a sorting proxy's order is kept); children of
// tree rows follow their parent when includeChildren is set.
namespace ItemModelGrid {

struct Options
{
    // Model columns in shown order; empty means all columns in model order.
    QList<int> columns;
    // Captions for those columns; missing ones come from the model's horizontal header.
    QStringList captions;
    // Shown text of a cell; empty uses shownText().
    std::function<QString(const QModelIndex &)> text;
    // Whether a row is shown; empty shows all rows.
    std::function<bool(const QModelIndex &)> rowShown;
    bool includeChildren = true;
};

GridDescription describe(const QAbstractItemModel &model, const Options &options = {});

// The text a default item view shows for a display value: whole numbers
// without ".0", other numbers with up to 15 significant digits, dates as
// "yyyy-mm-dd", times as "hh:mm:ss", everything else as QVariant::toString().
QString shownText(const QVariant &value);

} // namespace ItemModelGrid
