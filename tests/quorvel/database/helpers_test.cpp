/*
 * Runs each helper test once per engine from availableEngines, on a fresh ScratchDatabase that
 * holds the full schema. The tests cover reading and writing settings in tb_conf, next-order and
 * maximum-key lookups, and CopyFieldValues. ImportRows is checked for its old-to-new key map and
 * for rows with nothing to copy. Code lists from tb_DMJ are filtered by their parent.
 */
#include "database/helpers/codelists.h"
#include "database/helpers/confstore.h"
#include "database/helpers/lookups.h"
#include "database/helpers/rowcopy.h"
#include "database/schema/schemacreator.h"
#include "testdatabase.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace quorvel;
using quorvel::test::ScratchDatabase;

// The engine comes from GetParam, so the scratch database is built in SetUp rather than as a
// member.
class HelpersTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    void SetUp() override
    {
        m_scratch = std::make_unique<ScratchDatabase>(GetParam());
        createSchema(db());
    }
    Database &db() { return m_scratch->db(); }

    std::unique_ptr<ScratchDatabase> m_scratch;
};

TEST_P(HelpersTest, ConfSetInsertsOnceThenUpdatesTheSameRow)
{
    const QString group = QStringLiteral("系统信息");
    const QString item = QStringLiteral("注册用户");
    EXPECT_EQ(ConfGet(db(), group, item), QString());
    // The apostrophe checks that ConfSet quotes its value; the two later calls overwrite this one.
    ConfSet(db(), group, item, QStringLiteral("组织部'干部科"));
    ConfSet(db(), group, item, QStringLiteral("干部二科"));
    ConfSetByRecord(db(), group, item, QStringLiteral("干部三科"));
    ConfSetByRecord(db(), QStringLiteral("测评图设置"), QStringLiteral("X轴倾斜"), QStringLiteral("1"));
    EXPECT_EQ(ConfGet(db(), group, item), QStringLiteral("干部三科"));
    // Exactly one row for the group shows that repeated ConfSet and ConfSetByRecord calls updated
    // the same row.
    EXPECT_EQ(
        SelectInt(db(), QStringLiteral("select count(*) as n from tb_conf where GID=?"), QStringLiteral("n"), {group}),
        1);
    EXPECT_EQ(ConfSelectText(db(), QStringLiteral("select * from tb_conf where GID=? and ItemID=?"),
                             QStringLiteral("ItemV"), {QStringLiteral("测评图设置"), QStringLiteral("X轴倾斜")}),
              QStringLiteral("1"));
    // A query matching no row yields an empty string rather than an error.
    EXPECT_EQ(ConfSelectText(db(), QStringLiteral("select * from tb_conf where GID=?"), QStringLiteral("ItemV"),
                             {QStringLiteral("none")}),
              QString());
}

TEST_P(HelpersTest, NextOrdersStartAtOneAndFollowTheHighest)
{
    // On empty tables each next order is 1, and MaxBallotOrd is 0.
    EXPECT_EQ(NextZwOrder(db(), 5), 1);
    EXPECT_EQ(NextDwOrder(db(), 0), 1);
    EXPECT_EQ(MaxBallotOrd(db(), 1, 1), 0);
    // Unit 5 has orders 1 and 7, so NextZwOrder(5) is 7 + 1 = 8; unit 6's order 9 is ignored.
    db().execute(QStringLiteral("insert into tb_cadre_node (dwID,ZwCadreID,zwOrder) values (5,1,1),(5,2,7),(6,3,9)"));
    db().execute(QStringLiteral(
        "insert into tb_department (name,parentID,dwOrder,dwIndex) values ('a',0,1,'001'),('b',0,2,'002')"));
    EXPECT_EQ(NextZwOrder(db(), 5), 8);
    // Parent 0 has dwOrder 1 and 2, so the next is 3.
    EXPECT_EQ(NextDwOrder(db(), 0), 3);
    const int id = MaxId(db(), QStringLiteral("tb_department"), QStringLiteral("ID"));
    EXPECT_GT(id, 0);
    // MaxId returns the highest key, row 'b', whose dwIndex is "002".
    EXPECT_EQ(DepIndex(db(), id), QStringLiteral("002"));
    EXPECT_EQ(LookupInt(db(), QStringLiteral("name"), QStringLiteral("dwOrder"), QStringLiteral("tb_department"),
                        QStringLiteral("b")),
              2);
    // The quote-laden text is bound as a value, matches no name, and yields 0 instead of every
    // row.
    EXPECT_EQ(LookupInt(db(), QStringLiteral("name"), QStringLiteral("dwOrder"), QStringLiteral("tb_department"),
                        QStringLiteral("x' or '1'='1")),
              0);
    // MaxId on an empty table yields 0.
    EXPECT_EQ(MaxId(db(), QStringLiteral("tb_cadre"), QStringLiteral("CadreID")), 0);
}

TEST_P(HelpersTest, CopyFieldValuesSkipsNullsExcludedAndUnknownFields)
{
    db().execute(QStringLiteral("insert into tb_department (name,parentID,dwOrder,isDep,py1) values (?,?,?,?,?)"),
                 {QStringLiteral("组织部"), 0, 3, true, QVariant(QMetaType(QMetaType::QString))});
    QSqlQuery q = db().query(
        QStringLiteral("select ID,name,parentID,dwOrder,isDep,py1, 'True' as status, 'x' as extra from tb_department"));
    ASSERT_TRUE(q.next());
    // The exclusion is given as lower-case "id", yet it must drop the "ID" column, so it is
    // matched without regard to case.
    const RowValues row =
        CopyFieldValues(q.record(), db().columnNames(QStringLiteral("tb_department")), {QStringLiteral("id")});
    EXPECT_FALSE(row.columns.contains(QStringLiteral("ID"), Qt::CaseInsensitive));
    EXPECT_FALSE(
        row.columns.contains(QStringLiteral("py1"), Qt::CaseInsensitive)); // null: destination keeps its default
    EXPECT_FALSE(row.columns.contains(QStringLiteral("extra"), Qt::CaseInsensitive));
    const qsizetype status = row.columns.indexOf(QStringLiteral("status"));
    ASSERT_GE(status, 0);
    // The text 'True' must arrive as a Bool that is true.
    EXPECT_EQ(row.values.at(status).typeId(), QMetaType::Bool);
    EXPECT_TRUE(row.values.at(status).toBool());
}

TEST_P(HelpersTest, ImportRowsGivesNewKeysInSourceOrder)
{
    ScratchDatabase source(DbEngine::Sqlite);
    createSchema(source.db());
    // Explicit keys 40 and 17, with 17 a child of 40, so the old keys are known.
    source.db().execute(QStringLiteral("insert into tb_department (ID,name,parentID) values (40,'甲',0),(17,'乙',40)"));
    // A row already in the destination ensures that the new keys cannot simply reuse the old ones.
    db().execute(QStringLiteral("insert into tb_department (name,parentID) values ('已有',0)"));
    const KeyMap map = ImportRows(source.db(), QStringLiteral("select * from tb_department order by name"), db(),
                                  QStringLiteral("tb_department"), QStringLiteral("ID"));
    ASSERT_EQ(map.oldKeys.size(), 2);
    // oldKeys follows the source query's order by name.
    EXPECT_EQ(map.oldKeys.at(0), QStringLiteral("17")); // 乙 sorts before 甲
    EXPECT_EQ(map.oldKeys.at(1), QStringLiteral("40"));
    EXPECT_NE(map.newKeyOf(QStringLiteral("40")), QStringLiteral("40"));
    EXPECT_EQ(db().scalar(QStringLiteral("select name from tb_department where ID=?"),
                          {map.newKeyOf(QStringLiteral("40")).toInt()})
                  .toString(),
              QStringLiteral("甲"));
    // An old key that was never imported maps to an empty string.
    EXPECT_EQ(map.newKeyOf(QStringLiteral("99")), QString());
}

TEST_P(HelpersTest, ImportRowsCancelsARowWithNothingToCopy)
{
    ScratchDatabase source(DbEngine::Sqlite);
    createSchema(source.db());
    // The middle row has only its key and nulls.
    source.db().execute(QStringLiteral("insert into tb_department (ID,name,parentID) values (1,'甲',0),(2,null,null),"
                                       "(3,'丙',0)"));
    const int before = db().scalar(QStringLiteral("select count(*) from tb_department")).toInt();
    const KeyMap map = ImportRows(source.db(), QStringLiteral("select * from tb_department order by ID"), db(),
                                  QStringLiteral("tb_department"), QStringLiteral("ID"));
    // Row 2 is absent from both key lists, and only two rows were added.
    EXPECT_EQ(map.oldKeys, (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    EXPECT_EQ(map.newKeys.size(), 2);
    EXPECT_EQ(map.newKeyOf(QStringLiteral("2")), QString());
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from tb_department")).toInt(), before + 2);
    // No row with a null name was inserted, so the empty row was cancelled rather than stored
    // blank.
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from tb_department where name is null")).toInt(), 0);
}

TEST_P(HelpersTest, CodeListsFollowTheirParent)
{
    db().execute(QStringLiteral(
        "insert into tb_DMJ (DMJMC,PDM,DMShow) values ('学历','','大学'),('学历','','中专'),('学位','x','学士')"));
    // With no parent argument, only entries whose parent code is empty are returned, in insertion
    // order.
    EXPECT_EQ(codeListTexts(db(), QStringLiteral("学历")),
              (QStringList{QStringLiteral("大学"), QStringLiteral("中专")}));
    EXPECT_EQ(codeListTexts(db(), QStringLiteral("学位"), QStringLiteral("x")), QStringList{QStringLiteral("学士")});
    // An unknown parent code yields an empty list.
    EXPECT_TRUE(codeListTexts(db(), QStringLiteral("学位"), QStringLiteral("y")).isEmpty());
}

// engineName supplies a readable suffix for each engine's test names.
INSTANTIATE_TEST_SUITE_P(Engines, HelpersTest, ::testing::ValuesIn(quorvel::test::availableEngines()),
                         quorvel::test::engineName);
