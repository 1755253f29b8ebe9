/*
 * Builds an older schema for upgrade tests. It creates the current schema, then drops each table
 * or column that an upgrade step above the given version adds on this engine, unless a step at or
 * below that version also creates it. Finally it empties tb_conf and writes the version row only
 * when the text is not null. The first pass over schemaUpgradeSteps fills the kept set before the
 * second pass drops anything, so the order of the steps cannot cause something to be dropped that
 * an older step made.
 */
#include "legacyschema.h"

#include "database/database.h"
#include "database/schema/schemacreator.h"
#include "database/schema/schemaversion.h"
#include "database/upgrade/upgradestep.h"

#include <QSet>

namespace quorvel::test {

using namespace Qt::StringLiterals;

namespace {
// Lower-cased so names differing only in case match; a table-only key ends in '.', so it cannot
// clash with a column key.
QString objectKey(const QString &table, const QString &column = {})
{
    return (table + u'.' + column).toLower();
}
} // namespace

void createLegacySchema(Database &db, const QString &versionText)
{
    createSchema(db);
    // A null text counts as version 0, so every step with a threshold above 0 is rolled back.
    const double version = versionText.isNull() ? 0 : versionText.toDouble();

    // Objects that steps at or below the version made stay, even when a later step creates them again.
    QSet<QString> kept;
    for (const UpgradeStep &step : schemaUpgradeSteps()) {
        if (step.thresholdValue() > version || !step.appliesTo(db.engine()))
            continue;
        for (const UpgradeAction &action : step.actions(db.engine())) {
            if (action.kind == UpgradeAction::Kind::CreateTable)
                kept << objectKey(action.table);
            else if (action.kind == UpgradeAction::Kind::AddColumn)
                kept << objectKey(action.table, action.column);
        }
    }
    for (const UpgradeStep &step : schemaUpgradeSteps()) {
        if (step.thresholdValue() <= version || !step.appliesTo(db.engine()))
            continue;
        for (const UpgradeAction &action : step.actions(db.engine())) {
            // The existence checks keep a second step naming the same object from dropping it
            // twice.
            if (action.kind == UpgradeAction::Kind::CreateTable && !kept.contains(objectKey(action.table))
                && db.tableExists(action.table)) {
                db.execute(u"drop table "_s + action.table);
            } else if (action.kind == UpgradeAction::Kind::AddColumn
                       && !kept.contains(objectKey(action.table, action.column))
                       && db.columnExists(action.table, action.column)) {
                db.execute(u"alter table %1 drop column %2"_s.arg(action.table, action.column));
            }
        }
    }
    // Clears the version row that createSchema wrote, along with any other settings.
    db.execute(u"delete from tb_conf"_s);
    if (!versionText.isNull())
        writeSchemaVersion(db, versionText);
}

} // namespace quorvel::test
