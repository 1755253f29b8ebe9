/*
 * Tests the maintenance command, the manual column upgrade and the choices of the database set-up
 * wizard. A maintenance command is text whose first line must equal the access word exactly; the
 * word follows the MaintenanceAccessWord registry setting once that is written, and the remaining
 * lines run as one statement. ScratchRegistry points registry reads and writes at a file in a
 * temporary folder while it lives. The wizard tests move the application path into a temporary
 * folder, then check the files and the KhDbType and KhDbPath values each choice leaves.
 */
#include "core/apppaths.h"
#include "core/registry.h"
#include "database/database.h"
#include "database/dberror.h"
#include "database/schema/schemacreator.h"
#include "database/schema/schemaversion.h"
#include "database/upgrade/databaseinitwizard.h"
#include "database/upgrade/maintenancecommand.h"
#include "database/upgrade/manualcolumnupgrade.h"
#include "testdatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace Qt::StringLiterals;
using quorvel::test::ScratchDatabase;

namespace {

// Registry values of the test go to a settings file of its own.
class ScratchRegistry
{
public:
    // The destructor passes an empty path, clearing the file setting before the temporary folder
    // is deleted.
    ScratchRegistry() { setRegistryFile(QDir(m_dir.path()).filePath(u"registry.ini"_s)); }
    ~ScratchRegistry() { setRegistryFile({}); }

private:
    QTemporaryDir m_dir;
};

// Creates an empty file after making its parent folders; the file is closed when it goes out of
// scope.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

} // namespace

TEST(MaintenanceCommand, FirstLineMustBeTheAccessWord)
{
    ScratchRegistry registry;
    // A command is accepted only when its first line is the word exactly. A trailing space, a
    // capital letter, a blank first line, or the word on a later line each refuses it. A "\r\n"
    // after the word is removed, and the later lines keep their own breaks.
    const struct
    {
        QString text;
        bool accepted;
        QString statement;
    } cases[] = {
        {maintenanceCommandIntro(), false, {}},
        {u"brindoxe\nupdate tb_cp\nset cpmc='x'"_s, true, u"update tb_cp\nset cpmc='x'"_s},
        {u"brindoxe\r\nselect 1"_s, true, u"select 1"_s},
        {u"brindoxe \nselect 1"_s, false, {}},
        {u"Brindoxe\nselect 1"_s, false, {}},
        {u"\nbrindoxe\nselect 1"_s, false, {}},
        {u"select 1\nbrindoxe"_s, false, {}},
        {QString(), false, {}},
    };
    for (const auto &c : cases) {
        QString statement;
        const Outcome outcome = parseMaintenanceCommand(c.text, &statement);
        EXPECT_EQ(outcome.ok, c.accepted) << c.text.toStdString();
        if (c.accepted) {
            EXPECT_EQ(statement, c.statement);
        } else {
            EXPECT_EQ(outcome.message, u"命令错误."_s);
        }
    }

    // The word is a setting now; the old word no longer opens the command once it is changed.
    RegWrite(u"MaintenanceAccessWord"_s, u"new-word"_s);
    QString statement;
    EXPECT_FALSE(parseMaintenanceCommand(u"brindoxe\nselect 1"_s, &statement).ok);
    EXPECT_TRUE(parseMaintenanceCommand(u"new-word\nselect 1"_s, &statement).ok);
}

class DatabaseCommandsTest : public ::testing::TestWithParam<DbEngine>
{};

TEST_P(DatabaseCommandsTest, MaintenanceCommandRunsTheRestAsOneStatement)
{
    ScratchRegistry registry;
    ScratchDatabase scratch(GetParam());
    Database &db = scratch.db();
    createSchema(db);

    EXPECT_TRUE(
        runMaintenanceCommand(db, u"brindoxe\ninsert into tb_conf (GID, ItemID, ItemV)\nvalues ('a', 'b', 'c')"_s));
    EXPECT_EQ(db.scalar(u"select ItemV from tb_conf where GID='a'"_s).toString(), u"c"_s);

    const int rows = db.scalar(u"select count(*) from tb_conf"_s).toInt();
    // A wrong word must run nothing, so the row count stays the same.
    const Outcome refused = runMaintenanceCommand(db, u"brindoxx\ndelete from tb_conf"_s);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(db.scalar(u"select count(*) from tb_conf"_s).toInt(), rows);

    // With the right word, a statement that fails throws DbError instead of returning a failed
    // Outcome.
    EXPECT_THROW(runMaintenanceCommand(db, u"brindoxe\nselect * from no_such_table"_s), DbError);
}

TEST_P(DatabaseCommandsTest, ManualColumnUpgradeAddsOnlyMissingColumns)
{
    ScratchDatabase scratch(GetParam());
    Database &db = scratch.db();
    createSchema(db);
    EXPECT_EQ(runManualColumnUpgrade(db), 0);

    db.execute(u"alter table tb_cp drop column UnValidP"_s);
    db.execute(u"alter table tb_cpdetail drop column tValidP"_s);
    // Two columns were dropped, so exactly two are added back; the second check spells the table
    // name in a different case.
    EXPECT_EQ(runManualColumnUpgrade(db), 2);
    EXPECT_TRUE(db.columnExists(u"tb_cp"_s, u"UnValidP"_s));
    EXPECT_TRUE(db.columnExists(u"tb_CpDetail"_s, u"tValidP"_s));

    // Inside a caller's transaction the failures leave the transaction usable.
    Transaction tx(db);
    EXPECT_EQ(runManualColumnUpgrade(db), 0);
    EXPECT_EQ(db.scalar(u"select count(*) from tb_cp"_s).toInt(), 0);
    tx.commit();
}

INSTANTIATE_TEST_SUITE_P(Engines, DatabaseCommandsTest, ::testing::ValuesIn(quorvel::test::availableEngines()),
                         quorvel::test::engineName);

TEST(DbInitWizard, TestDataChoiceLeavesTheEmptyTemplate)
{
    ScratchRegistry registry;
    QTemporaryDir appDir;
    // From here on, databaseFile, emptyTemplateFile and dbFolder all resolve inside appDir.
    AppPaths::setAppPath(appDir.path());
    QString error;
    ASSERT_TRUE(createEmptyTemplateFile(AppPaths::databaseFile(), &error)) << error.toStdString();
    {
        auto db = Database::open(ConnectionSettings::sqlite(AppPaths::databaseFile()), &error);
        ASSERT_TRUE(db);
        // This row must be gone once the choice has been applied, which shows that the database
        // file ends up replaced rather than kept.
        db->insert(u"tb_cadre"_s, {u"xm"_s}, {u"张三"_s}, u"CadreID"_s);
    }
    // No template yet: it is written first.
    ASSERT_FALSE(QFile::exists(AppPaths::emptyTemplateFile()));

    const Outcome outcome = dbinitwizard::applyChoice(DbInitChoice::UseTestData);
    ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
    EXPECT_EQ(RegRead(u"KhDbType"_s), u"1"_s);
    // Native separators are converted first, so the comparison holds on any platform.
    EXPECT_EQ(QDir::fromNativeSeparators(RegRead(u"KhDbPath"_s)), AppPaths::databaseFile());
    EXPECT_TRUE(QFile::exists(AppPaths::emptyTemplateFile()));

    auto db = Database::open(ConnectionSettings::sqlite(AppPaths::databaseFile()), &error);
    ASSERT_TRUE(db) << error.toStdString();
    EXPECT_EQ(db->scalar(u"select count(*) from tb_cadre"_s).toInt(), 0);
    EXPECT_DOUBLE_EQ(readSchemaVersion(*db), 2.29);
    QStringList files = QDir(AppPaths::dbFolder()).entryList(QDir::Files);
    // Sorting makes the comparison independent of the order in which the folder is listed.
    files.sort();
    EXPECT_EQ(files, (QStringList{u"KhEmpty.db"_s, u"cvkh.db"_s})); // no temporary file left behind
}

TEST(DbInitWizard, CadreSystemChoicesSetTheRegistryValues)
{
    ScratchRegistry registry;
    QTemporaryDir dir;
    const QString withDatabase = QDir(dir.path()).filePath(u"D/Pellmire系统"_s);
    const QString withProgramOnly = QDir(dir.path()).filePath(u"E/Pellmire系统"_s);
    const QString missing = QDir(dir.path()).filePath(u"C/Pellmire系统"_s);
    touch(QDir(withDatabase).filePath(u"Db/Cadre.db"_s));
    touch(QDir(withProgramOnly).filePath(u"Pellmire.exe"_s));

    // The first candidate that holds Db/Cadre.db wins; when none does, the first candidate is
    // returned, even a missing one.
    EXPECT_EQ(dbinitwizard::presetCadreSystemFolder({missing, withDatabase, withProgramOnly}), withDatabase);
    EXPECT_EQ(dbinitwizard::presetCadreSystemFolder({missing, withProgramOnly}), missing);
    // The check looks for the program, not the database: the folder with only the database is
    // refused, and the folder with only the program is accepted.
    EXPECT_EQ(dbinitwizard::checkCadreSystemFolder(withDatabase).message, u"没有找到Pellmire系统，请指定所在位置！"_s);
    EXPECT_TRUE(dbinitwizard::checkCadreSystemFolder(withProgramOnly).ok);

    // A local folder with the database gives type 2 and points at its Db/Cadre.db; a folder with
    // only the program gives type 3.
    ASSERT_TRUE(dbinitwizard::applyChoice(DbInitChoice::LinkLocalCadreSystem, withDatabase).ok);
    EXPECT_EQ(RegRead(u"KhDbType"_s), u"2"_s);
    EXPECT_EQ(QDir::fromNativeSeparators(RegRead(u"KhDbPath"_s)), QDir(withDatabase).filePath(u"Db/Cadre.db"_s));

    ASSERT_TRUE(dbinitwizard::applyChoice(DbInitChoice::LinkLocalCadreSystem, withProgramOnly).ok);
    EXPECT_EQ(RegRead(u"KhDbType"_s), u"3"_s);
    // Resetting the type to 1 proves that the network choice writes type 3 itself.
    RegWrite(u"KhDbType"_s, u"1"_s);
    ASSERT_TRUE(dbinitwizard::applyChoice(DbInitChoice::LinkNetworkCadreSystem).ok);
    EXPECT_EQ(RegRead(u"KhDbType"_s), u"3"_s);
}
