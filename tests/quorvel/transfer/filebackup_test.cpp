/*
 * Exercises backupDatabaseFile, restoreDatabaseFile and FileRestore on SQLite files in a temporary
 * folder laid out as DB/cvkh.db. Every test starts from a current-schema database holding one
 * inspection, 当前考察, and checks results by reading inspection names back through fresh connections.
 * The cases cover a backup taken while another connection holds an uncommitted write, a refused
 * backup onto the live file, a restore that keeps the replaced file under a dated name, refusals
 * of unsuitable files that leave the database byte for byte unchanged, the upgrade of an old
 * schema, and a replace without a prepare.
 */
#include "database/database.h"
#include "database/helpers/confstore.h"
#include "database/schema/schemacreator.h"
#include "database/schema/schemaversion.h"
#include "inspection/inspectionexport.h"
#include "legacyschema.h"
#include "transfer/filebackup.h"
#include "transfer/restorecheck.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

using namespace Qt::StringLiterals;

std::unique_ptr<Database> openFile(const QString &path)
{
    QString error;
    auto db = Database::open(ConnectionSettings::sqlite(path), &error);
    // A failed open is a non-fatal failure, and the empty pointer is still returned to the caller.
    EXPECT_TRUE(db) << error.toStdString();
    return db;
}

// A database file with the current schema and one inspection.
void makeDatabase(const QString &path, const QString &inspectionName)
{
    // An empty file is created first so the open finds an existing, empty SQLite database to give
    // the schema.
    QFile(path).open(QIODevice::WriteOnly);
    auto db = openFile(path);
    createSchema(*db);
    db->execute(u"insert into tb_khManage (khName) values (?)"_s, {inspectionName});
}

QStringList inspectionNames(const QString &path)
{
    auto db = openFile(path);
    QStringList names;
    // Ordering by id lists inspections in insertion order, so expected lists put later inserts
    // last.
    QSqlQuery q = db->query(u"select khName from tb_khManage order by id"_s);
    while (q.next())
        names << q.value(0).toString();
    return names;
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

class FileBackupTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // This initialiser relies on dir being declared, and so constructed, before database.
    QString database = dir.filePath(u"DB/cvkh.db"_s);
    void SetUp() override
    {
        QDir().mkpath(dir.filePath(u"DB"_s));
        makeDatabase(database, u"当前考察"_s);
    }
};

TEST_F(FileBackupTest, BackupDuringAnOpenWriteElsewhereHoldsOnlyCommittedData)
{
    auto program = openFile(database);
    auto writer = openFile(database);
    writer->beginTransaction();
    // The row stays uncommitted while the backup runs and is committed only afterwards, so a
    // backup holding it would have read uncommitted data.
    writer->execute(u"insert into tb_khManage (khName) values ('未提交')"_s);

    // The target folder name and the file name contain non-ASCII text and a space.
    const QString backup = dir.filePath(u"备份/cvkh 2026.khbak"_s);
    QDir().mkpath(dir.filePath(u"备份"_s));
    const Outcome outcome = backupDatabaseFile(*program, backup);
    writer->commit();
    ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
    EXPECT_EQ(outcome.message, u"备份完成!"_s);
    EXPECT_EQ(inspectionNames(backup), QStringList{u"当前考察"_s});
    EXPECT_EQ(openFile(backup)->scalar(u"pragma integrity_check"_s).toString(), u"ok"_s);
    // Nothing but the backup is left in its folder (no temporary file).
    EXPECT_EQ(QDir(dir.filePath(u"备份"_s)).entryList(QDir::Files), QStringList{u"cvkh 2026.khbak"_s});
}

TEST_F(FileBackupTest, BackupOntoTheDatabaseFileItselfIsRefused)
{
    auto program = openFile(database);
    const Outcome outcome = backupDatabaseFile(*program, database);
    EXPECT_FALSE(outcome.ok);
    // After the refusal the live database must still accept writes and keep its earlier row.
    program->execute(u"insert into tb_khManage (khName) values ('之后')"_s);
    EXPECT_EQ(inspectionNames(database), (QStringList{u"当前考察"_s, u"之后"_s}));
}

TEST_F(FileBackupTest, BackupThenRestoreGivesTheDatabaseBack)
{
    const QString backup = dir.filePath(u"a.khbak"_s);
    {
        auto program = openFile(database);
        ASSERT_TRUE(backupDatabaseFile(*program, backup).ok);
        // This row is added after the backup, so the restore must drop it, while the safety copy
        // must still hold it.
        program->execute(u"insert into tb_khManage (khName) values ('备份后')"_s);
    }
    QString safety;
    // safety receives the path of the copy of the replaced database, and the message must quote it
    // in native separators.
    const Outcome outcome = restoreDatabaseFile(backup, database, &safety);
    ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
    EXPECT_TRUE(outcome.message.startsWith(u"恢复完成！软件将重启。\n"_s)) << outcome.message.toStdString();
    EXPECT_TRUE(outcome.message.contains(QDir::toNativeSeparators(safety))) << outcome.message.toStdString();
    EXPECT_EQ(inspectionNames(database), QStringList{u"当前考察"_s});
    // The restored database's change log ends with the restore.
    EXPECT_EQ(openFile(database)->scalar(u"select kind from tb_changelog order by seq desc"_s).toString(),
              u"data-restored"_s);
    // The replaced database stays beside the new one under a dated name, so that a wrong backup
    // can be undone by restoring it.
    QStringList files = QDir(dir.filePath(u"DB"_s)).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 2) << files.join(u' ').toStdString();
    ASSERT_TRUE(files.removeOne(u"cvkh.db"_s));
    // The safety copy is named cvkh-before-restore- followed by eight digits, a dash and six
    // digits, then .db.
    EXPECT_TRUE(QRegularExpression(u"^cvkh-before-restore-\\d{8}-\\d{6}\\.db$"_s).match(files.at(0)).hasMatch())
        << files.at(0).toStdString();
    EXPECT_EQ(QFileInfo(safety).fileName(), files.at(0));
    EXPECT_EQ(inspectionNames(safety), (QStringList{u"当前考察"_s, u"备份后"_s}));
    // Restoring the safety copy brings back the row added after the backup.
    ASSERT_TRUE(restoreDatabaseFile(safety, database).ok);
    EXPECT_EQ(inspectionNames(database), (QStringList{u"当前考察"_s, u"备份后"_s}));
}

TEST_F(FileBackupTest, WrongFilesAreRefusedAndTheDatabaseStaysAsItWas)
{
    const QString garbage = dir.filePath(u"garbage.khbak"_s);
    {
        QFile f(garbage);
        f.open(QIODevice::WriteOnly);
        // 5000 bytes of 'x' are not an SQLite file at all.
        f.write(QByteArray(5000, 'x'));
    }
    const QString foreign = dir.filePath(u"foreign.khbak"_s);
    {
        QFile(foreign).open(QIODevice::WriteOnly);
        // A valid SQLite file whose only table is unrelated to the program.
        openFile(foreign)->execute(u"create table notes (id integer primary key, body text)"_s);
    }
    const QString newer = dir.filePath(u"newer.khbak"_s);
    makeDatabase(newer, u"新版本"_s);
    // The schema version is raised to 99.5, above the current one.
    writeSchemaVersion(*openFile(newer), u"99.5"_s);
    const QString exported = dir.filePath(u"export.khbak"_s);
    makeDatabase(exported, u"导出"_s);
    // Sets the export mark, so the file must be turned away in favour of importing it.
    ConfSet(*openFile(exported), exportMarkGroup(), exportMarkItem(), u"2026-01-01"_s);

    struct Case
    {
        QString file;
        QString messagePart;
    };
    const Case cases[] = {{garbage, u"不是本系统的数据库备份"_s},
                          {foreign, u"缺少数据表"_s},
                          {newer, u"较新版本"_s},
                          {exported, u"导入考核信息"_s},
                          {dir.filePath(u"missing.khbak"_s), u"找不到文件"_s}};
    // The live database's bytes, taken once before the loop, so each refusal is compared with the
    // untouched original.
    const QByteArray before = bytesOf(database);
    for (const Case &c : cases) {
        const Outcome outcome = restoreDatabaseFile(c.file, database);
        EXPECT_FALSE(outcome.ok) << c.file.toStdString();
        EXPECT_TRUE(outcome.message.contains(c.messagePart)) << outcome.message.toStdString();
        EXPECT_EQ(bytesOf(database), before) << c.file.toStdString();
        // No safety copy or temporary file may appear in DB after a refusal.
        EXPECT_EQ(QDir(dir.filePath(u"DB"_s)).entryList(QDir::Files), QStringList{u"cvkh.db"_s});
    }
    // A file that is no database is refused in the program's words; the engine's English words
    // appear only as a marked detail, if at all.
    const QString garbageMessage = restoreDatabaseFile(garbage, database).message;
    EXPECT_FALSE(garbageMessage.contains(u"file is not a database"_s)) << garbageMessage.toStdString();
    EXPECT_TRUE(garbageMessage.contains(u"不是本系统的数据库文件"_s)) << garbageMessage.toStdString();
    // Shows the message layout: the fixed heading, the reason on the next line, then a blank line
    // and the engine's own text after 详细信息：.
    const QString foreignMessage = notABackupMessage(u"无法读取该文件中的数据。"_s, u"disk I/O error"_s);
    EXPECT_EQ(foreignMessage,
              u"所选文件不是本系统的数据库备份，无法恢复。\n无法读取该文件中的数据。\n\n详细信息：disk I/O error"_s);
}

TEST_F(FileBackupTest, AnOlderVersionIsUpgradedWhenRestored)
{
    const QString old = dir.filePath(u"old.khbak"_s);
    QFile(old).open(QIODevice::WriteOnly);
    {
        auto db = openFile(old);
        // The old file gets the schema of version 2.1 rather than the current one.
        test::createLegacySchema(*db, u"2.1"_s);
        db->execute(u"insert into tb_khManage (khName) values ('旧考察')"_s);
    }
    const Outcome outcome = restoreDatabaseFile(old, database);
    ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
    EXPECT_EQ(inspectionNames(database), QStringList{u"旧考察"_s});
    EXPECT_DOUBLE_EQ(readSchemaVersion(*openFile(database)), schemaversion::current());
    // The chosen file itself is only read.
    EXPECT_NE(readSchemaVersion(*openFile(old)), schemaversion::current());
}

TEST_F(FileBackupTest, ARefusedPreparationKeepsTheDatabaseAndAReplaceWithoutOneIsRefused)
{
    FileRestore restore(database);
    // replace with no prepared file is refused, and so is prepare on a path that does not exist;
    // the live database keeps its single inspection.
    EXPECT_FALSE(restore.replace().ok);
    EXPECT_FALSE(restore.prepare(dir.filePath(u"none"_s)).ok);
    EXPECT_EQ(inspectionNames(database), QStringList{u"当前考察"_s});
}
