#pragma once

#include <QString>
#include <QStringList>

namespace quorvel {

class Database;

/// What one run of the schema upgrade did.
struct SchemaUpgradeReport
{
    double versionBefore = 0;
    double versionAfter = 0;
    QStringList stepsRun;         // thresholds of the steps whose statements were run
    QStringList stepsSkipped;     // thresholds of must-succeed steps found already in place
    QStringList failedStatements; // "statement: message" of each error that was ignored or ended a step
    QStringList indexesAdded;     // names of the indexes that a database made before them got
    int codesAdded = 0;           // rows of the shipped code lists added to tb_DMJ
};

/// Brings the database to the current schema version. Reads the version row (a missing row or
/// a text that is no number counts as 0), applies every step of its engine whose threshold is
/// above that version, in order, with the step's error rule, and then writes the version row.
/// Nothing of that happens when the database is already current.
///
/// Then, whatever the version, a database whose index revision is below the program's gets
/// the indexes of the schema definitions that it lacks (on the tables it has), in one
/// transaction, and the revision row; likewise the shipped code lists' rows of later revisions.
///
/// The whole run is one transaction; each statement whose failure is tolerated runs under a
/// savepoint. A step whose errors must not be swallowed (2.149 and 2.159) is skipped when
/// the column or table it creates is already there; any other failure of such a step throws
/// DbError, and then nothing of the run is kept and the version row is unchanged.
SchemaUpgradeReport runSchemaUpgrade(Database &db);

} // namespace quorvel
