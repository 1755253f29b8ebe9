#pragma once

#include "tabledef.h"

namespace quorvel {

/// Number of indicator column groups (I{i}_0 … I{i}_4 and f{i}) of the result table tb_CPS;
/// a form can hold no more indicators than this.
inline constexpr int kCpsIndicatorGroups = 100;

/// Every table of the current schema version in creation order. Columns that later versions
/// added stand at the end of their table, in the order the upgrade adds them, so that a new
/// database and an upgraded one list their columns alike.
const QList<TableDef> &schemaTables();

/// The table of that name (case-insensitive), or null when the schema has none.
const TableDef *findSchemaTable(const QString &name);

/// The table of that name; the name must be one of the schema's (checked in debug builds).
const TableDef &schemaTable(const QString &name);

/// The most characters a text column holds (its width), for limiting the edits that fill it;
/// 0 when the column has no limit (long text), is no text column, or is unknown.
int maxLengthOf(const QString &table, const QString &column);

} // namespace quorvel
