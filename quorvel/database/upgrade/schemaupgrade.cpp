/*
 * Drives the schema upgrade. A single read of tb_conf decides whether any work is needed;
 * otherwise the versioned steps above the stored version run in one transaction, the missing
 * indexes are created under their own revision row, and the shipped code lists are filled when
 * tb_DMJ exists. runStep applies each step's error rule statement by statement, and every outcome
 * is collected in one SchemaUpgradeReport.
 */
#include "schemaupgrade.h"

#include "database/database.h"
#include "database/schema/codelistdata.h"
#include "database/schema/ddlwriter.h"
#include "database/schema/schemacatalog.h"
#include "database/schema/schemaversion.h"
#include "guardedstatement.h"
#include "upgradestep.h"

#include <QSqlQuery>

#include <optional>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// True when every table and column that the step creates exists already.
bool alreadyInPlace(const Database &db, const UpgradeStep &step)
{
    // A step made only of statements or calls returns false, so it is never skipped as already in
    // place.
    bool createsSomething = false;
    for (const UpgradeAction &action : step.actions(db.engine())) {
        switch (action.kind) {
        case UpgradeAction::Kind::CreateTable:
            createsSomething = true;
            if (!db.tableExists(action.table))
                return false;
            break;
        case UpgradeAction::Kind::AddColumn:
            createsSomething = true;
            if (!db.columnExists(action.table, action.column))
                return false;
            break;
        case UpgradeAction::Kind::Statement:
        case UpgradeAction::Kind::Call:
            break;
        }
    }
    return createsSomething;
}

void runStep(Database &db, const UpgradeStep &step, SchemaUpgradeReport &report)
{
    // Only must-succeed steps are checked; tolerant steps always run and record their failures.
    if (step.errors == UpgradeErrorRule::NotCaught && alreadyInPlace(db, step)) {
        report.stepsSkipped << step.threshold;
        return;
    }
    report.stepsRun << step.threshold;
    for (const UpgradeAction &action : step.actions(db.engine())) {
        // A call runs without a savepoint whatever the step's rule, so anything it throws leaves
        // the upgrade.
        if (action.kind == UpgradeAction::Kind::Call) {
            action.call(db);
            continue;
        }
        for (const QString &sql : action.statements(db.engine())) {
            if (step.errors == UpgradeErrorRule::NotCaught) {
                // A failure here throws out of runSchemaUpgrade before tx.commit() and before the
                // version row is written.
                db.execute(sql);
                continue;
            }
            QString error;
            if (executeGuarded(db, sql, &error))
                continue;
            report.failedStatements << sql + u": "_s + error;
            // Under Ignored the loop goes on to the next statement; StepAbandoned returns, leaving
            // the step's later actions, calls included, unrun.
            if (step.errors == UpgradeErrorRule::StepAbandoned)
                return;
        }
    }
}

QStringList addMissingIndexes(Database &db)
{
    const QString item = schemaversion::indexRevisionItem();
    // The scan happens only when the stored revision is below the program's, so each revision
    // raise costs one pass.
    if (readSchemaRevision(db, item) >= schemaversion::kIndexRevision)
        return {};
    const DdlWriter ddl(db.engine());
    QStringList added;
    Transaction tx(db);
    for (const TableDef &table : schemaTables()) {
        if (!db.tableExists(table.name))
            continue;
        for (const IndexDef &index : table.indexes) {
            if (db.indexExists(index.name))
                continue;
            // Only indexes reported missing are created, and only on tables the database has.
            db.execute(ddl.createIndexIfMissing(table.name, index));
            added << index.name;
        }
    }
    // The revision is written even when nothing was added, so the next start skips the scan.
    writeSchemaRevision(db, item, schemaversion::kIndexRevision);
    tx.commit();
    return added;
}

// The stored version when it and the revisions of the indexes and code lists are all current,
// read in one statement: a start on a current database does no schema work.
std::optional<double> versionIfCurrent(const Database &db)
{
    double version = 0;
    int indexRevision = 0;
    int codeListRevision = 0;
    QSqlQuery q = db.query(u"select ItemID, ItemV from tb_conf where GID=?"_s, {schemaversion::group()});
    while (q.next()) {
        const QString item = q.value(0).toString();
        const QString value = q.value(1).toString().trimmed();
        if (item == schemaversion::item())
            version = value.toDouble();
        else if (item == schemaversion::indexRevisionItem())
            indexRevision = value.toInt();
        else if (item == schemaversion::codeListRevisionItem())
            codeListRevision = value.toInt();
    }
    // All three must be current. With a current version but an older index revision the full path
    // runs, where the versioned steps are passed over because versionBefore is not below current.
    if (version >= schemaversion::current() && indexRevision >= schemaversion::kIndexRevision
        && codeListRevision >= kCodeListRevision)
        return version;
    return std::nullopt;
}

} // namespace

SchemaUpgradeReport runSchemaUpgrade(Database &db)
{
    SchemaUpgradeReport report;
    if (const std::optional<double> version = versionIfCurrent(db)) {
        report.versionBefore = report.versionAfter = *version;
        return report;
    }
    report.versionBefore = readSchemaVersion(db);
    report.versionAfter = report.versionBefore;
    // The comparison is strict: a stored 2.199 runs the steps from 2.209 on, and the 2.199 step
    // itself is skipped.
    if (report.versionBefore < schemaversion::current()) {
        Transaction tx(db);
        for (const UpgradeStep &step : schemaUpgradeSteps()) {
            if (report.versionBefore < step.thresholdValue() && step.appliesTo(db.engine()))
                runStep(db, step, report);
        }
        // The version row is written last in the same transaction, so a must-succeed failure
        // leaves it unchanged.
        writeSchemaVersion(db, schemaversion::currentText());
        tx.commit();
        report.versionAfter = schemaversion::current();
    }
    // Index and code list passes run even when the versioned steps did nothing.
    report.indexesAdded = addMissingIndexes(db);
    // tb_DMJ comes from step 2.239, which may be abandoned, so the table can be missing.
    if (db.tableExists(u"tb_DMJ"_s))
        report.codesAdded = fillShippedCodeLists(db);
    return report;
}

} // namespace quorvel
