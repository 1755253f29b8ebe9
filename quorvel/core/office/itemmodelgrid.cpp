/*
 * Reads an item model into a GridDescription. describe() picks the columns and their captions,
 * then appendRows() walks the rows depth-first. It uses options.rowShown and options.text when
 * they are set, and shownText() otherwise.
 */
#include "itemmodelgrid.h"

#include "cellvalueformat.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QDateTime>
#include <QTime>

namespace ItemModelGrid {

QString shownText(const QVariant &value)
{
    // Only floating-point values go through CellValueFormat. Integers, strings and other types
    // fall to QVariant::toString().
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return CellValueFormat::number(value.toDouble());
    case QMetaType::QDate:
        return value.toDate().toString(u"yyyy-MM-dd");
    case QMetaType::QDateTime:
        return value.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss");
    case QMetaType::QTime:
        return value.toTime().toString(u"HH:mm:ss");
    default:
        return value.toString();
    }
}

namespace {

void appendRows(const QAbstractItemModel &model, const QModelIndex &parent, const QList<int> &columns,
                const Options &options, GridDescription *grid)
{
    const int rowCount = model.rowCount(parent);
    for (int row = 0; row < rowCount; ++row) {
        const QModelIndex first = model.index(row, 0, parent);
        // The row test gets the index of column 0, whichever columns are exported. A row it hides
        // also drops all of that row's children, since the recursion comes after this check.
        if (options.rowShown && !options.rowShown(first))
            continue;
        QStringList texts;
        texts.reserve(columns.size());
        for (int column : columns) {
            const QModelIndex index = model.index(row, column, parent);
            texts.append(options.text ? options.text(index) : shownText(model.data(index, Qt::DisplayRole)));
        }
        grid->rows.append(texts);
        // Children are looked up under the column 0 index and written right after their parent,
        // before the parent's next sibling.
        if (options.includeChildren && model.hasChildren(first))
            appendRows(model, first, columns, options, grid);
    }
}

} // namespace

GridDescription describe(const QAbstractItemModel &model, const Options &options)
{
    GridDescription grid;
    QList<int> columns = options.columns;
    if (columns.isEmpty()) {
        // model.columnCount() counts top-level columns, and the same column list is used for child
        // rows.
        for (int column = 0; column < model.columnCount(); ++column)
            columns.append(column);
    }
    for (qsizetype i = 0; i < columns.size(); ++i) {
        // captions pair with positions in columns, not with model column numbers, so captions[0]
        // names the first exported column whatever its model number.
        const QString caption = i < options.captions.size()
                                    ? options.captions.at(i)
                                    : model.headerData(columns.at(i), Qt::Horizontal, Qt::DisplayRole).toString();
        grid.addColumn(caption);
    }
    appendRows(model, QModelIndex(), columns, options, &grid);
    return grid;
}

} // namespace ItemModelGrid
