#pragma once

#include "changekind.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

class Database;

/// What a write path tells the log about one change; who, where, when and the name of the
/// event or questionnaire are added by ChangeLog::record.
struct ChangeLogEntry
{
    QString kind; // a code of changekind
    std::optional<int> cpid;
    std::optional<int> wjid;
    QString description;
    QString before; // null unless one value changed
    QString after;
    QString subject; // empty: looked up from the event or questionnaire
};

/// A ballot as the log shows it: the rater category and the marks, never who filled it.
struct LoggedBallot
{
    int category = 0;
    QString marks;
};

/// The tamper-evident change log. Every function writes inside the caller's open transaction,
/// the one that makes the change, so the entry and the change are kept or lost together.
namespace ChangeLog {

/// Takes the log's append lock now, to the end of the open transaction. A transaction that reads
/// a snapshot and logs at its end calls this before its first read, so that nothing is logged
/// by others between what it read and its own entry.
void holdForAppend(Database &db);

/// Appends one entry. Throws DbError (the caller's transaction then rolls back).
void record(Database &db, ChangeLogEntry entry);

/// A ballot typed (no `before`), changed, or deleted (no `after`) on sheet `cpbyid`.
void ballotSaved(Database &db, int cpid, int cpbyid, int ord, const std::optional<LoggedBallot> &before,
                 const std::optional<LoggedBallot> &after);

/// Several ballots of a sheet changed by one command: `count` ballots, with what the command
/// worked on (a file name, a range of numbers) in `detail`.
void ballotsChanged(Database &db, const QString &kind, int cpid, int cpbyid, int count, const QString &detail = {});

/// An evaluatee list saved with changes: names added, removed, and renamed ("old→new").
void evaluateesChanged(Database &db, int cpid, const QStringList &added, const QStringList &removed,
                       const QStringList &renamed);

/// The statistics run of an event, counting `ballots` into `rows` result rows.
void statisticsRun(Database &db, int cpid, int ballots, int rows);

/// The text a ballot has in the before and after columns: "类别1 ABCD".
QString ballotText(const LoggedBallot &ballot);

/// A change of an event's recommendation data (kind of changekind: votes, ballots, posts,
/// tidy, tally) described in `description`, with before/after where one ballot changed.
void recommendationChanged(Database &db, const QString &kind, int cpid, const QString &description,
                           const QString &before = {}, const QString &after = {});

/// A change of a questionnaire's answers.
void answersChanged(Database &db, const QString &kind, int wjid, const QString &description);

/// A change of the whole database (restore, inspection import).
void databaseChanged(Database &db, const QString &kind, const QString &description);

/// Logs, in its own transaction, that `db` was restored from the backup file; called on the
/// restored database before it replaces the live one.
void logRestore(Database &db, const QString &backupPath);

} // namespace ChangeLog

} // namespace quorvel
