/*
 * Reads and writes tb_conf settings keyed by (GID, ItemID), and reads one field of any statement's
 * first row. Both writers first fetch the current ItemV with the same scalar query, then choose
 * between update and insert.
 */
#include "confstore.h"

#include "core/numbers.h"
#include "database/database.h"

#include <QSqlRecord>

namespace quorvel {

QString ConfGet(const Database &db, const QString &group, const QString &item)
{
    return VarText(db.scalar(QStringLiteral("select ItemV from tb_conf where GID=? and ItemID=?"), {group, item}));
}

void ConfSet(const Database &db, const QString &group, const QString &item, const QString &value)
{
    const QVariant existing =
        db.scalar(QStringLiteral("select ItemV from tb_conf where GID=? and ItemID=?"), {group, item});
    // Only an invalid result leads to an insert; any valid result, a null one included, updates
    // the existing row.
    if (existing.isValid())
        db.execute(QStringLiteral("update tb_conf set ItemV=? where GID=? and ItemID=?"), {value, group, item});
    else
        db.execute(QStringLiteral("insert into tb_conf (GID,ItemID,ItemV) values (?,?,?)"), {group, item, value});
}

void ConfSetByRecord(const Database &db, const QString &group, const QString &item, const QString &value)
{
    const QVariant existing =
        db.scalar(QStringLiteral("select ItemV from tb_conf where GID=? and ItemID=?"), {group, item});
    if (!existing.isValid())
        db.execute(QStringLiteral("insert into tb_conf (GID,ItemID,ItemV) values (?,?,?)"), {group, item, value});
    else if (existing.isNull() || existing.toString() != value)
        db.execute(QStringLiteral("update tb_conf set ItemV=? where GID=? and ItemID=?"), {value, group, item});
}

QString ConfSelectText(const Database &db, const QString &sql, const QString &field, const QVariantList &params)
{
    QSqlQuery q = db.query(sql, params);
    if (!q.next())
        return {};
    return VarText(q.record().value(field));
}

} // namespace quorvel
