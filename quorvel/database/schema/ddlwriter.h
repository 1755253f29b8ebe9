#pragma once

#include "database/dbengine.h"
#include "tabledef.h"

namespace quorvel {

/// Turns table definitions into the DDL of one engine. Identifiers are written unquoted, so
/// PostgreSQL folds them to lower case and every spelling of a column names the same column,
/// as SQLite does by itself.
class DdlWriter
{
public:
    explicit DdlWriter(DbEngine engine);

    /// The engine's type for the column ("varchar(50)", "double precision", …).
    QString columnType(const ColumnDef &column) const;
    /// "name type [constraints]" as it stands in CREATE TABLE or ADD COLUMN.
    QString columnDefinition(const ColumnDef &column) const;
    /// The CREATE TABLE statement.
    QString createTable(const TableDef &table) const;
    /// One CREATE INDEX statement per index of the table.
    QStringList createIndexes(const TableDef &table) const;
    /// The index, unless one of that name is there already (for databases made before it).
    QString createIndexIfMissing(const QString &tableName, const IndexDef &index) const;
    /// CREATE TABLE followed by its indexes.
    QStringList createTableWithIndexes(const TableDef &table) const;
    /// "alter table … add column …".
    QString addColumn(const QString &tableName, const ColumnDef &column) const;

private:
    DbEngine m_engine;
};

} // namespace quorvel
