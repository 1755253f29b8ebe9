/*
 * Checks the Postgres backup and restore of a whole server database. It covers a round trip that
 * ends other connections and keeps a dump of the replaced database. It also covers the refusal of
 * files that are no backup or that belong to another program. Every test runs only when
 * QUORVEL_TEST_PG is set, on a scratch database that the fixture fills with the schema and one
 * inspection row. inspectionNames lists the rows in id order, so the tests can tell which rows a
 * restore brought back.
 */
#include "database/database.h"
#include "database/dberror.h"
#include "database/schema/schemacreator.h"
#include "database/schema/schemaversion.h"
#include "testdatabase.h"
#include "transfer/databaseinuse.h"
#include "transfer/serverbackup.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using namespace Qt::StringLiterals;

QStringList inspectionNames(const Database &db)
{
    QStringList names;
    // Ordering by id gives the rows in insertion order, which the expected lists follow.
    QSqlQuery q = db.query(u"select khName from tb_khManage order by id"_s);
    while (q.next())
        names << q.value(0).toString();
    return names;
}

std::unique_ptr<Database> reconnect(const ConnectionSettings &settings)
{
    QString error;
    auto db = Database::open(settings, &error);
    // A failed open marks the test failed and returns an empty pointer, which callers assert on.
    EXPECT_TRUE(db) << error.toStdString();
    return db;
}

} // namespace

class ServerBackupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QUORVEL_TEST_PG"))
            GTEST_SKIP() << "QUORVEL_TEST_PG is not set";
        scratch = std::make_unique<ScratchDatabase>(DbEngine::Postgres);
        createSchema(scratch->db());
        scratch->db().execute(u"insert into tb_khManage (khName) values ('备份时的考察')"_s);
    }
    std::unique_ptr<ScratchDatabase> scratch;
    // Backups and safety dumps are written here and removed with the fixture.
    QTemporaryDir dir;
};

TEST_F(ServerBackupTest, RoundTripEndsOtherConnectionsAndGivesTheDataBack)
{
    const ConnectionSettings settings = scratch->settings();
    // The backup path holds non-ASCII letters and a space.
    const QString backup = dir.filePath(u"服务器 备份.khbak"_s);
    const Outcome written = backupServerDatabase(settings, backup);
    ASSERT_TRUE(written.ok) << written.message.toStdString();
    EXPECT_GT(QFile(backup).size(), 0);

    scratch->db().execute(u"insert into tb_khManage (khName) values ('备份后的考察')"_s);
    // A second session on the same database, which the restore must end.
    auto other = scratch->openAnother();
    EXPECT_GE(DatabaseInUse::otherServerSessions(*other), 1);

    QString safety;
    // The last argument receives the path of the dump of the database as it was before the
    // restore.
    const Outcome restored = restoreServerDatabase(settings, backup, dir.filePath(u"DB"_s), &safety);
    ASSERT_TRUE(restored.ok) << restored.message.toStdString();
    EXPECT_TRUE(restored.message.startsWith(u"恢复完成！软件将重启。\n"_s)) << restored.message.toStdString();
    EXPECT_TRUE(restored.message.contains(QDir::toNativeSeparators(safety)));
    // The replaced database is kept as a dump in the given folder: restoring it brings the data
    // of before the restore back.
    EXPECT_TRUE(QFileInfo(safety).fileName().startsWith(settings.databaseName + u"-before-restore-"_s));
    EXPECT_EQ(QFileInfo(safety).absolutePath(), QFileInfo(dir.filePath(u"DB"_s)).absoluteFilePath());
    EXPECT_GT(QFile(safety).size(), 0);
    // The other connection was ended; a new one sees the data of the backup.
    EXPECT_THROW(other->query(u"select 1"_s), DbError);
    auto fresh = reconnect(settings);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(inspectionNames(*fresh), QStringList{u"备份时的考察"_s});
    EXPECT_DOUBLE_EQ(readSchemaVersion(*fresh), schemaversion::current());
    // The fresh connection is dropped before the second restore replaces the database again.
    fresh.reset();
    // Restoring the safety dump without a folder argument brings back the state with both rows.
    ASSERT_TRUE(restoreServerDatabase(settings, safety).ok);
    fresh = reconnect(settings);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(inspectionNames(*fresh), (QStringList{u"备份时的考察"_s, u"备份后的考察"_s}));
}

TEST_F(ServerBackupTest, AFileThatIsNoServerBackupIsRefusedAndTheDatabaseStays)
{
    const ConnectionSettings settings = scratch->settings();
    const QString garbage = dir.filePath(u"garbage.khbak"_s);
    {
        QFile f(garbage);
        f.open(QIODevice::WriteOnly);
        // The text starts like a pg_dump custom-format archive, but nothing valid follows.
        f.write("PGDMP but not really");
    }
    const Outcome outcome = restoreServerDatabase(settings, garbage);
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.message.contains(u"不是本系统的数据库备份"_s)) << outcome.message.toStdString();
    EXPECT_EQ(inspectionNames(scratch->db()), QStringList{u"备份时的考察"_s});
}

TEST_F(ServerBackupTest, ADumpOfAnotherProgramsDatabaseIsRefused)
{
    ScratchDatabase foreign(DbEngine::Postgres);
    // A database with a table of its own and none of this program's schema.
    foreign.db().execute(u"create table notes (id serial primary key, body text)"_s);
    const QString backup = dir.filePath(u"foreign.khbak"_s);
    ASSERT_TRUE(backupServerDatabase(foreign.settings(), backup).ok);

    const Outcome outcome = restoreServerDatabase(scratch->settings(), backup);
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.message.contains(u"缺少数据表"_s)) << outcome.message.toStdString();
    EXPECT_EQ(inspectionNames(scratch->db()), QStringList{u"备份时的考察"_s});
    auto admin = reconnect(testServerSettings());
    // The escaped underscore matches only a literal underscore, so no database named after the
    // target followed by an underscore and a suffix may be left over.
    EXPECT_EQ(admin
                  ->scalar(u"select count(*) from pg_database where datname like ?"_s,
                           {scratch->settings().databaseName + u"\\_%"_s})
                  .toInt(),
              0);
}
