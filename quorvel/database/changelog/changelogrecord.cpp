/*
 * Maintains the hash-chained change log. Each new entry is numbered one after the last, carries
 * the last entry's hash, and is hashed itself with SHA-256 over its length-prefixed fields.
 * appendChangeLog must run inside an open transaction, and it first takes the log lock, so reading
 * the last entry and inserting the next cannot interleave with another connection. The user name
 * comes from a mutex-guarded variable set by setChangeLogUser, with the operating-system user as
 * the fallback.
 */
#include "changelogrecord.h"

#include "database/database.h"
#include "database/dberror.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QMutex>
#include <QSqlQuery>
#include <QSysInfo>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// The byte-length prefix and the separators keep the input unambiguous: "ab","c" gives 2:ab;1:c;
// while "a","bc" gives 1:a;2:bc;.
void addField(QCryptographicHash &hash, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    hash.addData(QByteArray::number(bytes.size()));
    hash.addData(QByteArrayView(":"));
    hash.addData(bytes);
    hash.addData(QByteArrayView(";"));
}

QString optionalText(const std::optional<int> &value)
{
    // An absent id hashes as an empty string, the same as an empty text field.
    return value ? QString::number(*value) : QString();
}

QVariant optionalValue(const std::optional<int> &value)
{
    // A typed null int, so the column receives SQL NULL.
    return value ? QVariant(*value) : QVariant(QMetaType::fromType<int>());
}

QVariant textOrNull(const QString &text)
{
    // A null string is stored as NULL and an empty, non-null one as empty text. The hash sees both
    // as empty.
    return text.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

// Guards currentUser, which may be read and set from different threads.
QMutex userMutex;
QString currentUser;

} // namespace

QString changeLogHash(const ChangeLogRecord &record)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    addField(hash, QString::number(record.seq));
    addField(hash, record.time);
    addField(hash, record.user);
    addField(hash, record.computer);
    addField(hash, optionalText(record.cpid));
    addField(hash, optionalText(record.wjid));
    addField(hash, record.subject);
    addField(hash, record.kind);
    addField(hash, record.description);
    addField(hash, record.before);
    addField(hash, record.after);
    addField(hash, record.prevHash);
    return QString::fromLatin1(hash.result().toHex());
}

void lockChangeLog(Database &db)
{
    if (db.engine() == DbEngine::Postgres) {
        db.execute(u"lock table tb_changelog in exclusive mode"_s);
        return;
    }
    // Any write takes SQLite's database lock, held to the end of the transaction; one that
    // changes nothing is enough.
    db.execute(u"update tb_changelog set seq=seq where 1=0"_s);
}

ChangeLogRecord appendChangeLog(Database &db, ChangeLogRecord record)
{
    // Outside a transaction, the lock and the read would not be held through the insert, so two
    // appends could read the same last entry.
    if (!db.inTransaction())
        throw DbError(u"The change log is written only inside the change's transaction."_s, u"tb_changelog"_s);
    lockChangeLog(db);
    {
        // The braces end this query before the insert runs on the same connection. Ordering by id
        // as well picks a single row if two rows share a seq.
        QSqlQuery last = db.query(u"select seq,hash from tb_changelog order by seq desc,id desc limit 1"_s);
        if (last.next()) {
            // For example, a last seq of 41 gives 42, and prevHash becomes the stored hash of
            // entry 41.
            record.seq = last.value(0).toLongLong() + 1;
            record.prevHash = last.value(1).toString();
        } else {
            // An empty log starts at 1 with an empty prevHash.
            record.seq = 1;
            record.prevHash.clear();
        }
    }
    // The time is set before hashing, so the stored time is the one that was hashed.
    if (record.time.isEmpty())
        record.time = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    // Truncation happens before hashing, so the hash matches the shortened fields as stored.
    record.user = record.user.left(100);
    record.computer = record.computer.left(100);
    record.subject = record.subject.left(255);
    // The hash covers seq and prevHash, so it can only be computed after they are set.
    record.hash = changeLogHash(record);
    db.execute(u"insert into tb_changelog (seq,logTime,userName,computer,cpid,wjid,subject,kind,description,"
               u"beforeValue,afterValue,prevHash,hash) values (?,?,?,?,?,?,?,?,?,?,?,?,?)"_s,
               {record.seq, record.time, record.user, record.computer, optionalValue(record.cpid),
                optionalValue(record.wjid), record.subject, record.kind, record.description, textOrNull(record.before),
                textOrNull(record.after), record.prevHash, record.hash});
    // Returned with seq, time, prevHash and hash filled in.
    return record;
}

QString operatingSystemUser()
{
    // Tries USER, then USERNAME, then LOGNAME, and returns an empty string when none is set.
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    if (user.isEmpty())
        user = qEnvironmentVariable("LOGNAME");
    return user;
}

QString changeLogUser()
{
    QMutexLocker lock(&userMutex);
    // An empty name set through setChangeLogUser also falls back to the operating-system user.
    return currentUser.isEmpty() ? operatingSystemUser() : currentUser;
}

void setChangeLogUser(const QString &user)
{
    QMutexLocker lock(&userMutex);
    currentUser = user;
}

QString changeLogComputer()
{
    return QSysInfo::machineHostName();
}

QString changeLogStartKind()
{
    return u"log-started"_s;
}

void startChangeLog(Database &db)
{
    ChangeLogRecord record;
    record.user = changeLogUser();
    record.computer = changeLogComputer();
    record.kind = changeLogStartKind();
    record.subject = u"数据库"_s;
    record.description = u"开始记录操作"_s;
    // The returned entry is dropped. It gets seq 1 only when the log is empty, because it is
    // chained like any other entry.
    appendChangeLog(db, record);
}

} // namespace quorvel
