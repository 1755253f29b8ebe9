/*
 * Runs the transfer commands of the command line in-process and checks their exit status, their
 * printed text and their effect on the database. The status is 0 for success, 1 for a refusal or
 * failure and 2 for wrong arguments. The SQLite test walks one data folder through init, backup, a
 * refused and a successful restore, and a refused and a successful import. The Postgres test runs
 * only when QUORVEL_TEST_PG is set and checks that a restore is refused while a connection is
 * open.
 */
#include "clirun.h"
#include "database/database.h"
#include "database/schema/schemacreator.h"
#include "core/progress.h"
#include "inspection/inspectionexport.h"
#include "testdatabase.h"
#include "transfer/databaseinuse.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using namespace Qt::StringLiterals;

int inspections(const QString &databaseFile)
{
    auto db = Database::open(ConnectionSettings::sqlite(databaseFile), nullptr);
    // Returns -1 when the file cannot be opened, so a count is never confused with a missing
    // database.
    return db ? db->scalar(u"select count(*) from tb_khManage"_s).toInt() : -1;
}

} // namespace

TEST(TransferCliTest, BackupRestoreAndImportFromTheCommandLine)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(u"data"_s);
    // init creates the data folder with its database under DB.
    ASSERT_EQ(runCli({u"--data-dir"_s, data, u"init"_s}).status, 0);
    const QString database = QDir(data).filePath(u"DB/cvkh.db"_s);
    {
        auto db = Database::open(ConnectionSettings::sqlite(database), nullptr);
        db->execute(u"insert into tb_khManage (khName) values ('甲')"_s);
    }

    const QString backup = dir.filePath(u"nightly.khbak"_s);
    const CliResult written = runCli({u"--data-dir"_s, data, u"backup"_s, backup});
    ASSERT_EQ(written.status, 0) << written.err.toStdString();
    EXPECT_TRUE(written.out.contains(QDir::toNativeSeparators(backup))) << written.out.toStdString();
    // The backup is itself a SQLite database that can be opened and counted.
    EXPECT_EQ(inspections(backup), 1);

    {
        auto db = Database::open(ConnectionSettings::sqlite(database), nullptr);
        db->execute(u"insert into tb_khManage (khName) values ('乙')"_s);
        // While a program holds the database, a restore is refused and nothing changes.
        DatabaseInUse inUse(*db);
        const CliResult refused = runCli({u"--data-dir"_s, data, u"restore"_s, backup});
        EXPECT_EQ(refused.status, 1);
        EXPECT_FALSE(refused.err.isEmpty());
        EXPECT_EQ(inspections(database), 2);
    }
    // With the in-use marker released at the end of the block, the same restore succeeds and drops
    // the second row.
    const CliResult restored = runCli({u"--data-dir"_s, data, u"restore"_s, backup});
    ASSERT_EQ(restored.status, 0) << restored.err.toStdString();
    EXPECT_TRUE(restored.out.contains(QDir::toNativeSeparators(backup)));
    EXPECT_EQ(inspections(database), 1);

    // A whole database is not an export file: the import refuses it and adds nothing.
    const CliResult wrong = runCli({u"--data-dir"_s, data, u"import-inspections"_s, backup});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_EQ(inspections(database), 1);

    const QString exported = dir.filePath(u"考核导出.db"_s);
    {
        const QString other = dir.filePath(u"other.db"_s);
        QFile(other).open(QIODevice::WriteOnly);
        auto db = Database::open(ConnectionSettings::sqlite(other), nullptr);
        createSchema(*db);
        db->execute(u"insert into tb_khManage (id, khName) values (1, '外出考察')"_s);
        NullProgress none;
        ASSERT_TRUE(exportInspections(*db, {1}, exported, dir.filePath(u"khOut.db"_s), none).ok);
    }
    const CliResult imported = runCli({u"--data-dir"_s, data, u"import-inspections"_s, exported});
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    EXPECT_TRUE(imported.out.startsWith(u"Imported 1 inspection(s)"_s)) << imported.out.toStdString();
    EXPECT_EQ(inspections(database), 2);
    // The import leaves its work copy khIn.db in the DB folder.
    EXPECT_TRUE(QFile::exists(QDir(data).filePath(u"DB/khIn.db"_s)));

    // Each command with a wrong number of arguments is a usage error.
    for (const QStringList &args :
         {QStringList{u"backup"_s}, QStringList{u"restore"_s, u"a"_s, u"b"_s}, QStringList{u"import-inspections"_s}})
        EXPECT_EQ(runCli(QStringList{u"--data-dir"_s, data} + args).status, 2) << args.join(u' ').toStdString();
}

TEST(TransferCliTest, ServerRestoreIsRefusedWhileAnotherConnectionIsOpen)
{
    if (qEnvironmentVariableIsEmpty("QUORVEL_TEST_PG"))
        GTEST_SKIP() << "QUORVEL_TEST_PG is not set";
    QTemporaryDir dir;
    const QString backup = dir.filePath(u"server.khbak"_s);
    ScratchDatabase scratch(DbEngine::Postgres);
    createSchema(scratch.db());
    scratch.db().execute(u"insert into tb_khManage (khName) values ('服务器')"_s);
    // The connection settings are passed to --pg as text.
    const QString conninfo = scratch.settings().describe();
    const CliResult written = runCli({u"--pg"_s, conninfo, u"backup"_s, backup});
    ASSERT_EQ(written.status, 0) << written.err.toStdString();

    scratch.db().execute(u"insert into tb_khManage (khName) values ('之后')"_s);
    // scratch keeps its own connection open, so the restore is refused and both rows stay.
    const CliResult refused = runCli({u"--pg"_s, conninfo, u"restore"_s, backup});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains(u"in use"_s)) << refused.err.toStdString();
    EXPECT_EQ(scratch.db().scalar(u"select count(*) from tb_khManage"_s).toInt(), 2);
}
