/*
 * Turns the program's change commands into change-log entries. Each helper builds a ChangeLogEntry
 * with a kind code and a description. record then adds user, computer and subject and hands the
 * record to appendChangeLog. record takes the log lock first and writes in the transaction that is
 * already open; logRestore opens and commits that transaction itself.
 */
#include "changelog.h"

#include "database/changelog/changelogrecord.h"
#include "database/database.h"

#include <QFileInfo>

namespace quorvel::ChangeLog {

using namespace Qt::StringLiterals;

namespace {

// The subject is the evaluation event's name when cpid is set, otherwise the questionnaire's
// title, otherwise a fixed word for the whole database. When both ids are set, cpid wins.
QString subjectOf(const Database &db, const ChangeLogEntry &entry)
{
    if (entry.cpid)
        return db.scalar(u"select cpmc from tb_cp where id=?"_s, {*entry.cpid}).toString();
    if (entry.wjid)
        return db.scalar(u"select title from tb_wjdc where id=?"_s, {*entry.wjid}).toString();
    return u"数据库"_s;
}

QString sheetName(const Database &db, int cpbyid)
{
    const QString name = db.scalar(u"select name from tb_cpby where cpbyid=?"_s, {cpbyid}).toString();
    // A sheet without a name, or with an unknown id, is shown with its number instead, such as
    // 测评页3.
    return name.isEmpty() ? u"测评页%1"_s.arg(cpbyid) : name;
}

QString listed(const QString &caption, const QStringList &names)
{
    // Example: caption 增加 with names A and B gives "增加2人：A、B". An empty list gives a null string,
    // which evaluateesChanged drops.
    return names.isEmpty() ? QString() : u"%1%2人：%3"_s.arg(caption).arg(names.size()).arg(names.join(u'、'));
}

} // namespace

void holdForAppend(Database &db)
{
    lockChangeLog(db);
}

void record(Database &db, ChangeLogEntry entry)
{
    // The lock comes before any read: a SQLite reader cannot take the write lock later while
    // another connection waits to commit.
    lockChangeLog(db);
    ChangeLogRecord record;
    record.user = changeLogUser();
    record.computer = changeLogComputer();
    record.cpid = entry.cpid;
    record.wjid = entry.wjid;
    // An explicit subject is used as it is; otherwise it is looked up, and this read is why the
    // lock is taken first.
    record.subject = entry.subject.isEmpty() ? subjectOf(db, entry) : entry.subject;
    record.kind = entry.kind;
    record.description = entry.description;
    record.before = entry.before;
    record.after = entry.after;
    appendChangeLog(db, record);
}

QString ballotText(const LoggedBallot &ballot)
{
    return u"类别%1 %2"_s.arg(ballot.category).arg(ballot.marks);
}

void ballotSaved(Database &db, int cpid, int cpbyid, int ord, const std::optional<LoggedBallot> &before,
                 const std::optional<LoggedBallot> &after)
{
    // With neither a before nor an after state there is no change, and nothing is logged.
    if (!before && !after)
        return;
    ChangeLogEntry entry;
    // No before means the ballot was added, no after means it was deleted, and both mean it was
    // changed.
    entry.kind = !before  ? QString::fromUtf16(changekind::BallotAdded)
                 : !after ? QString::fromUtf16(changekind::BallotDeleted)
                          : QString::fromUtf16(changekind::BallotChanged);
    entry.cpid = cpid;
    entry.description = u"%1 第%2张"_s.arg(sheetName(db, cpbyid)).arg(ord);
    if (before)
        entry.before = ballotText(*before);
    if (after)
        entry.after = ballotText(*after);
    record(db, entry);
}

void ballotsChanged(Database &db, const QString &kind, int cpid, int cpbyid, int count, const QString &detail)
{
    ChangeLogEntry entry;
    entry.kind = kind;
    entry.cpid = cpid;
    entry.description = u"%1 %2张"_s.arg(sheetName(db, cpbyid)).arg(count);
    if (!detail.isEmpty())
        entry.description += u"（%1）"_s.arg(detail);
    record(db, entry);
}

void evaluateesChanged(Database &db, int cpid, const QStringList &added, const QStringList &removed,
                       const QStringList &renamed)
{
    if (added.isEmpty() && removed.isEmpty() && renamed.isEmpty())
        return;
    QStringList parts{listed(u"增加"_s, added), listed(u"删除"_s, removed), listed(u"改名"_s, renamed)};
    parts.removeAll(QString());
    // The fields are, in order, kind, cpid, wjid, description, before, after and subject. The
    // subject is left empty so that record looks it up.
    record(db, {QString::fromUtf16(changekind::EvaluateesChanged), cpid, {}, parts.join(u'；'), {}, {}, {}});
}

void statisticsRun(Database &db, int cpid, int ballots, int rows)
{
    record(db, {QString::fromUtf16(changekind::StatisticsRun),
                cpid,
                {},
                u"统计%1张选票，写入%2行结果"_s.arg(ballots).arg(rows),
                {},
                {},
                {}});
}

void recommendationChanged(Database &db, const QString &kind, int cpid, const QString &description,
                           const QString &before, const QString &after)
{
    record(db, {kind, cpid, {}, description, before, after, {}});
}

void answersChanged(Database &db, const QString &kind, int wjid, const QString &description)
{
    record(db, {kind, {}, wjid, description, {}, {}, {}});
}

void databaseChanged(Database &db, const QString &kind, const QString &description)
{
    record(db, {kind, {}, {}, description, {}, {}, {}});
}

void logRestore(Database &db, const QString &backupPath)
{
    // record writes inside an open transaction, so this function opens one of its own around the
    // single entry and commits it.
    Transaction transaction(db);
    databaseChanged(db, QString::fromUtf16(changekind::DataRestored),
                    u"从备份%1恢复"_s.arg(QFileInfo(backupPath).fileName()));
    transaction.commit();
}

} // namespace quorvel::ChangeLog
