/*
 * Looks up single integers and texts, each through a scalar or first-row query converted by VarInt
 * or VarText. The Next… helpers add 1 to a maximum to give the next position.
 */
#include "lookups.h"

#include "core/numbers.h"
#include "database/database.h"

#include <QSqlRecord>

namespace quorvel {

int SelectInt(const Database &db, const QString &sql, const QString &field, const QVariantList &params)
{
    QSqlQuery q = db.query(sql, params);
    if (!q.next())
        return 0;
    return VarInt(q.record().value(field));
}

int LookupInt(const Database &db, const QString &key, const QString &field, const QString &table, const QVariant &value)
{
    // Field, table and key go into the statement text through arg() (%1, %2 and %3 in that order),
    // so they must be names from the code; only value is bound.
    return VarInt(db.scalar(QStringLiteral("select %1 from %2 where %3=?").arg(field, table, key), {value}));
}

int MaxId(const Database &db, const QString &table, const QString &field)
{
    return VarInt(db.scalar(QStringLiteral("select max(%1) as maxid from %2").arg(field, table)));
}

int NextZwOrder(const Database &db, int dwID)
{
    // Example: zwOrder values 1, 2 and 5 in a unit give 6.
    return VarInt(db.scalar(QStringLiteral("select max(zwOrder) as ord from tb_cadre_node where dwID=?"), {dwID})) + 1;
}

int NextDwOrder(const Database &db, int parentID)
{
    return VarInt(
               db.scalar(QStringLiteral("select max(dwOrder) as ord from tb_department where parentID=?"), {parentID}))
           + 1;
}

int MaxBallotOrd(const Database &db, int cpid, int cpbyid)
{
    return VarInt(
        db.scalar(QStringLiteral("select max(ord) as ord from tb_CPInput where CPID=? and CPBYID=?"), {cpid, cpbyid}));
}

QString DepIndex(const Database &db, int id)
{
    return VarText(db.scalar(QStringLiteral("select dwindex from tb_department where ID=?"), {id}));
}

} // namespace quorvel
