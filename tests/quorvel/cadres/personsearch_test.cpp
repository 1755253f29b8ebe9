/*
 * Exercises PersonSearch against a fixture database, once per engine from availableEngines. The
 * pure helpers namePattern, isPinyinText and normalizeNameList are checked without a database. The
 * query functions byName, cadreWindowList, showAll, byNameList and selectOne run over rows seeded
 * with the ShellTest helpers addPerson and place and with UnitStore::save. Together the tests pin
 * down the classid filter passed as the second argument, result order, duplicate counting, and
 * that text carrying quotes yields no rows.
 */
#include "cadres/personsearch.h"
#include "cadres/unitstore.h"

#include "shellfixture.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Collects the xm column of each row in row order, so a comparison checks order as well as
// contents.
QStringList names(const QList<QSqlRecord> &rows)
{
    QStringList list;
    for (const QSqlRecord &r : rows)
        list << r.value(QStringLiteral("xm")).toString();
    return list;
}

} // namespace

TEST(PersonSearchPatternTest, TwoCharactersAlsoFindThreeCharacterNames)
{
    struct Case
    {
        const char16_t *text;
        const char16_t *pattern;
    };
    // Two-character text such as 张三 gets a % between its characters, so it also matches a
    // three-character name. Three characters, pure letters and a张b stay as given, while ab张 gets
    // the % before its last character.
    const Case cases[] = {
        {u"张三", u"张%三"}, {u"张三丰", u"张三丰"}, {u"ab", u"ab"}, {u"ab张", u"ab%张"}, {u"a张b", u"a张b"}};
    for (const Case &c : cases)
        EXPECT_EQ(PersonSearch::namePattern(s(c.text)), s(c.pattern));
    // Only letters count as pinyin text, in either case; a digit, a Chinese character or empty
    // text is rejected.
    EXPECT_TRUE(PersonSearch::isPinyinText(QStringLiteral("zS")));
    EXPECT_FALSE(PersonSearch::isPinyinText(QStringLiteral("z1")));
    EXPECT_FALSE(PersonSearch::isPinyinText(s(u"张")));
    EXPECT_FALSE(PersonSearch::isPinyinText(QString()));
}

TEST(PersonSearchPatternTest, NameListFormatting)
{
    // Full-width commas, ASCII commas, the enumeration comma and line breaks all split entries.
    // Each entry is trimmed, empty ones are dropped, and the rest are joined with \n.
    EXPECT_EQ(PersonSearch::normalizeNameList(s(u" 张三，李四、王五\r\n\n赵六, 钱七 \n")),
              s(u"张三\n李四\n王五\n赵六\n钱七"));
    // Input made only of separators and spaces normalizes to an empty QString.
    EXPECT_EQ(PersonSearch::normalizeNameList(QStringLiteral(" \n ,, ")), QString());
}

class PersonSearchTest : public ShellTest
{};

TEST_P(PersonSearchTest, NameSearchByPinyinOrCharacters)
{
    addPerson(s(u"张三"), {}, 0, QStringLiteral("ZS"));
    addPerson(s(u"张小三"), {}, 0, QStringLiteral("ZXS"));
    addPerson(s(u"赵四"), {}, 0, QStringLiteral("ZS"));
    // The fourth person is a namesake with classid 1, so classid-0 searches must leave him out.
    addPerson(s(u"张三"), {}, 1, QStringLiteral("ZS")); // retired
    // Lowercase zs finds the two classid-0 persons whose py is ZS; ZXS is not among them.
    EXPECT_EQ(names(PersonSearch::byName(db(), 0, QStringLiteral("zs"))).size(), 2);
    // 张三 becomes 张%三 through namePattern, so 张小三 matches too; the result lists 张三 before 张小三.
    EXPECT_EQ(names(PersonSearch::byName(db(), 0, s(u"张三"))), (QStringList{s(u"张三"), s(u"张小三")}));
    // Searching classid 1 for 张 finds only the retired 张三.
    EXPECT_EQ(PersonSearch::byName(db(), 1, s(u"张")).size(), 1);
    // Empty text gives no rows from byName, unlike cadreWindowList below.
    EXPECT_TRUE(PersonSearch::byName(db(), 0, QString()).isEmpty());
    // Text with quotes and an or-clause matches nobody instead of turning into a condition that is
    // true for every row.
    EXPECT_TRUE(PersonSearch::byName(db(), 0, QStringLiteral("x' or '1'='1")).isEmpty());

    // The cadre window searches "contains".
    EXPECT_EQ(PersonSearch::cadreWindowList(db(), 0, QStringLiteral("XS")).size(), 1);
    // 三 is contained in 张三 and 张小三 among the classid-0 persons.
    EXPECT_EQ(PersonSearch::cadreWindowList(db(), 0, s(u"三")).size(), 2);
    // An empty filter lists all three classid-0 persons.
    EXPECT_EQ(PersonSearch::cadreWindowList(db(), 0, QString()).size(), 3);
    EXPECT_EQ(PersonSearch::cadreWindowList(db(), 1, QString()).size(), 1);
}

TEST_P(PersonSearchTest, ShowAllWithUnitScopeTakesSubUnits)
{
    // Unit a has child a1, and b is a separate top-level unit; save returns the new unit's id.
    const int a = UnitStore::save(db(), {0, QStringLiteral("a"), 0}).id;
    const int a1 = UnitStore::save(db(), {0, QStringLiteral("a1"), a}).id;
    const int b = UnitStore::save(db(), {0, QStringLiteral("b"), 0}).id;
    const int p = addPerson(QStringLiteral("p")), q = addPerson(QStringLiteral("q")),
              r = addPerson(QStringLiteral("r"));
    // p has two placements inside a's subtree (order 2 in a, order 1 in a1), q has order 1 in a,
    // and r sits only in b.
    place(q, a, 1);
    place(p, a, 2);
    place(p, a1, 1);
    place(r, b, 1);
    // showAll takes a unit's dwIndex path as its scope, so the test reads a's path from
    // tb_department.
    const QString path = db().scalar(QStringLiteral("select dwIndex from tb_department where ID=?"), {a}).toString();
    // Each placement under the path gives its own row: q and p come from a in order 1 then 2, then
    // p again from a1. r in b is left out.
    EXPECT_EQ(names(PersonSearch::showAll(db(), 0, path)),
              (QStringList{QStringLiteral("q"), QStringLiteral("p"), QStringLiteral("p")}));
    // With an empty path the scope is not limited to a, giving three rows.
    EXPECT_EQ(PersonSearch::showAll(db(), 0, QString()).size(), 3);
}

TEST_P(PersonSearchTest, PastedNameListKeepsOrderAndCountsDuplicates)
{
    addPerson(s(u"李四"), {}, 0, QStringLiteral("LS"));
    addPerson(s(u"张三"), {}, 0, QStringLiteral("ZS"));
    addPerson(s(u"张三"), {}, 0, QStringLiteral("ZS"));
    addPerson(s(u"王五"), {}, 0, QStringLiteral("WW"));
    // The third entry, 无名氏, matches no person but still counts as a line.
    const auto result = PersonSearch::byNameList(db(), s(u"张三，李四、无名氏"));
    EXPECT_EQ(result.lineCount, 3);
    // Rows follow the order of the pasted list, and both 张三 rows appear.
    EXPECT_EQ(names(result.rows), (QStringList{s(u"张三"), s(u"张三"), s(u"李四")}));
    // duplicates counts the one name that matched more than one person.
    EXPECT_EQ(result.duplicates, 1);
    // The third row, 李四, carries 1 in A3827.
    EXPECT_EQ(result.rows.at(2).value(QStringLiteral("A3827")).toInt(), 1);
    // The summary reports the list size, the rows found and the duplicate count.
    EXPECT_EQ(result.summary(), s(u"搜索名单共3人，找到3人，重名1人"));

    // The ASCII comma splits this into two entries; the quoted one matches nothing, so the summary
    // still counts 2.
    const auto none = PersonSearch::byNameList(db(), QStringLiteral("nobody,x' or 'a'='a"));
    EXPECT_TRUE(none.rows.isEmpty());
    EXPECT_EQ(none.summary(), s(u"搜索名单共2人，找到0人，重名0人"));
}

TEST_P(PersonSearchTest, SinglePickerFilterAndScope)
{
    const int a = addPerson(s(u"张三"), {}, 0, QStringLiteral("ZS"));
    addPerson(s(u"李四"), {}, 0, QStringLiteral("LS"));
    const int c = addPerson(s(u"王三"), {}, 0, QStringLiteral("WS"));
    EXPECT_EQ(PersonSearch::selectOne(db(), QString(), {}).size(), 3);
    // s is contained in each py value (ZS, LS, WS), so all three match.
    EXPECT_EQ(PersonSearch::selectOne(db(), QStringLiteral("s"), {}).size(), 3);
    // The id list limits the picker to a and c, so 李四 is out of scope.
    EXPECT_EQ(names(PersonSearch::selectOne(db(), s(u"三"), {a, c})), (QStringList{s(u"张三"), s(u"王三")}));
    // With that scope ls matches nothing, because 李四 is not among the listed ids.
    EXPECT_EQ(names(PersonSearch::selectOne(db(), QStringLiteral("ls"), {a, c})), QStringList());
}

// Runs each TEST_P of the suite once per engine in availableEngines, with each instance named by
// engineName.
INSTANTIATE_TEST_SUITE_P(Engines, PersonSearchTest, ::testing::ValuesIn(availableEngines()), engineName);
