/*
 * Checks reward and punishment records against a scratch database, once for each available engine.
 * It covers saving, reading, updating and deleting one record, refusing a record without a
 * recipient, the year lists and the kind and year selections, the search conditions, the reason
 * code tree and the list grid. The fixture gives each test a fresh database and creates its schema
 * before any helper runs. add saves a filled record through saveJcRecord, namesOf collects the
 * jcmc column of a condition in query order, and addCode writes code rows straight into tb_DMJ.
 * The last test needs no database.
 */
#include "core/office/griddescription.h"
#include "database/database.h"
#include "database/schema/schemacreator.h"
#include "rewards/codetree.h"
#include "rewards/jccodes.h"
#include "rewards/jclistgrid.h"
#include "rewards/jcquery.h"
#include "rewards/jcrecord.h"
#include "testdatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace quorvel;
using namespace quorvel::test;

namespace {

// Parameterised on DbEngine: the INSTANTIATE_TEST_SUITE_P at the end runs every TEST_P once per
// engine returned by availableEngines.
class RewardsTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    // Declared before db, so the scratch database exists before the reference to it is bound.
    ScratchDatabase scratch{GetParam()};
    Database &db = scratch.db();
    // Every test starts with the schema in place, so the helpers can write to tb_jc and tb_DMJ
    // straight away.
    void SetUp() override { createSchema(db); }

    // Fixes cid at 7 and returns the id that saveJcRecord assigns. A failed save is reported but
    // does not stop the test, so the caller then gets whatever id the record kept.
    int add(const QString &kind, const QString &category, const QString &name, int dxType, const QString &who,
            QDate date, const QString &authority = {}, const QString &level = {})
    {
        JcRecord r;
        r.jclbx = kind;
        r.jclb = category;
        r.jcmc = name;
        r.dxType = dxType;
        r.cid = 7;
        r.dxName = who;
        r.jcsj = date;
        r.jcjg = authority;
        r.A14Z207 = level;
        EXPECT_TRUE(saveJcRecord(db, r).ok);
        return r.id;
    }

    // Keeps the row order of readJcRecords, because the tests compare whole ordered lists.
    QStringList namesOf(const JcCondition &condition)
    {
        QStringList names;
        for (const QSqlRecord &row : readJcRecords(db, condition))
            names << row.value(u"jcmc"_s).toString();
        return names;
    }

    void addCode(const QString &list, int level, const QString &parent, const QString &code, const QString &shown)
    {
        // Values bind positionally in column order: list name, level, parent code, code and
        // display text.
        db.execute(u"insert into tb_DMJ (DMJMC, DMLevel, PDM, DM, DMShow) values (?,?,?,?,?)"_s,
                   {list, level, parent, code, shown});
    }
};

// The two kind values that add stores in jclbx and that the reading and code functions take as
// arguments.
const QString kReward = u"奖类"_s;
const QString kPunishment = u"惩类"_s;

} // namespace

TEST_P(RewardsTest, SaveReadUpdateAndDeleteKeepEveryField)
{
    JcRecord r;
    r.jclbx = kPunishment;
    r.jclb = u"纪律处分"_s;
    r.jcmc = u"警告"_s;
    r.dxType = 1;
    r.cid = 12;
    r.dxName = u"城建局领导班子"_s;
    r.jcjg = u"市纪委"_s;
    r.A14Z207 = u"9"_s;
    r.jcsj = QDate(2011, 3, 4);
    r.jcyy = u"违反规定"_s;
    // The embedded newline checks that multi-line text comes back unchanged.
    r.jcsm = u"说明\n两行"_s;
    ASSERT_TRUE(saveJcRecord(db, r).ok);
    // A new record starts with id 0, as the refusal test shows, and a successful save gives it a
    // positive id.
    ASSERT_GT(r.id, 0);

    std::optional<JcRecord> read = readJcRecord(db, r.id);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->jclbx, r.jclbx);
    EXPECT_EQ(read->jclb, r.jclb);
    EXPECT_EQ(read->jcmc, r.jcmc);
    EXPECT_EQ(read->dxType, 1);
    EXPECT_EQ(read->cid, 12);
    EXPECT_EQ(read->dxName, r.dxName);
    EXPECT_EQ(read->jcjg, r.jcjg);
    EXPECT_EQ(read->A14Z207, u"9"_s);
    EXPECT_EQ(read->jcsj, QDate(2011, 3, 4));
    EXPECT_EQ(read->jcyy, r.jcyy);
    EXPECT_EQ(read->jcsm, r.jcsm);

    read->jcmc = u"记过"_s;
    // An invalid QDate must be stored as no date and come back invalid, not as some default day.
    read->jcsj = QDate();
    // Saving a record that already has an id updates that row: the id stays the same and tb_jc
    // still holds one row.
    ASSERT_TRUE(saveJcRecord(db, *read).ok);
    EXPECT_EQ(read->id, r.id);
    const std::optional<JcRecord> again = readJcRecord(db, r.id);
    EXPECT_EQ(again->jcmc, u"记过"_s);
    EXPECT_FALSE(again->jcsj.isValid());
    EXPECT_EQ(db.scalar(u"select count(*) from tb_jc"_s).toInt(), 1);

    deleteJcRecord(db, r.id);
    // After deletion the read returns an empty optional instead of a record.
    EXPECT_FALSE(readJcRecord(db, r.id));
}

TEST_P(RewardsTest, ARecordWithoutRecipientIsRefusedAndNothingIsWritten)
{
    JcRecord r;
    r.jcmc = u"先进工作者"_s;
    // A recipient made only of spaces counts as missing.
    r.dxName = u"  "_s;
    const Outcome outcome = saveJcRecord(db, r);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, u"请选择奖惩对象!"_s);
    // The refused record keeps id 0 and no row is written.
    EXPECT_EQ(r.id, 0);
    EXPECT_EQ(db.scalar(u"select count(*) from tb_jc"_s).toInt(), 0);
}

TEST_P(RewardsTest, YearTreeAndItsSelections)
{
    add(kReward, u"荣誉称号"_s, u"A2010"_s, 0, u"张三"_s, QDate(2010, 5, 1));
    add(kReward, u"荣誉称号"_s, u"B2008"_s, 0, u"李四"_s, QDate(2008, 1, 2));
    add(kReward, u"其他奖励"_s, u"C2010"_s, 1, u"财政局"_s, QDate(2010, 12, 31));
    add(kReward, u"其他奖励"_s, u"D无日期"_s, 0, u"王五"_s, QDate());
    // The test expects this 1900 date to be grouped with the undated record under <未知>, and no
    // year 1900 to be listed.
    add(kReward, u"其他奖励"_s, u"E1900"_s, 0, u"王五"_s, QDate(1900, 6, 1));
    add(kPunishment, u"纪律处分"_s, u"F2009"_s, 0, u"赵六"_s, QDate(2009, 7, 7));

    const JcYears years = readJcYears(db);
    // Years are expected in ascending order with <未知> last. The punishment list holds only the one
    // punishment's year.
    EXPECT_EQ(years.rewards, (QStringList{u"2008"_s, u"2010"_s, u"<未知>"_s}));
    EXPECT_EQ(years.punishments, (QStringList{u"2009"_s}));

    // Expected order is newest date first: the 31 December 2010 record comes before the 1 May 2010
    // one, and the 1900 and undated records come last.
    EXPECT_EQ(namesOf(jcRecordsOfKind(kReward)),
              (QStringList{u"C2010"_s, u"A2010"_s, u"B2008"_s, u"E1900"_s, u"D无日期"_s}));
    EXPECT_EQ(namesOf(jcRecordsOfKindAndYear(kReward, u"2010"_s)), (QStringList{u"C2010"_s, u"A2010"_s}));
    EXPECT_EQ(namesOf(jcRecordsOfKindAndYear(kReward, u"<未知>"_s)), (QStringList{u"E1900"_s, u"D无日期"_s}));
    // The only punishment has a date, so its <未知> selection is empty.
    EXPECT_EQ(namesOf(jcRecordsOfKindAndYear(kPunishment, u"<未知>"_s)), QStringList());
    EXPECT_EQ(namesOf(allJcRecords()).size(), 6);
}

TEST_P(RewardsTest, SearchCombinesTheFilledFieldsWithBoundValues)
{
    add(kReward, u"荣誉称号"_s, u"优秀党员"_s, 0, u"张三"_s, QDate(2010, 5, 1), u"市委组织部"_s, u"3"_s);
    add(kReward, u"荣誉称号"_s, u"先进集体"_s, 1, u"财政局"_s, QDate(2011, 5, 1), u"省政府"_s, u"1"_s);
    add(kPunishment, u"纪律处分"_s, u"警告"_s, 0, u"李四"_s, QDate(2012, 5, 1), u"市纪委"_s);
    // The name holds %, a single quote and an underscore, and the recipient holds an underscore,
    // so the cases below can show that these characters match only themselves.
    add(kReward, u"其他奖励"_s, u"100%完成'任务'"_s, 0, u"王_五"_s, QDate(2013, 5, 1));

    struct Case
    {
        const char *what;
        JcSearch search;
        QStringList expected;
    };
    JcSearch rewardsOfPersons;
    rewardsOfPersons.kind = kReward;
    rewardsOfPersons.dxType = 0;
    JcSearch byName;
    byName.dxName = u"张"_s;
    JcSearch dates;
    // Both ends fall exactly on stored dates, and both records are expected, so the range includes
    // its ends.
    dates.from = QDate(2011, 5, 1);
    dates.to = QDate(2012, 5, 1);
    JcSearch authorityAndLevel;
    // Authority is matched as a substring ("省" inside the stored text), while the level code is
    // compared as given.
    authorityAndLevel.jcjg = u"省"_s;
    authorityAndLevel.levelCode = u"1"_s;
    JcSearch literalWildcards; // % and _ typed by the user match themselves only
    // Contains a percent sign and a quote, and should match only the record whose name holds that
    // exact text.
    literalWildcards.jcmc = u"%完成'"_s;
    JcSearch underscore;
    underscore.dxName = u"王_"_s;
    JcSearch noMatchUnderscore;
    // If the underscore were a wildcard, this would match the two-character recipient whose name
    // starts with 张. An empty result proves it is literal.
    noMatchUnderscore.dxName = u"张_"_s;
    JcSearch category;
    category.category = u"荣誉称号"_s;
    // Every expected list runs from the newest date to the oldest (2013, 2012, 2011, 2010), so the
    // search keeps the same ordering as the selections.
    const Case cases[] = {
        {"everything", JcSearch{}, {u"100%完成'任务'"_s, u"警告"_s, u"先进集体"_s, u"优秀党员"_s}},
        {"rewards of persons", rewardsOfPersons, {u"100%完成'任务'"_s, u"优秀党员"_s}},
        {"recipient contains", byName, {u"优秀党员"_s}},
        {"date range inclusive", dates, {u"警告"_s, u"先进集体"_s}},
        {"authority and level", authorityAndLevel, {u"先进集体"_s}},
        {"percent and quote", literalWildcards, {u"100%完成'任务'"_s}},
        {"underscore", underscore, {u"100%完成'任务'"_s}},
        {"underscore is no wildcard", noMatchUnderscore, {}},
        {"category", category, {u"先进集体"_s, u"优秀党员"_s}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(namesOf(jcSearchCondition(c.search)), c.expected) << c.what;
}

TEST_P(RewardsTest, CodeTreeTakesTheReasonsOfOneKindUnderTheirParents)
{
    // Reward reasons hang under parent "1" and punishment reasons under "2". The level-0 row "1"
    // is itself not expected as a node.
    const QString list = jccodes::reasonList();
    addCode(list, 0, {}, u"1"_s, u"奖励原因"_s);
    addCode(list, 1, u"1"_s, u"11"_s, u"工作成绩突出"_s);
    addCode(list, 2, u"11"_s, u"111"_s, u"完成重大任务"_s);
    addCode(list, 1, u"1"_s, u"12"_s, u"见义勇为"_s);
    addCode(list, 1, u"2"_s, u"21"_s, u"违反纪律"_s);
    // Same level and parent as a reward reason but in another list, so it must not appear in the
    // tree.
    addCode(u"其他/LIST"_s, 1, u"1"_s, u"13"_s, u"别的列表"_s);

    const QList<CodeTreeNode> rewards = readCodeTree(db, list, jccodes::reasonCodePrefix(kReward));
    // Only the two level-1 reward reasons are top nodes. The level-2 code 111 nests under its
    // parent 11.
    ASSERT_EQ(rewards.size(), 2);
    EXPECT_EQ(rewards[0].shown, u"工作成绩突出"_s);
    ASSERT_EQ(rewards[0].children.size(), 1);
    EXPECT_EQ(rewards[0].children[0].shown, u"完成重大任务"_s);
    EXPECT_EQ(rewards[1].shown, u"见义勇为"_s);

    const QList<CodeTreeNode> punishments = readCodeTree(db, list, jccodes::reasonCodePrefix(kPunishment));
    ASSERT_EQ(punishments.size(), 1);
    // The punishment prefix picks the one reason under parent "2".
    EXPECT_EQ(punishments[0].code, u"21"_s);
}

TEST_P(RewardsTest, ListGridShowsLevelTextsRowNumbersAndDates)
{
    add(kReward, u"荣誉称号"_s, u"优秀党员"_s, 0, u"张三"_s, QDate(2010, 5, 1), u"市委"_s, u"9"_s);
    add(kReward, u"荣誉称号"_s, u"先进"_s, 0, u"李四"_s, QDate(), {}, u"8"_s);
    const GridDescription grid = jcListGrid(readJcRecords(db, allJcRecords()));
    // Seven columns in this order: row number, category, name, recipient, authority, level text
    // and date, as row 0 below shows.
    ASSERT_EQ(grid.columns.size(), 7);
    EXPECT_EQ(grid.columns[5].caption, u"奖励级别"_s);
    ASSERT_EQ(grid.rows.size(), 2);
    EXPECT_EQ(grid.rows[0],
              (QStringList{u"1"_s, u"荣誉称号"_s, u"优秀党员"_s, u"张三"_s, u"市委"_s, u"其他"_s, u"2010-05-01"_s}));
    // There is no level 8: an unknown code shows as stored.
    EXPECT_EQ(grid.rows[1][0], u"2"_s);
    EXPECT_EQ(grid.rows[1][5], u"8"_s);
    // A missing date shows as an empty cell.
    EXPECT_EQ(grid.rows[1][6], QString());
}

// A plain TEST with no database, because these lists and level texts are fixed in jccodes.
TEST(RewardCodes, PunishmentNameListsFollowTheCategory)
{
    EXPECT_EQ(jccodes::punishmentNameSource(u"纪律处分"_s).list, u"ZB19-94/JCLB"_s);
    EXPECT_EQ(jccodes::punishmentNameSource(u"纪律处分"_s).parent, u"20X"_s);
    EXPECT_EQ(jccodes::punishmentNameSource(u"刑事处罚"_s).list, u"ZB68-2006/XSCF"_s);
    EXPECT_TRUE(jccodes::punishmentNameSource(u"刑事处罚"_s).parent.isEmpty());
    // A category with no code list reports has() as false.
    EXPECT_FALSE(jccodes::punishmentNameSource(u"通报批评"_s).has());
    EXPECT_EQ(jccodes::levels().size(), 9);
    EXPECT_EQ(jccodes::levelText(u"9"_s), u"其他"_s);
}

// engineName gives each instance a readable suffix in the test names.
INSTANTIATE_TEST_SUITE_P(Engines, RewardsTest, ::testing::ValuesIn(availableEngines()), engineName);
