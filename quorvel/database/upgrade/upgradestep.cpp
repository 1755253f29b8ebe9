/*
 * Builds UpgradeAction values, turns each action into SQL for one engine through DdlWriter and the
 * schema catalog, and gives UpgradeStep its edition filter and per-engine action lists.
 * runSchemaUpgrade asks a step whether it applies, takes its list for the engine, then asks each
 * action for its statements.
 */
#include "upgradestep.h"

#include "database/schema/ddlwriter.h"
#include "database/schema/schemacatalog.h"

namespace quorvel {

UpgradeAction UpgradeAction::createTable(const QString &table, const QStringList &omittedColumns)
{
    UpgradeAction action;
    action.kind = Kind::CreateTable;
    action.table = table;
    action.omittedColumns = omittedColumns;
    return action;
}

UpgradeAction UpgradeAction::addColumn(const QString &table, const QString &column)
{
    UpgradeAction action;
    action.kind = Kind::AddColumn;
    action.table = table;
    action.column = column;
    return action;
}

UpgradeAction UpgradeAction::statement(const QString &sql)
{
    UpgradeAction action;
    action.kind = Kind::Statement;
    action.sql = sql;
    return action;
}

UpgradeAction UpgradeAction::callFunction(void (*function)(Database &))
{
    UpgradeAction action;
    action.kind = Kind::Call;
    action.call = function;
    return action;
}

QStringList UpgradeAction::statements(DbEngine engine) const
{
    const DdlWriter ddl(engine);
    switch (kind) {
    case Kind::CreateTable:
        // Can yield several statements, the table and its indexes, minus the omitted columns;
        // tb_wjdcP is created without dw, which step 2.209 adds.
        return ddl.createTableWithIndexes(schemaTable(table).without(omittedColumns));
    case Kind::AddColumn: {
        const ColumnDef *def = schemaTable(table).column(column);
        Q_ASSERT(def);
        return {ddl.addColumn(table, *def)};
    }
    case Kind::Statement:
        return {sql};
    case Kind::Call:
        // A call yields no SQL; runStep invokes the function itself.
        return {};
    }
    return {};
}

bool UpgradeStep::appliesTo(DbEngine engine) const
{
    switch (edition) {
    case UpgradeEdition::Both:
        return true;
    case UpgradeEdition::NetworkOnly:
        // Only PostgreSQL counts as the network edition here.
        return engine == DbEngine::Postgres;
    case UpgradeEdition::SingleUserOnly:
        return engine == DbEngine::Sqlite;
    }
    return false;
}

const QList<UpgradeAction> &UpgradeStep::actions(DbEngine engine) const
{
    // Every engine other than PostgreSQL gets the single-user list.
    return engine == DbEngine::Postgres ? networkActions : singleUserActions;
}

} // namespace quorvel
