#pragma once

#include "core/office/griddescription.h"

#include <QJsonObject>
#include <QList>

namespace quorvel {

class Database;
class Progress;

/// The result table of the last tally, as the page "推荐结果" shows it and "输出至Excel" writes it.
struct ResultTable
{
    GridDescription grid;
    QList<int> highlightedRows; // body rows shown with a background
};

/// Style 1: one row per person with a band of counts per post; style 2: one row per person and
/// rater category plus a "合计" row. Persons are the event's candidates with votes in the
/// tally, most votes over all posts first (equal counts by name).
ResultTable buildResultTable(const Database &db, int eventId, int style);

/// The header rows as shown: the band rows (a band's caption in every column it spans, a
/// column's caption where no band lies above it) and the caption row.
QList<QStringList> headerRows(const GridDescription &grid);

/// {"header": [[…], …], "rows": [[…], …]}: the header rows, then the body rows as shown.
QJsonObject resultTableJson(const GridDescription &grid);

} // namespace quorvel
