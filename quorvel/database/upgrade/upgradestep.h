#pragma once

#include "database/dbengine.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quorvel {

class Database;

/// One change an upgrade step makes. Tables and columns are taken from the schema definitions,
/// so an upgraded database gets exactly the DDL a new one gets.
struct UpgradeAction
{
    enum class Kind {
        CreateTable, // the table (with its indexes) as that step created it: without `omittedColumns`
        AddColumn,
        Statement, // plain SQL text
        Call,      // code that writes rows the schema needs (the change log's first entry)
    };

    Kind kind = Kind::Statement;
    QString table;
    QString column;
    QStringList omittedColumns; // columns that later steps add to a created table
    QString sql;
    void (*call)(Database &) = nullptr;

    static UpgradeAction createTable(const QString &table, const QStringList &omittedColumns = {});
    static UpgradeAction addColumn(const QString &table, const QString &column);
    static UpgradeAction statement(const QString &sql);
    static UpgradeAction callFunction(void (*function)(Database &));

    /// The statements of this action on one engine (none for a call).
    QStringList statements(DbEngine engine) const;
};

/// Which edition's databases a step changes: the single-user edition runs on SQLite, the
/// network edition on PostgreSQL.
enum class UpgradeEdition {
    Both,
    NetworkOnly,
    SingleUserOnly,
};

/// What a failing statement of a step does.
enum class UpgradeErrorRule {
    Ignored,       // the error is swallowed and the step goes on
    StepAbandoned, // the step ends at the first failing statement; the upgrade goes on
    NotCaught,     // the upgrade ends with the error
};

/// One versioned step: applied when the stored version is below `threshold`.
struct UpgradeStep
{
    QString threshold; // as written, e.g. "2.179"
    UpgradeEdition edition = UpgradeEdition::Both;
    UpgradeErrorRule errors = UpgradeErrorRule::Ignored;
    QList<UpgradeAction> networkActions;
    QList<UpgradeAction> singleUserActions;

    double thresholdValue() const { return threshold.toDouble(); }
    bool appliesTo(DbEngine engine) const;
    const QList<UpgradeAction> &actions(DbEngine engine) const;
};

/// Every upgrade step in the order it is applied.
const QList<UpgradeStep> &schemaUpgradeSteps();

} // namespace quorvel
