/*
 * Reads persons from tb_cadre and their placements in units from tb_cadre_node, and edits those
 * placements. CadrePlacements keeps each unit's zwOrder values running from 1 without gaps.
 * addPersons appends after NextZwOrder, and the remove and delete commands shift the higher orders
 * down by one for each row removed. Each command runs its statements inside a Transaction.
 * saveNewPerson calls CadreSaveRules::save and then addPersons within its own transaction.
 * readShownPerson converts a stored row into the CadreFields map that the save rules accept back.
 */
#include "cadrelist.h"

#include "core/monthtext.h"
#include "core/numbers.h"
#include "core/progress.h"
#include "database/database.h"
#include "database/helpers/lookups.h"

#include <QSet>
#include <QSqlQuery>

namespace quorvel {

QString cadreLinkRefusal()
{
    return QStringLiteral("人员和单位信息基于Pellmire系统管理，请通过Pellmire系统操作.");
}

Outcome checkCadreLink(bool cadreLinkEnabled)
{
    return cadreLinkEnabled ? Outcome::refused(cadreLinkRefusal()) : Outcome::success();
}

QString cadrePersonColumns()
{
    return QStringLiteral(
        "Classid,other,CadreID,xm,xb,csny,rdsj,gzsj,mz,zzmm,jgsheng,cssheng,zwjb,zwjbTime,zwjbTimeStr,csnyStr,rdsjStr,"
        "gzsjStr,py,allZwList,allRzsjList,gxl,gxlxx,ctype,zydj,zyzcTime,zwjbTime2,zwjbTimeStr2,qrzxw,zzxw,jkzk,zyjszw,"
        "zytc,qrzxl,zzxl,qrzxxzy,zzxxzy,gzjl,xrz,nrz,nmz,jcNote,khNote,rmNote,res5,res6,res7,res8,address,tel,tel2,"
        "zjType,zjh");
}

QSqlRecord readPerson(const Database &source, int cadreId)
{
    QSqlQuery q = source.query(QStringLiteral("select * from tb_cadre where CadreID=?"), {cadreId});
    // An empty QSqlRecord stands for "no such person"; readShownPerson tests it with isEmpty().
    return q.next() ? q.record() : QSqlRecord();
}

CadreFields readShownPerson(const Database &source, int cadreId, const QStringList &columns)
{
    CadreFields fields;
    const QSqlRecord record = readPerson(source, cadreId);
    if (record.isEmpty())
        return fields;
    // QSqlRecord finds a column without regard to case: the server folds unquoted names.
    for (const QString &column : columns) {
        const QVariant value = record.value(column);
        // The comparisons here are exact, so only these spellings get special handling. The state
        // is clamped to 0–2, for example 5 becomes 2 and -1 becomes 0.
        if (column == u"classid") {
            fields.insert(column, qBound(0, VarInt(value), 2));
        } else if (column == u"zyzcTime") {
            // A stored date is formatted as yyyy-MM-dd and then turned into month text. A null
            // date gives an empty string rather than a formatted invalid date.
            fields.insert(column, value.isNull() ? QString()
                                                 : NormalizeMonthText(value.toDate().toString(QStringLiteral("yyyy-MM-dd"))));
        } else if (column == u"photo") {
            fields.insert(column, value.toByteArray());
        } else {
            fields.insert(column, VarText(value));
        }
    }
    return fields;
}

QList<QSqlRecord> readUnitPersons(const Database &source, int unitId)
{
    QList<QSqlRecord> rows;
    // Unit 0 returns before any query is run.
    if (unitId == 0)
        return rows;
    // One placement per row: a person placed twice in the unit shows twice, as the list always did.
    QSqlQuery q =
        source.query(QStringLiteral("select ") + cadrePersonColumns()
                         + QStringLiteral(",CnID,dwID,zwList,rzsjList,zwOrder,") + source.dialect().sqlAgeExpr()
                         + QStringLiteral("from tb_cadre a inner join tb_cadre_node b on a.CadreID=b.ZwCadreID "
                                          "where b.dwID=? order by zwOrder,CnID"),
                     {unitId});
    while (q.next())
        rows << q.record();
    return rows;
}

int CadrePlacements::addPersons(Database &db, int unitId, const QList<int> &cadreIds, Progress *progress)
{
    if (progress)
        progress->start(QStringLiteral("正在加入干部"), int(cadreIds.size()));
    Transaction tx(db);
    QSet<int> placed;
    // Loading the existing placements first means a person already in the unit is skipped. Adding
    // each new id to the set makes a repeated id in the list skipped too.
    QSqlQuery q = db.query(QStringLiteral("select ZwCadreID from tb_cadre_node where dwID=?"), {unitId});
    while (q.next())
        placed.insert(VarInt(q.value(0)));
    // Orders continue from NextZwOrder and rise by one for each inserted row only.
    int order = NextZwOrder(db, unitId);
    int added = 0;
    for (int id : cadreIds) {
        if (placed.contains(id))
            continue;
        db.execute(QStringLiteral("insert into tb_cadre_node (ZwCadreID,dwID,zwOrder,bind) values (?,?,?,?)"),
                   {id, unitId, order, true});
        placed.insert(id);
        ++order;
        ++added;
        // Skipped ids do not advance the progress.
        if (progress)
            progress->step();
    }
    tx.commit();
    if (progress)
        progress->finish();
    return added;
}

CadreSaveRules::SaveResult CadrePlacements::saveNewPerson(Database &db, CadreFields fields, int unitId, QDate today)
{
    Transaction transaction(db);
    const CadreSaveRules::SaveResult result = CadreSaveRules::save(db, 0, std::move(fields), today);
    if (!result.outcome)
        return result;
    if (unitId)
        addPersons(db, unitId, {result.cadreId});
    transaction.commit();
    return result;
}

void CadrePlacements::removeFromUnit(Database &db, int cadreId, int unitId)
{
    Transaction tx(db);
    QList<int> orders;
    QSqlQuery q =
        db.query(QStringLiteral("select zwOrder from tb_cadre_node where ZwCadreID=? and dwID=? order by zwOrder desc"),
                 {cadreId, unitId});
    while (q.next())
        orders << VarInt(q.value(0));
    // The orders were read before the delete, highest first. For example, with orders 1 to 5 and
    // the person at 2 and 4: the rows are deleted, 5 becomes 4, then 3 and 4 become 2 and 3, which
    // leaves 1, 2, 3.
    db.execute(QStringLiteral("delete from tb_cadre_node where ZwCadreID=? and dwID=?"), {cadreId, unitId});
    for (int order : orders) // highest first, so each removed order closes its own gap
        db.execute(QStringLiteral("update tb_cadre_node set zwOrder=zwOrder-1 where zwOrder>? and dwID=?"),
                   {order, unitId});
    tx.commit();
}

void CadrePlacements::deleteCompletely(Database &db, int cadreId)
{
    Transaction tx(db);
    struct Placement
    {
        int unit;
        int order;
    };
    QList<Placement> placements;
    QSqlQuery q = db.query(
        QStringLiteral("select dwID,zwOrder from tb_cadre_node where ZwCadreID=? order by zwOrder desc"), {cadreId});
    while (q.next())
        placements.append({VarInt(q.value(0)), VarInt(q.value(1))});
    // The placements are deleted before the person row, and the order gaps are closed afterwards
    // from the list read above.
    db.execute(QStringLiteral("delete from tb_cadre_node where ZwCadreID=?"), {cadreId});
    db.execute(QStringLiteral("delete from tb_cadre where CadreID=?"), {cadreId});
    for (const Placement &p : placements)
        db.execute(QStringLiteral("update tb_cadre_node set zwOrder=zwOrder-1 where zwOrder>? and dwID=?"),
                   {p.order, p.unit});
    tx.commit();
}

bool CadrePlacements::move(Database &db, int unitId, int cnId, Direction direction)
{
    struct Row
    {
        int cnId;
        int order;
    };
    QList<Row> rows;
    // The sort is the same as in readUnitPersons, so "neighbour" means the row shown next to it in
    // the list.
    QSqlQuery q =
        db.query(QStringLiteral("select CnID,zwOrder from tb_cadre_node where dwID=? order by zwOrder,CnID"), {unitId});
    while (q.next())
        rows.append({VarInt(q.value(0)), VarInt(q.value(1))});
    int index = -1;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).cnId == cnId)
            index = i;
    }
    const int other = direction == Direction::Up ? index - 1 : index + 1;
    // index is tested separately because an unknown placement moved Down gives other = 0, which
    // would pass the range test. For example, 3 rows with the placement at index 0 and Up give
    // other = -1, so the method returns false.
    if (index < 0 || other < 0 || other >= rows.size())
        return false;
    const Row a = rows.at(index);
    const Row b = rows.at(other);
    // The transaction begins only after the checks, so a refused move writes nothing.
    Transaction tx(db);
    // The two rows exchange their zwOrder values. Rows that share an order would keep it.
    db.execute(QStringLiteral("update tb_cadre_node set zwOrder=? where CnID=?"), {b.order, a.cnId});
    db.execute(QStringLiteral("update tb_cadre_node set zwOrder=? where CnID=?"), {a.order, b.cnId});
    tx.commit();
    return true;
}

} // namespace quorvel
