/*
 * Tests UnitStore's department tree on each engine: save creating, renaming and moving units, and
 * remove deleting subtrees. Each unit's dwIndex path is its parent's path plus an uppercase
 * hexadecimal order segment. At the top level that segment is three characters (001); each level
 * below adds two (00102). dwlevel counts depth from 0. The tests also check that moves rewrite
 * descendants' paths and levels, and that refusals leave the tree unchanged.
 */
#include "cadres/unitstore.h"

#include "shellfixture.h"

#include <QSqlQuery>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Scans every unit from readUnits; an unknown id yields a default-constructed UnitRow.
UnitRow unit(const Database &db, int id)
{
    for (const UnitRow &u : UnitStore::readUnits(db)) {
        if (u.id == id)
            return u;
    }
    return {};
}

} // namespace

class UnitStoreTest : public ShellTest
{
protected:
    int add(const QString &name, int parent = 0)
    {
        // An id of 0 asks save to create a new unit. A failure is recorded, but the id is still
        // returned.
        const UnitSaveResult r = UnitStore::save(db(), {0, name, parent});
        EXPECT_TRUE(r.outcome.ok) << r.outcome.message.toStdString();
        return r.id;
    }
};

TEST_P(UnitStoreTest, NewUnitsTakeHighestSiblingOrderPlusOne)
{
    const int a = add(s(u"甲局"));
    const int b = add(s(u"乙局"));
    // Top-level siblings get orders 1, 2 and 3, written as 001, 002 and 003.
    EXPECT_EQ(unit(db(), a).dwIndex, QStringLiteral("001"));
    EXPECT_EQ(unit(db(), b).dwIndex, QStringLiteral("002"));
    const UnitRow c = unit(db(), add(s(u"丙局")));
    EXPECT_EQ(c.dwOrder, 3);
    EXPECT_EQ(c.dwIndex, QStringLiteral("003"));
    EXPECT_EQ(c.dwlevel, 0);
    // py1 is derived from the name 丙局.
    EXPECT_EQ(db().scalar(QStringLiteral("select py1 from tb_department where ID=?"), {c.id}).toString(),
              QStringLiteral("BJ"));

    const int a1 = add(QStringLiteral("a1"), a);
    const int a2 = add(QStringLiteral("a2"), a);
    // a2 is a's second child: 001 followed by 02.
    EXPECT_EQ(unit(db(), a2).dwIndex, QStringLiteral("00102"));
    EXPECT_EQ(unit(db(), a2).dwlevel, 1);
    // After deleting the first child, the next one must not reuse the second child's path.
    UnitStore::remove(db(), a1);
    const UnitRow a3 = unit(db(), add(QStringLiteral("a3"), a));
    // Only a2, at order 2, is left under a, so the next child takes order 2 + 1 = 3 (00103), not
    // the count of children plus one.
    EXPECT_EQ(a3.dwIndex, QStringLiteral("00103"));
    // 26 is hexadecimal 1A.
    EXPECT_EQ(UnitStore::orderSegment(26), QStringLiteral("1A"));

    const UnitSaveResult empty = UnitStore::save(db(), {0, QString(), a});
    EXPECT_FALSE(empty.outcome.ok);
    // An empty name is refused with this message.
    EXPECT_EQ(empty.outcome.message, s(u"单位名称不能为空."));
}

TEST_P(UnitStoreTest, APathSegmentNeverGrowsPastTwoDigits)
{
    const int parent = add(QStringLiteral("p"));
    // The last child sits at order 255 ("FF"); another one would need a third digit.
    db().execute(QStringLiteral("insert into tb_department (name,parentID,dwOrder,dwlevel,dwIndex) values (?,?,?,?,?)"),
                 {QStringLiteral("last"), parent, 255, 1, QStringLiteral("001FF")});
    // Order 255 + 1 = 256 would need the three digits 100, so the new unit is refused.
    const UnitSaveResult refused = UnitStore::save(db(), {0, QStringLiteral("one too many"), parent});
    EXPECT_FALSE(refused.outcome.ok);
    EXPECT_EQ(refused.outcome.message, s(u"同一上级单位下最多只能有255个单位."));
    // The refused unit was not written.
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from tb_department where parentID=?"), {parent}).toInt(), 1);
    // Moving a unit there is refused the same way and leaves it where it was.
    const int other = add(QStringLiteral("other"));
    const UnitSaveResult moved = UnitStore::save(db(), {other, QStringLiteral("other"), parent});
    EXPECT_FALSE(moved.outcome.ok);
    // The refused move keeps other at its top-level path 002.
    EXPECT_EQ(unit(db(), other).dwIndex, QStringLiteral("002"));
}

TEST_P(UnitStoreTest, DeletingRemovesSubtreeAndPlacementsKeepingPersons)
{
    const int a = add(QStringLiteral("a"));
    const int a1 = add(QStringLiteral("a1"), a);
    const int a11 = add(QStringLiteral("a11"), a1);
    const int b = add(QStringLiteral("b"));
    const int p = addPerson(s(u"张三"));
    const int q = addPerson(s(u"李四"));
    place(p, a1, 1);
    place(p, b, 1);
    place(q, a11, 1);

    // remove returns the removed unit's parent (a); an unknown id returns 0.
    EXPECT_EQ(UnitStore::remove(db(), a1), a);
    // a1 and its child a11 go together.
    EXPECT_EQ(count(QStringLiteral("select count(*) from tb_department where ID in (?,?)"), {a1, a11}), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from tb_department where ID in (?,?)"), {a, b}), 2);
    // The placements in a1 and a11 are deleted, and p's placement in b remains.
    EXPECT_EQ(count(QStringLiteral("select count(*) from tb_cadre_node")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from tb_cadre_node where dwID=?"), {b}), 1);
    // Both persons are kept.
    EXPECT_EQ(count(QStringLiteral("select count(*) from tb_cadre")), 2);
    EXPECT_EQ(UnitStore::remove(db(), 9999), 0);
}

TEST_P(UnitStoreTest, MovingRewritesDescendantPathsAndLevels)
{
    const int a = add(QStringLiteral("a"));
    const int b = add(QStringLiteral("b"));
    add(QStringLiteral("b1"), b);
    const int a1 = add(QStringLiteral("a1"), a);
    const int a11 = add(QStringLiteral("a11"), a1);
    const int a111 = add(QStringLiteral("a111"), a11);

    // b already has b1 at order 1, so a1 becomes its order 2 (00202).
    ASSERT_TRUE(UnitStore::save(db(), {a1, QStringLiteral("a1 renamed"), b}).outcome.ok);
    EXPECT_EQ(unit(db(), a1).dwIndex, QStringLiteral("00202"));
    EXPECT_EQ(unit(db(), a1).name, QStringLiteral("a1 renamed"));
    // Descendant paths are rebuilt on the new prefix, and a111's level becomes 3.
    EXPECT_EQ(unit(db(), a11).dwIndex, QStringLiteral("0020201"));
    EXPECT_EQ(unit(db(), a111).dwIndex, QStringLiteral("002020101"));
    EXPECT_EQ(unit(db(), a111).dwlevel, 3);

    // To the top level: paths and levels follow again.
    ASSERT_TRUE(UnitStore::save(db(), {a1, QStringLiteral("a1"), 0}).outcome.ok);
    // a and b hold orders 1 and 2 at the top level, so a1 becomes 003.
    EXPECT_EQ(unit(db(), a1).dwIndex, QStringLiteral("003"));
    EXPECT_EQ(unit(db(), a111).dwIndex, QStringLiteral("0030101"));
    // a111's path follows the move, and its level drops to 2.
    EXPECT_EQ(unit(db(), a111).dwlevel, 2);

    // Renaming without moving keeps the path.
    ASSERT_TRUE(UnitStore::save(db(), {a11, QStringLiteral("x"), a1}).outcome.ok);
    EXPECT_EQ(unit(db(), a11).dwIndex, QStringLiteral("00301"));

    // A unit cannot go under itself or a descendant; nothing changes then.
    EXPECT_FALSE(UnitStore::save(db(), {a1, QStringLiteral("a1"), a111}).outcome.ok);
    EXPECT_FALSE(UnitStore::save(db(), {a1, QStringLiteral("a1"), a1}).outcome.ok);
    // a1 stays at the top level after both refusals.
    EXPECT_EQ(unit(db(), a1).parentId, 0);

    // Deleting b now leaves the moved subtree alone.
    UnitStore::remove(db(), b);
    // Removing b also removes b1, leaving a, a1, a11 and a111.
    EXPECT_EQ(count(QStringLiteral("select count(*) from tb_department")), 4);
}

// Runs each TEST_P of the suite once per engine in availableEngines, with each instance named by
// engineName.
INSTANTIATE_TEST_SUITE_P(Engines, UnitStoreTest, ::testing::ValuesIn(availableEngines()), engineName);
