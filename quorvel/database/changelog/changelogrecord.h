#pragma once

#include <QString>

#include <optional>

namespace quorvel {

class Database;

/// One entry of the change log (`tb_changelog`) as it is stored and hashed.
struct ChangeLogRecord
{
    qint64 seq = 0;          // entry number, 1, 2, 3 … without gaps
    QString time;            // UTC, ISO 8601 with milliseconds ("2026-03-01T08:15:00.000Z")
    QString user;            // who made the change
    QString computer;        // where
    std::optional<int> cpid; // the event (evaluation or recommendation) changed
    std::optional<int> wjid; // the questionnaire changed
    QString subject;         // the name of what was changed, kept when it is deleted later
    QString kind;            // one of the codes in changelog/changekind.h
    QString description;
    QString before; // null when no single value changed
    QString after;
    QString prevHash; // hash of the entry before; empty for the first
    QString hash;     // hex SHA-256 of this entry's content and prevHash
};

/// The hash an entry must carry: SHA-256 over every field above but `hash`, each written as its
/// UTF-8 length and bytes so that no two different entries give the same input. Lower-case hex.
QString changeLogHash(const ChangeLogRecord &record);

/// Holds the log's append lock to the end of the open transaction: another connection's append
/// waits until this one commits or rolls back, so the chain never forks. On the server this is
/// a table lock that takes no snapshot, so a repeatable-read transaction may take it before its
/// first read.
void lockChangeLog(Database &db);

/// Appends the entry after the last one inside the caller's open transaction: takes the lock,
/// numbers it, stamps the time when it has none, links it to the last entry and hashes it.
/// Returns the entry as stored. Throws DbError.
ChangeLogRecord appendChangeLog(Database &db, ChangeLogRecord record);

/// Who changes the data in this process: the administrator logged in, or for a program that
/// has no login the operating-system user and the program's name. The computer is the
/// machine's host name.
QString changeLogUser();
void setChangeLogUser(const QString &user);
QString operatingSystemUser();
QString changeLogComputer();

/// The kind code of the entry that begins a database's chain.
QString changeLogStartKind();

/// Writes the entry saying that logging began (the upgrade that adds the log does so) inside
/// the caller's transaction.
void startChangeLog(Database &db);

} // namespace quorvel
