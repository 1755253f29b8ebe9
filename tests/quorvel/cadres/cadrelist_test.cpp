/*
 * Tests placing people in units, run per database engine. Each tb_cadre_node row links a person
 * (ZwCadreID) to a unit (dwID) with a 1-based order zwOrder, and tb_cadre holds the person rows.
 * placements() reads one unit's rows in order, and cnId() finds the row id that move() takes.
 * Together the tests check adding without duplicates, renumbering after removals, swapping
 * neighbours, reading unit lists with ages, and that a new person and their placement are stored
 * together.
 */
#include "cadres/cadrelist.h"

#include "shellfixture.h"

#include "database/dberror.h"

#include <QSqlQuery>

using namespace quorvel;
using namespace quorvel::test;

class CadreListTest : public ShellTest
{
protected:
    // CadreIDs of a unit's placements in order, with their orders.
    QList<QPair<int, int>> placements(int unit)
    {
        QList<QPair<int, int>> rows;
        // Ordered by zwOrder, so equality checks cover both membership and order.
        QSqlQuery q = db().query(
            QStringLiteral("select ZwCadreID,zwOrder from tb_cadre_node where dwID=? order by zwOrder"), {unit});
        while (q.next())
            rows.append({q.value(0).toInt(), q.value(1).toInt()});
        return rows;
    }
    int cnId(int cadre, int unit)
    {
        // count() returns the single CnID value here, not a row count.
        return count(QStringLiteral("select CnID from tb_cadre_node where ZwCadreID=? and dwID=?"), {cadre, unit});
    }
};

TEST_P(CadreListTest, AddingTwicePlacesOnceAndContinuesOrders)
{
    const int a = addPerson(QStringLiteral("a")), b = addPerson(QStringLiteral("b")),
              c = addPerson(QStringLiteral("c"));
    place(c, 7, 1);
    // a appears twice in the input but is placed once, so 2 new rows. New orders continue after
    // c's 1: a gets 2, b gets 3.
    EXPECT_EQ(CadrePlacements::addPersons(db(), 7, {a, b, a}), 2);
    // All three are already in unit 7, so nothing is added and 0 is returned.
    EXPECT_EQ(CadrePlacements::addPersons(db(), 7, {a, b, c}), 0);
    const QList<QPair<int, int>> expected{{c, 1}, {a, 2}, {b, 3}};
    EXPECT_EQ(placements(7), expected);
    // Only the two rows made by addPersons carry bind true; c's row from place() does not.
    EXPECT_EQ(count(QStringLiteral("select count(*) from tb_cadre_node where bind=") + db().dialect().sqlTrue()), 2);
}

TEST_P(CadreListTest, RemovingClosesTheGap)
{
    const int a = addPerson(QStringLiteral("a")), b = addPerson(QStringLiteral("b")),
              c = addPerson(QStringLiteral("c"));
    CadrePlacements::addPersons(db(), 1, {a, b, c});
    CadrePlacements::addPersons(db(), 2, {c, b});
    // Removing a (order 1) shifts b and c down to 1 and 2, and the person row stays.
    CadrePlacements::removeFromUnit(db(), a, 1);
    EXPECT_EQ(placements(1), (QList<QPair<int, int>>{{b, 1}, {c, 2}}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from tb_cadre")), 3);

    // Deleting completely closes the gaps of every unit that held the person.
    CadrePlacements::deleteCompletely(db(), c);
    EXPECT_EQ(placements(1), (QList<QPair<int, int>>{{b, 1}}));
    EXPECT_EQ(placements(2), (QList<QPair<int, int>>{{b, 1}}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from tb_cadre where CadreID=?"), {c}), 0);
}

TEST_P(CadreListTest, MovingSwapsNeighboursAndStopsAtTheEnds)
{
    const int a = addPerson(QStringLiteral("a")), b = addPerson(QStringLiteral("b")),
              c = addPerson(QStringLiteral("c"));
    CadrePlacements::addPersons(db(), 1, {a, b, c});
    const auto before = placements(1);
    // The first row cannot move up and the last cannot move down; both calls return false and
    // change nothing.
    EXPECT_FALSE(CadrePlacements::move(db(), 1, cnId(a, 1), CadrePlacements::Direction::Up));
    EXPECT_FALSE(CadrePlacements::move(db(), 1, cnId(c, 1), CadrePlacements::Direction::Down));
    EXPECT_EQ(placements(1), before);

    // c at order 3 swaps with b at 2, giving a1 c2 b3. Then a at 1 swaps down with c, giving c1 a2
    // b3.
    EXPECT_TRUE(CadrePlacements::move(db(), 1, cnId(c, 1), CadrePlacements::Direction::Up));
    EXPECT_EQ(placements(1), (QList<QPair<int, int>>{{a, 1}, {c, 2}, {b, 3}}));
    EXPECT_TRUE(CadrePlacements::move(db(), 1, cnId(a, 1), CadrePlacements::Direction::Down));
    EXPECT_EQ(placements(1), (QList<QPair<int, int>>{{c, 1}, {a, 2}, {b, 3}}));
}

TEST_P(CadreListTest, UnitPersonListHasAgeAndPlacementOrder)
{
    // Birthdays one day apart around June 15 check the age cut-off at today's date.
    const int a = addPerson(QStringLiteral("a"), QDate(1970, 6, 16));
    const int b = addPerson(QStringLiteral("b"), QDate(1970, 6, 15));
    const int c = addPerson(QStringLiteral("c"));
    // Placed out of order, so the list must come back sorted by zwOrder. c's placement in unit 4
    // must not show up for unit 3.
    place(b, 3, 2);
    place(a, 3, 1);
    place(c, 3, 3);
    place(c, 4, 1);
    const QDate today = db().dialect().today();
    const auto rows = readUnitPersons(db(), 3);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).value(QStringLiteral("xm")).toString(), QStringLiteral("a"));
    EXPECT_EQ(rows.at(1).value(QStringLiteral("xm")).toString(), QStringLiteral("b"));
    // Age is the year difference, less one while this year's birthday is still ahead. For example,
    // on a June 14 in 2025 b is 2025 − 1970 − 1 = 54.
    const int ageB = today.year() - 1970 - (QDate(today.year(), 6, 15) > today ? 1 : 0);
    EXPECT_EQ(rows.at(1).value(QStringLiteral("age")).toInt(), ageB);
    // c has no birth date, so age is null, not zero.
    EXPECT_TRUE(rows.at(2).value(QStringLiteral("age")).isNull());
    EXPECT_EQ(rows.at(2).value(QStringLiteral("zwOrder")).toInt(), 3);
    EXPECT_TRUE(readUnitPersons(db(), 0).isEmpty());

    EXPECT_TRUE(checkCadreLink(false).ok);
    // When the link is enabled, editing is refused with this message; without the link the check
    // passes.
    EXPECT_EQ(checkCadreLink(true).message, s(u"人员和单位信息基于Pellmire系统管理，请通过Pellmire系统操作."));
}

TEST_P(CadreListTest, ANewPersonAndTheirPlacementAreStoredTogether)
{
    const int unit = 7;
    const QDate today(2010, 6, 15);
    CadreFields fields{{QStringLiteral("xm"), s(u"王五")}, {QStringLiteral("classid"), 0}};
    const auto saved = CadrePlacements::saveNewPerson(db(), fields, unit, today);
    ASSERT_TRUE(saved.outcome.ok) << saved.outcome.message.toStdString();
    EXPECT_EQ(placements(unit), (QList<QPair<int, int>>{{saved.cadreId, 1}}));

    // Refused by the save rules: nothing stored.
    CadreFields refused{{QStringLiteral("xm"), s(u"赵六")}, {QStringLiteral("csnyStr"), QStringLiteral("1899.12")}};
    EXPECT_FALSE(CadrePlacements::saveNewPerson(db(), refused, unit, today).outcome.ok);
    // The placement fails after the person row was written: the person row goes too.
    db().execute(QStringLiteral("drop table tb_cadre_node"));
    EXPECT_THROW(CadrePlacements::saveNewPerson(db(), {{QStringLiteral("xm"), s(u"钱七")}}, unit, today), DbError);
    EXPECT_EQ(count(QStringLiteral("select count(*) from tb_cadre")), 1);
}


TEST_P(CadreListTest, ShownPersonKeepsTheWindowsColumnNamesAndForms)
{
    const int id = addPerson(QStringLiteral("王五"));
    // classid 7 is outside the state list, and zyzcTime holds a full date.
    db().execute(QStringLiteral("update tb_cadre set classid=?, csnyStr=?, zyzcTime=? where CadreID=?"),
                 {7, QStringLiteral("1970.06"), QDate(2001, 7, 1), id});
    const CadreFields shown = readShownPerson(
        db(), id,
        {QStringLiteral("xm"), QStringLiteral("csnyStr"), QStringLiteral("classid"), QStringLiteral("zyzcTime"),
         QStringLiteral("photo")});
    EXPECT_EQ(shown.value(QStringLiteral("xm")).toString(), QStringLiteral("王五"));
    // Keys as asked, also where the server folds column names to lower case.
    EXPECT_EQ(shown.value(QStringLiteral("csnyStr")).toString(), QStringLiteral("1970.06"));
    // An out-of-range state is shown as the last state, 2.
    EXPECT_EQ(shown.value(QStringLiteral("classid")).toInt(), 2); // a state out of range shows as the last
    // A stored date is shown as year.month text.
    EXPECT_EQ(shown.value(QStringLiteral("zyzcTime")).toString(), QStringLiteral("2001.07"));
    // A person without a photo gives an empty byte array under the asked key.
    EXPECT_TRUE(shown.value(QStringLiteral("photo")).toByteArray().isEmpty());
    // An unknown id yields an empty map, not a map of nulls.
    EXPECT_TRUE(readShownPerson(db(), id + 1000, {QStringLiteral("xm")}).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, CadreListTest, ::testing::ValuesIn(availableEngines()), engineName);
