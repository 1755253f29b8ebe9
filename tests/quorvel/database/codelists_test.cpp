/*
 * Checks the code lists that a new database gets in tb_DMJ, and the schema upgrade that fills them
 * into an older database, on every available engine. The first test samples counts, codes and
 * shown texts, and reads tree lists by parent code. It also checks that shippedCodes has unique
 * codes per list with valid parents, and that the table holds exactly those rows. The second test
 * shows that the upgrade fills the table once, keeps a row typed by hand and records the code-list
 * revision.
 */
#include "database/database.h"
#include "database/helpers/codelists.h"
#include "database/schema/codelistdata.h"
#include "database/schema/schemacreator.h"
#include "database/schema/schemaversion.h"
#include "database/upgrade/schemaupgrade.h"
#include "testdatabase.h"

#include <QSet>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace Qt::StringLiterals;
using quorvel::test::ScratchDatabase;

namespace {

QString list(const char16_t *name)
{
    return QString::fromUtf16(name);
}

// Counts the rows of one list in tb_DMJ, matched on DMJMC.
int rowsOf(const Database &db, const QString &listName)
{
    return db.scalar(u"select count(*) from tb_DMJ where DMJMC=?"_s, {listName}).toInt();
}

} // namespace

class CodeListsTest : public ::testing::TestWithParam<DbEngine>
{};

TEST_P(CodeListsTest, NewDatabaseOffersTheStandardLists)
{
    ScratchDatabase scratch(GetParam());
    Database &db = scratch.db();
    createSchema(db);

    // The 56 ethnic groups with their two-digit codes, then "其他" and foreign origin.
    EXPECT_EQ(rowsOf(db, list(codelist::kNation)), 58);
    // Pairs sampled across the nation list, including code 56 and the "other" code 97.
    const struct
    {
        const char *code;
        const char16_t *shown;
    } nations[] = {{"01", u"汉族"},       {"05", u"维吾尔族"}, {"10", u"朝鲜族"}, {"29", u"柯尔克孜族"},
                   {"43", u"乌孜别克族"}, {"56", u"基诺族"},   {"97", u"其他"}};
    for (const auto &n : nations) {
        EXPECT_EQ(db.scalar(u"select DMShow from tb_DMJ where DMJMC=? and DM=?"_s,
                            {list(codelist::kNation), QString::fromLatin1(n.code)})
                      .toString(),
                  QString::fromUtf16(n.shown))
            << n.code;
    }
    // The first and last checks pin the order in which codeListTexts returns the shown texts.
    const QStringList political = codeListTexts(db, list(codelist::kPolitical));
    ASSERT_EQ(political.size(), 13);
    EXPECT_EQ(political.first(), u"中共党员"_s);
    EXPECT_EQ(political.last(), u"群众"_s);
    EXPECT_EQ(codeListTexts(db, list(codelist::kSex)),
              (QStringList{u"未知的性别"_s, u"男"_s, u"女"_s, u"未说明的性别"_s}));
    // Education and degrees are trees: children name their parent code.
    EXPECT_EQ(codeListTexts(db, list(codelist::kEducation), u"20"_s),
              (QStringList{u"大学本科毕业"_s, u"大学本科结业"_s, u"大学本科肄业"_s, u"大学普通班毕业"_s}));
    // value(7) is the eighth child of 300; if the list is shorter, value gives an empty string and
    // the comparison fails instead of crashing.
    EXPECT_EQ(codeListTexts(db, list(codelist::kDegree), u"300"_s).value(7), u"工学硕士学位"_s);

    // Every code is unique within its list, and every child's parent is a code of its list.
    QSet<QString> codes;
    for (const ShippedCode &code : shippedCodes()) {
        // The key joins list and code, so the same code may appear in two different lists.
        EXPECT_FALSE(codes.contains(code.list + u'|' + code.code)) << code.code.toStdString();
        codes.insert(code.list + u'|' + code.code);
    }
    for (const ShippedCode &code : shippedCodes()) {
        if (!code.parent.isEmpty())
            EXPECT_TRUE(codes.contains(code.list + u'|' + code.parent)) << code.code.toStdString();
    }
    // The table must hold the shipped codes and nothing more.
    EXPECT_EQ(db.scalar(u"select count(*) from tb_DMJ"_s).toInt(), shippedCodes().size());
}

TEST_P(CodeListsTest, UpgradeFillsOnceAndKeepsRowsAlreadyThere)
{
    ScratchDatabase scratch(GetParam());
    Database &db = scratch.db();
    createSchema(db);
    // As an earlier release left it: an empty code table but for one row typed by hand.
    db.execute(u"delete from tb_DMJ"_s);
    db.execute(u"delete from tb_conf where ItemID=?"_s, {schemaversion::codeListRevisionItem()});
    db.execute(u"insert into tb_DMJ (DMJMC, DMLevel, PDM, DM, DMShow) values (?, 0, '', '01', '汉')"_s,
               {list(codelist::kNation)});

    const SchemaUpgradeReport first = runSchemaUpgrade(db);
    // One shipped code, nation 01, is already present, so the upgrade adds every other one, and
    // the hand-typed text for that code is kept instead of replaced.
    EXPECT_EQ(first.codesAdded, shippedCodes().size() - 1);
    EXPECT_EQ(rowsOf(db, list(codelist::kNation)), 58);
    EXPECT_EQ(db.scalar(u"select DMShow from tb_DMJ where DMJMC=? and DM='01'"_s, {list(codelist::kNation)}).toString(),
              u"汉"_s);
    EXPECT_EQ(readSchemaRevision(db, schemaversion::codeListRevisionItem()), kCodeListRevision);

    // A second run adds nothing, and the table still holds exactly one row per shipped code.
    const SchemaUpgradeReport second = runSchemaUpgrade(db);
    EXPECT_EQ(second.codesAdded, 0);
    EXPECT_EQ(db.scalar(u"select count(*) from tb_DMJ"_s).toInt(), shippedCodes().size());
}

INSTANTIATE_TEST_SUITE_P(Engines, CodeListsTest, ::testing::ValuesIn(quorvel::test::availableEngines()),
                         quorvel::test::engineName);
