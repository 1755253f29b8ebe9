/*
 * Tests runSchemaUpgrade, readSchemaVersion and writeSchemaVersion on legacy databases that
 * createLegacySchema builds at a chosen version, once for each engine in availableEngines. Each
 * test opens a fresh ScratchDatabase and may alter the legacy schema to force one path: no version
 * row, a column already present, a dropped table, or missing indexes. It then runs the upgrade and
 * checks the returned SchemaUpgradeReport, the stored columns and the version row. Several
 * expectations come from schemaUpgradeSteps and schemaTables through the helpers below, so they
 * follow the step list instead of repeating it.
 */
#include "database/database.h"
#include "database/dberror.h"
#include "database/schema/schemacatalog.h"
#include "database/schema/schemaversion.h"
#include "database/upgrade/schemaupgrade.h"
#include "database/upgrade/upgradestep.h"
#include "legacyschema.h"
#include "testdatabase.h"

#include <gtest/gtest.h>

using namespace quorvel;
using namespace Qt::StringLiterals;
using quorvel::test::createLegacySchema;
using quorvel::test::ScratchDatabase;

namespace {

// Thresholds of the steps that apply on this engine above a version.
QStringList stepsAbove(double version, DbEngine engine)
{
    // Thresholds are collected in the step list's own order, so the result can be compared
    // directly with SchemaUpgradeReport::stepsRun.
    QStringList thresholds;
    for (const UpgradeStep &step : schemaUpgradeSteps()) {
        // The comparison is strict: a database already at a step's threshold value does not get
        // that step again. Steps that do not apply to this engine are left out even when they are
        // above the version.
        if (version < step.thresholdValue() && step.appliesTo(engine))
            thresholds << step.threshold;
    }
    return thresholds;
}

// Every table of the current schema is there with exactly its columns, in the same order.
void expectCurrentSchema(const Database &db)
{
    // Every table of the current schema is checked, so a step that forgets a column fails here and
    // names the table.
    for (const TableDef &table : schemaTables()) {
        const QStringList stored = db.columnNames(table.name);
        // Both sides are lower-cased, so only a difference in letter case is forgiven. Missing,
        // extra or reordered columns still fail the comparison.
        QStringList expected;
        for (const QString &name : table.columnNames())
            expected << name.toLower();
        QStringList actual;
        for (const QString &name : stored)
            actual << name.toLower();
        // Streaming the table name makes a failure say which table is wrong.
        EXPECT_EQ(actual, expected) << table.name.toStdString();
    }
}

// Returns the stored text, not a parsed number, so tests can compare it exactly with
// schemaversion::currentText().
QString versionRow(const Database &db)
{
    return db.scalar(u"select ItemV from tb_conf where GID='考核系统' and ItemID='Version'"_s).toString();
}

} // namespace

// A value-parameterised fixture, so every TEST_P below runs once for each engine passed to
// INSTANTIATE_TEST_SUITE_P at the end of the file.
class SchemaUpgradeTest : public ::testing::TestWithParam<DbEngine>
{};

TEST_P(SchemaUpgradeTest, DatabaseWithoutVersionRowRunsEveryStepOnceThenNone)
{
    ScratchDatabase scratch(GetParam());
    Database &db = scratch.db();
    // A null version text gives a legacy database without a version row. The report is expected to
    // read this as version 0.
    createLegacySchema(db, QString());
    // The table is absent before the upgrade, so finding it in expectCurrentSchema later shows
    // that the steps created it.
    ASSERT_FALSE(db.tableExists(u"tb_tjdptj"_s));

    const SchemaUpgradeReport first = runSchemaUpgrade(db);
    EXPECT_EQ(first.versionBefore, 0);
    EXPECT_DOUBLE_EQ(first.versionAfter, schemaversion::current());
    // With version 0, every step that applies to the engine is expected, in list order.
    EXPECT_EQ(first.stepsRun, stepsAbove(0, db.engine()));
    if (db.engine() == DbEngine::Sqlite) {
        // tb_querytemp came with step 2.189; its second creation is the last statement of 2.249.
        ASSERT_EQ(first.failedStatements.size(), 1);
        EXPECT_TRUE(first.failedStatements[0].startsWith(u"create table tb_querytemp"_s));
    } else {
        EXPECT_TRUE(first.failedStatements.isEmpty()) << first.failedStatements.join(u'\n').toStdString();
    }
    expectCurrentSchema(db);
    EXPECT_EQ(versionRow(db), schemaversion::currentText());
    // The upgrade is expected to write exactly one version row rather than add a second one next
    // to an old one.
    EXPECT_EQ(db.scalar(u"select count(*) from tb_conf where ItemID='Version'"_s).toInt(), 1);

    // A second run starts at the current version. It is expected to run no step and to leave the
    // row count unchanged.
    const SchemaUpgradeReport second = runSchemaUpgrade(db);
    EXPECT_DOUBLE_EQ(second.versionBefore, schemaversion::current());
    EXPECT_TRUE(second.stepsRun.isEmpty());
    EXPECT_EQ(db.scalar(u"select count(*) from tb_conf where ItemID='Version'"_s).toInt(), 1);
}

TEST_P(SchemaUpgradeTest, Version218GetsOnlyTheLaterSteps)
{
    ScratchDatabase scratch(GetParam());
    Database &db = scratch.db();
    // A database at 2.18 already has the columns up to step 2.179, as the assertions below confirm
    // before the upgrade.
    createLegacySchema(db, u"2.18"_s);
    ASSERT_TRUE(db.columnExists(u"tb_cpbi"_s, u"ifz4"_s));
    ASSERT_FALSE(db.tableExists(u"tb_querytemp"_s));
    ASSERT_FALSE(db.columnExists(u"tb_cp"_s, u"tbrlb6"_s));
    // Values stored before the upgrade are read back at the end, to show that the later steps keep
    // existing tb_cpbi data.
    db.execute(u"insert into tb_cpbi (bid, cpi, qz, itemnum, ifz1) values (1, '责任心', 3, 4, 95)"_s);

    const SchemaUpgradeReport report = runSchemaUpgrade(db);
    EXPECT_DOUBLE_EQ(report.versionBefore, 2.18);
    // Every listed threshold lies above 2.18. Step 2.189 only applies on Sqlite, so it is
    // prepended for that engine alone.
    QStringList expected{u"2.199"_s, u"2.209"_s, u"2.219"_s, u"2.229"_s, u"2.239"_s,
                         u"2.249"_s, u"2.259"_s, u"2.269"_s, u"2.279"_s, u"2.289"_s};
    if (db.engine() == DbEngine::Sqlite)
        expected.prepend(u"2.189"_s);
    EXPECT_EQ(report.stepsRun, expected);
    // 2.179 is below 2.18, so running it again would mean the version was read wrongly.
    EXPECT_FALSE(report.stepsRun.contains(u"2.179"_s));
    expectCurrentSchema(db);
    EXPECT_EQ(db.scalar(u"select qz from tb_cpbi"_s).toInt(), 3);
    EXPECT_EQ(db.scalar(u"select ifz1 from tb_cpbi"_s).toInt(), 95);
    EXPECT_EQ(versionRow(db), schemaversion::currentText());
}

TEST_P(SchemaUpgradeTest, WeightsStoredRoundedAreCopiedAgainAndTheEventsAskForANewRun)
{
    ScratchDatabase scratch(GetParam());
    Database &db = scratch.db();
    createLegacySchema(db, u"2.27"_s);
    // Each form stores weights qz1 and qz2, with qz3 and qz4 fixed at 1.
    const auto form = [&](double qz1, double qz2) {
        return int(db.insert(u"tb_cpb"_s, {u"name"_s, u"khmethod"_s, u"qz1"_s, u"qz2"_s, u"qz3"_s, u"qz4"_s},
                             {u"表"_s, 1, qz1, qz2, 1.0, 1.0}, u"id"_s));
    };
    // Each event stores its own copy of the weights and points to its form through cpbId.
    const auto event = [&](int formId, double qz1, double qz2) {
        return int(db.insert(u"tb_cp"_s, {u"cpbId"_s, u"khmethod"_s, u"qz1"_s, u"qz2"_s, u"qz3"_s, u"qz4"_s},
                             {formId, 1, qz1, qz2, 1.0, 1.0}, u"id"_s));
    };
    const int proportions = form(0.6, 0.4);
    const int halves = form(0.5, 2.5);
    // Each case gives the weights stored on the event, the weights expected after the upgrade, and
    // whether a correction row is expected. For example, the form 0.6/0.4 stored as 1/0 is
    // restored to 0.6/0.4, and 0.5/2.5 stored as 1/3 is restored to 0.5/2.5. Weights 2/2 are not
    // what rounding the form gives, so they stay. Whole weights 1/2 already equal the form, so
    // nothing changes.
    const struct
    {
        const char *what;
        int id;
        double qz1, qz2;
        bool corrected;
    } cases[] = {
        {"rounded 0.6/0.4", event(proportions, 1, 0), 0.6, 0.4, true},
        {"already right", event(proportions, 0.6, 0.4), 0.6, 0.4, false},
        {"set apart from the form", event(proportions, 2, 2), 2, 2, false},
        {"halves rounded up", event(halves, 1, 3), 0.5, 2.5, true},
        {"whole weights", event(form(1, 2), 1, 2), 1, 2, false},
    };
    runSchemaUpgrade(db);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(db.scalar(u"select qz1 from tb_cp where id=?"_s, {c.id}).toDouble(), c.qz1);
        EXPECT_DOUBLE_EQ(db.scalar(u"select qz2 from tb_cp where id=?"_s, {c.id}).toDouble(), c.qz2);
        // Corrections are expected to leave one tb_conf row per corrected event, keyed by the
        // event id as text, and none for the others.
        EXPECT_EQ(
            db.scalar(u"select count(*) from tb_conf where GID='权重更正' and ItemID=?"_s, {QString::number(c.id)})
                .toInt(),
            c.corrected ? 1 : 0);
    }
}

TEST_P(SchemaUpgradeTest, IgnoredErrorsLetTheStepGoOn)
{
    ScratchDatabase scratch(GetParam());
    Database &db = scratch.db();
    createLegacySchema(db, u"2.13"_s);
    // Adding f9 in advance makes the statement in a later step that adds f9 fail. That step is
    // expected to continue past the failure.
    db.execute(u"alter table tb_cpchart2 add column f9 double precision"_s); // f9 is there already, f10 is not

    const SchemaUpgradeReport report = runSchemaUpgrade(db);
    // The f9 statement is expected to be the first recorded failure. On Sqlite one more statement
    // is expected to fail.
    ASSERT_EQ(report.failedStatements.size(), db.engine() == DbEngine::Sqlite ? 2 : 1);
    EXPECT_TRUE(report.failedStatements[0].contains(u"f9"_s));
    // f10 is added after f9 in the same step, so its presence shows the step went on after the
    // failure.
    EXPECT_TRUE(db.columnExists(u"tb_cpchart2"_s, u"f10"_s));
    EXPECT_TRUE(db.tableExists(u"tb_tjdptj"_s));
    EXPECT_EQ(versionRow(db), schemaversion::currentText());
}

TEST_P(SchemaUpgradeTest, AbandonedStepStopsAtItsFirstFailure)
{
    ScratchDatabase scratch(GetParam());
    Database &db = scratch.db();
    createLegacySchema(db, u"2.17"_s);
    // Adding idesc1 in advance makes that step fail partway through. The step is expected to stop
    // there, while later steps still run.
    db.execute(u"alter table tb_cpbi add column idesc1 varchar(50)"_s);

    const SchemaUpgradeReport report = runSchemaUpgrade(db);
    // QList::value returns an empty string when nothing failed, so this check fails the test
    // instead of indexing out of range.
    EXPECT_TRUE(report.failedStatements.value(0).contains(u"idesc1"_s));
    EXPECT_TRUE(db.columnExists(u"tb_cpbi"_s, u"itemnum"_s)); // ran before the failure
    EXPECT_FALSE(db.columnExists(u"tb_cpbi"_s, u"ifz1"_s));   // the rest of the step was dropped
    EXPECT_FALSE(db.columnExists(u"tb_cpbi"_s, u"ifz4"_s));
    EXPECT_TRUE(db.tableExists(u"tb_wjdc"_s)); // the next steps still ran
    EXPECT_EQ(versionRow(db), schemaversion::currentText());
}

TEST_P(SchemaUpgradeTest, UncaughtErrorEndsTheUpgradeAndKeepsNothing)
{
    ScratchDatabase scratch(GetParam());
    Database &db = scratch.db();
    createLegacySchema(db, u"2.14"_s);
    // Without tb_cpbi, a statement of a later step raises a DbError that no step handles.
    db.execute(u"drop table tb_cpbi"_s);

    EXPECT_THROW(runSchemaUpgrade(db), DbError);
    // Nothing from the failed run is expected to remain: the version row, the tb_ZHPJ table and
    // the ActiveP column all stay as they were at 2.14.
    EXPECT_EQ(versionRow(db), u"2.14"_s);
    EXPECT_FALSE(db.tableExists(u"tb_ZHPJ"_s));
    EXPECT_FALSE(db.columnExists(u"tb_cps"_s, u"ActiveP"_s));
    // The connection is still usable afterwards.
    EXPECT_EQ(db.scalar(u"select count(*) from tb_conf where ItemID='Version'"_s).toInt(), 1);
}

TEST_P(SchemaUpgradeTest, MustSucceedStepIsSkippedWhenItsColumnExists)
{
    ScratchDatabase scratch(GetParam());
    Database &db = scratch.db();
    createLegacySchema(db, u"2.14"_s);
    // A database that has the weights column and the tb_ZHPJ table although its version row is older.
    db.execute(u"alter table tb_cpbi add column qz double precision"_s);
    db.execute(u"insert into tb_cpbi (bid, cpi, qz) values (1, '廉洁', 7)"_s);
    db.execute(u"create table tb_ZHPJ (id integer, cpid integer, qz double precision, khid integer)"_s);

    const SchemaUpgradeReport report = runSchemaUpgrade(db);
    // With the qz column and tb_ZHPJ already present, both steps are expected to be skipped, not
    // run.
    EXPECT_EQ(report.stepsSkipped, (QStringList{u"2.149"_s, u"2.159"_s}));
    EXPECT_EQ(db.scalar(u"select qz from tb_cpbi"_s).toInt(), 7); // the weights are not reset to 1
    // ifz4 comes from a later step, so the steps after the skipped ones still run.
    EXPECT_TRUE(db.columnExists(u"tb_cpbi"_s, u"ifz4"_s));
    EXPECT_EQ(versionRow(db), schemaversion::currentText());
}

TEST_P(SchemaUpgradeTest, VersionTextIsReadAsANumber)
{
    ScratchDatabase scratch(GetParam());
    Database &db = scratch.db();
    db.execute(u"create table tb_conf (GID text, ItemID text, ItemV text)"_s);
    // A tb_conf table without a version row reads as version 0.
    EXPECT_EQ(readSchemaVersion(db), 0);
    const struct
    {
        QString text;
        double version;
    } cases[] = {{u"2.18"_s, 2.18}, {u" 2.27 "_s, 2.27}, {u"abc"_s, 0}, {QString(), 0}, {u"2"_s, 2}};
    for (const auto &c : cases) {
        // The table is emptied each time, so exactly one version row is read per case.
        db.execute(u"delete from tb_conf"_s);
        db.execute(u"insert into tb_conf (GID, ItemID, ItemV) values ('考核系统', 'Version', ?)"_s, {c.text});
        EXPECT_DOUBLE_EQ(readSchemaVersion(db), c.version) << c.text.toStdString();
    }
    // Two rows for the setting: both are set.
    db.execute(u"insert into tb_conf (GID, ItemID, ItemV) values ('考核系统', 'Version', '1.0')"_s);
    // Both rows are expected to carry the new value afterwards, not only the first one.
    writeSchemaVersion(db, u"2.27"_s);
    EXPECT_EQ(db.scalar(u"select count(*) from tb_conf where ItemV='2.27'"_s).toInt(), 2);
}

TEST_P(SchemaUpgradeTest, CurrentDatabaseWithoutTheNewIndexesGetsThemOnce)
{
    ScratchDatabase scratch(GetParam());
    Database &db = scratch.db();
    // At the current version no step applies, so only the index check can change anything.
    createLegacySchema(db, schemaversion::currentText());
    // As the first release made them: without the indexes added since, and no revision row.
    const QStringList later{u"IX_tb_cadre_xm"_s, u"IX_tb_cadre_classid"_s, u"IX_tb_CPInput_CPBYID"_s,
                            u"IX_tb_conf_GID"_s};
    for (const QString &index : later)
        db.execute(u"drop index "_s + index);
    // Removing the revision row makes the upgrade treat the later indexes as not yet added.
    db.execute(u"delete from tb_conf where ItemID=?"_s, {schemaversion::indexRevisionItem()});
    // A row inserted before the indexes are created must still be there afterwards (checked
    // below).
    db.execute(u"insert into tb_cadre (xm, classid) values ('张三', 0)"_s);

    const SchemaUpgradeReport first = runSchemaUpgrade(db);
    EXPECT_TRUE(first.stepsRun.isEmpty());
    QStringList added = first.indexesAdded;
    // Only the set of added indexes is checked, not their order, so both lists are sorted before
    // comparing.
    added.sort();
    QStringList expected = later;
    expected.sort();
    EXPECT_EQ(added, expected);
    for (const QString &index : later)
        EXPECT_TRUE(db.indexExists(index)) << index.toStdString();
    EXPECT_EQ(db.scalar(u"select count(*) from tb_cadre where xm='张三'"_s).toInt(), 1);

    // The second run is expected to add no index.
    const SchemaUpgradeReport second = runSchemaUpgrade(db);
    EXPECT_TRUE(second.indexesAdded.isEmpty());
}

// engineName gives each instance a readable suffix, so a failure shows the engine it ran on.
INSTANTIATE_TEST_SUITE_P(Engines, SchemaUpgradeTest, ::testing::ValuesIn(quorvel::test::availableEngines()),
                         quorvel::test::engineName);
