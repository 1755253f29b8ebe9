/*
 * Reads and writes the unit table tb_department. Each row's dwIndex path encodes its place in the
 * tree, so a whole subtree is found with one LIKE prefix match. save checks the input, works out
 * order, level and path for a new or moved unit, writes the row, and rewrites the paths of the
 * moved unit's descendants. remove deletes a unit's subtree and its tb_cadre_node rows by the same
 * prefix. Both write inside one Transaction that is committed at the end.
 */
#include "unitstore.h"

#include "core/numbers.h"
#include "core/pinyin.h"
#include "database/database.h"
#include "database/helpers/lookups.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace quorvel {

namespace {

// This is the largest order that still fits in the two hexadecimal digits of a path segment.
constexpr int kMaxSiblingOrder = 0xFF;

// Columns are read by name, so every select that feeds this must list ID, name, parentID, dwOrder,
// dwlevel and dwIndex. The brace order follows UnitRow's field order.
UnitRow unitFrom(const QSqlQuery &q)
{
    const QSqlRecord r = q.record();
    return {VarInt(r.value(QStringLiteral("ID"))),       VarText(r.value(QStringLiteral("name"))),
            VarInt(r.value(QStringLiteral("parentID"))), VarInt(r.value(QStringLiteral("dwOrder"))),
            VarInt(r.value(QStringLiteral("dwlevel"))),  VarText(r.value(QStringLiteral("dwIndex")))};
}

bool readUnit(const Database &db, int id, UnitRow *unit)
{
    QSqlQuery q =
        db.query(QStringLiteral("select ID,name,parentID,dwOrder,dwlevel,dwIndex from tb_department where ID=?"), {id});
    // For an unknown id, *unit is left untouched and false is returned.
    if (!q.next())
        return false;
    *unit = unitFrom(q);
    return true;
}

} // namespace

QString UnitStore::orderSegment(int order)
{
    // Example: 10 gives "A", padded to "0A", and 255 gives "FF". An order of 256 would give three
    // digits, "100", which save refuses before it gets here.
    return QString::number(order, 16).toUpper().rightJustified(2, u'0');
}

QList<UnitRow> UnitStore::readUnits(const Database &source)
{
    QList<UnitRow> units;
    QSqlQuery q = source.query(
        QStringLiteral("select ID,name,parentID,dwOrder,dwlevel,dwIndex from tb_department order by dwIndex,ID"));
    while (q.next())
        units << unitFrom(q);
    return units;
}

QString UnitStore::unitName(const Database &db, int id)
{
    return VarText(db.scalar(QStringLiteral("select name from tb_department where ID=?"), {id}));
}

int UnitStore::parentOf(const Database &db, int id)
{
    return VarInt(db.scalar(QStringLiteral("select parentID from tb_department where ID=?"), {id}));
}

UnitSaveResult UnitStore::save(Database &db, const UnitInput &input)
{
    if (input.name.isEmpty())
        return {Outcome::refused(QStringLiteral("单位名称不能为空."))};

    Transaction tx(db);
    UnitRow stored;
    // An id that is not in the table is saved as a new unit, not reported as an error.
    const bool adding = input.id == 0 || !readUnit(db, input.id, &stored);
    UnitRow parent;
    // A parent id that no longer exists is dropped, and the unit goes to the top level.
    const bool hasParent = input.parentId != 0 && readUnit(db, input.parentId, &parent);
    const int parentId = hasParent ? input.parentId : 0;
    // Example: moving unit "001" under "00102" is refused, because "00102" starts with "001". A
    // unit with an empty path is checked only against itself.
    if (!adding && hasParent
        && (parent.id == stored.id || (!stored.dwIndex.isEmpty() && parent.dwIndex.startsWith(stored.dwIndex))))
        return {Outcome::refused(QStringLiteral("不能把单位移到它自己或它的下属单位之下."))};

    // A rename under the same parent keeps its order, level and path, so its descendants need no
    // update.
    const bool placeAnew = adding || stored.parentId != parentId;
    UnitRow unit = stored;
    unit.name = input.name;
    unit.parentId = parentId;
    if (placeAnew) {
        // Highest sibling order + 1 keeps the paths unique after a sibling was deleted.
        unit.dwOrder = NextDwOrder(db, parentId);
        // A path segment holds two hexadecimal digits; a third would let one unit's path be
        // the start of an unrelated unit's path, and deletions by path would reach both.
        if (unit.dwOrder > kMaxSiblingOrder)
            return {Outcome::refused(QStringLiteral("同一上级单位下最多只能有255个单位."))};
        // Example: a child given order 3 under a level-0 parent with path "001" gets path "00103"
        // and level 1. A top-level unit gets level 0 and a path "0" plus its segment.
        unit.dwlevel = hasParent ? parent.dwlevel + 1 : 0;
        unit.dwIndex = (hasParent ? parent.dwIndex : QStringLiteral("0")) + orderSegment(unit.dwOrder);
    }
    const QString py1 = PinyinInitials(input.name, true);

    if (adding) {
        // The value insert gives back is taken as the new row's ID and returned in the result.
        unit.id = int(db.insert(
            QStringLiteral("tb_department"),
            {QStringLiteral("name"), QStringLiteral("parentID"), QStringLiteral("dwOrder"), QStringLiteral("dwlevel"),
             QStringLiteral("dwIndex"), QStringLiteral("py1"), QStringLiteral("isDep"), QStringLiteral("status")},
            {unit.name, unit.parentId, unit.dwOrder, unit.dwlevel, unit.dwIndex, py1, true, 0}, QStringLiteral("ID")));
    } else {
        // isDep and status are written as true and 0 on every update, the same values as on
        // insert.
        db.execute(QStringLiteral("update tb_department set "
                                  "name=?,parentID=?,dwOrder=?,dwlevel=?,dwIndex=?,py1=?,isDep=?,status=? where ID=?"),
                   {unit.name, unit.parentId, unit.dwOrder, unit.dwlevel, unit.dwIndex, py1, true, 0, unit.id});
        // The LIKE pattern uses the unit's old path, which the descendants' rows still hold at
        // this point.
        if (placeAnew && !stored.dwIndex.isEmpty()) {
            // The descendants move with the unit: new path prefix, depth shifted alike.
            QSqlQuery q =
                db.query(QStringLiteral("select ID,dwIndex,dwlevel from tb_department where dwIndex like ? and ID<>?"),
                         {stored.dwIndex + u'%', unit.id});
            struct Move
            {
                int id;
                QString path;
                int level;
            };
            // All matching rows are read first, and the updates run only after the select has been
            // stepped through.
            QList<Move> moves;
            const int levelShift = unit.dwlevel - stored.dwlevel;
            while (q.next()) {
                // Example: moving "001" at level 0 to "00203" at level 1 turns a descendant
                // "00105" at level 1 into "0020305" at level 2.
                moves.append({VarInt(q.value(0)), unit.dwIndex + VarText(q.value(1)).mid(stored.dwIndex.size()),
                              VarInt(q.value(2)) + levelShift});
            }
            for (const Move &m : moves)
                db.execute(QStringLiteral("update tb_department set dwIndex=?,dwlevel=? where ID=?"),
                           {m.path, m.level, m.id});
        }
    }
    tx.commit();
    return {Outcome::success(), unit.id};
}

int UnitStore::remove(Database &db, int id)
{
    UnitRow unit;
    // An unknown id returns 0 before any transaction is opened.
    if (!readUnit(db, id, &unit))
        return 0;
    Transaction tx(db);
    if (unit.dwIndex.isEmpty()) {
        // A unit without a path cannot name its subtree; remove just the unit itself.
        db.execute(QStringLiteral("delete from tb_cadre_node where dwID=?"), {id});
        db.execute(QStringLiteral("delete from tb_department where ID=?"), {id});
    } else {
        const QString pattern = unit.dwIndex + u'%';
        // Placements are deleted before the units, while the subquery can still find the unit ids
        // by their paths.
        db.execute(QStringLiteral(
                       "delete from tb_cadre_node where dwID in (select ID from tb_department where dwIndex like ?)"),
                   {pattern});
        db.execute(QStringLiteral("delete from tb_department where dwIndex like ?"), {pattern});
    }
    tx.commit();
    // The parent id comes from the row read before the deletion.
    return unit.parentId;
}

} // namespace quorvel
