/*
 * Holds the whole schema as one list built on first use and finds tables in it by name.
 */
#include "schemacatalog.h"

#include "schematables_p.h"

namespace quorvel {

const QList<TableDef> &schemaTables()
{
    // The concatenation order is the creation order createSchema follows.
    static const QList<TableDef> tables = [] {
        QList<TableDef> all = schemaparts::configurationAndCadreTables();
        all << schemaparts::formAndEvaluationTables();
        all << schemaparts::recommendationQuestionnaireAndInspectionTables();
        all << schemaparts::changeLogTables();
        return all;
    }();
    return tables;
}

// A linear, case-insensitive scan where the first match wins, so of two names differing only in
// case the second is never returned.
const TableDef *findSchemaTable(const QString &name)
{
    for (const TableDef &table : schemaTables()) {
        if (table.name.compare(name, Qt::CaseInsensitive) == 0)
            return &table;
    }
    return nullptr;
}

int maxLengthOf(const QString &table, const QString &column)
{
    const TableDef *def = findSchemaTable(table);
    const ColumnDef *col = def ? def->column(column) : nullptr;
    return col && col->type == ColumnType::Text ? col->width : 0;
}

const TableDef &schemaTable(const QString &name)
{
    const TableDef *table = findSchemaTable(name);
    // Debug builds stop at the assert; qFatal ends release builds too, so no caller gets a
    // reference through a null pointer.
    Q_ASSERT_X(table, "schemaTable", "unknown table");
    if (!table)
        qFatal("Unknown table %s", qPrintable(name));
    return *table;
}

} // namespace quorvel
