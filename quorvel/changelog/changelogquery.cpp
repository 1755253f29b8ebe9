/*
 * Reads tb_changelog rows under an optional filter, and converts between the stored UTC time text
 * and local days or local display text. readChangeLog builds its SQL by appending one clause and
 * one bound parameter for each filter field that is set, so the parameters line up with the
 * placeholders in order. utcTextOfLocalDay supplies the day bounds for that filter, and
 * localTimeText renders the stored times for display.
 */
#include "changelogquery.h"

#include "database/database.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QTimeZone>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// Keeps a SQL NULL apart from a stored 0, which toInt alone would return for both.
std::optional<int> optionalInt(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<int>(value.toInt());
}

// A SQL NULL becomes a null QString, so a missing before or after value stays null in the record.
QString textOrNull(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

} // namespace

// Local midnight of the day, converted to UTC and written as ISO text with milliseconds, in the
// form logTime is compared against. For example, in a zone eight hours ahead of UTC, local
// midnight becomes 16:00 UTC of the previous day.
QString utcTextOfLocalDay(QDate day)
{
    return QDateTime(day, QTime(0, 0)).toUTC().toString(Qt::ISODateWithMs);
}

std::vector<ChangeLogRecord> readChangeLog(const Database &db, const ChangeLogFilter &filter)
{
    // "where 1=1" lets every optional clause below start with " and".
    QString sql = u"select seq,logTime,userName,computer,cpid,wjid,subject,kind,description,beforeValue,afterValue,"
                  u"prevHash,hash from tb_changelog where 1=1"_s;
    QVariantList params;
    if (filter.cpid) {
        sql += u" and cpid=?"_s;
        params << *filter.cpid;
    }
    if (filter.wjid) {
        sql += u" and wjid=?"_s;
        params << *filter.wjid;
    }
    if (filter.since.isValid()) {
        sql += u" and logTime>=?"_s;
        params << utcTextOfLocalDay(filter.since);
    }
    // until is inclusive: the bound is the first moment of the next local day, compared with <, so
    // every entry of the last day matches.
    if (filter.until.isValid()) {
        sql += u" and logTime<?"_s;
        params << utcTextOfLocalDay(filter.until.addDays(1));
    }
    if (!filter.kinds.isEmpty()) {
        QStringList marks;
        // One placeholder per kind, each bound in the order it is appended.
        for (const QString &kind : filter.kinds) {
            marks << u"?"_s;
            params << kind;
        }
        sql += u" and kind in ("_s + marks.join(u',') + u')';
    }
    // Sorted by seq, with id breaking ties between equal seq values.
    sql += u" order by seq,id"_s;
    std::vector<ChangeLogRecord> records;
    QSqlQuery q = db.query(sql, params);
    while (q.next()) {
        ChangeLogRecord r;
        r.seq = q.value(0).toLongLong();
        r.time = q.value(1).toString();
        r.user = q.value(2).toString();
        r.computer = q.value(3).toString();
        r.cpid = optionalInt(q.value(4));
        r.wjid = optionalInt(q.value(5));
        r.subject = q.value(6).toString();
        r.kind = q.value(7).toString();
        r.description = q.value(8).toString();
        r.before = textOrNull(q.value(9));
        r.after = textOrNull(q.value(10));
        r.prevHash = q.value(11).toString();
        r.hash = q.value(12).toString();
        records.push_back(std::move(r));
    }
    return records;
}

QString localTimeText(const QString &utcTime)
{
    // Text that does not parse as an ISO time is returned unchanged rather than dropped.
    QDateTime time = QDateTime::fromString(utcTime, Qt::ISODateWithMs);
    if (!time.isValid())
        return utcTime;
    return time.toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

} // namespace quorvel
