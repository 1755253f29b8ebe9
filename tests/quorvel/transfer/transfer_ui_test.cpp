/*
 * Drives the backup, restore and import commands the way the user interface runs them. File
 * dialogs are replaced by functions that return a fixed path, questions are answered by a hook,
 * and message boxes are collected by ModalAnswerer. SingleUserData gives each test a SQLite
 * database with one inspection under a temporary application folder. The close callback passed to
 * runRestore records whether the database was closed. The tests check the texts asked and shown
 * and the rows left afterwards; one test repeats the restore against Postgres when QUORVEL_TEST_PG
 * is set.
 */
#include "core/apppaths.h"
#include "core/progress.h"
#include "core/ui/messages.h"
#include "core/ui/tmesbarform.h"
#include "inspection/inspectionexport.h"
#include "database/database.h"
#include "database/datamodule.h"
#include "database/schema/schemacreator.h"
#include "modalanswerer.h"
#include "testdatabase.h"
#include "transfer/ui/transfercommands.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using namespace Qt::StringLiterals;

// A single-user data module on a database file of a temporary folder.
class SingleUserData
{
public:
    SingleUserData()
    {
        // The application path points at the temporary folder, so the DB folder and the database
        // file live there.
        AppPaths::setAppPath(dir.path());
        QDir().mkpath(dir.filePath(u"DB"_s));
        // Opening for writing creates the empty database file before Database::open opens it.
        QFile(databaseFile()).open(QIODevice::WriteOnly);
        QString error;
        auto db = Database::open(ConnectionSettings::sqlite(databaseFile()), &error);
        createSchema(*db);
        db->execute(u"insert into tb_khManage (khName) values ('当前')"_s);
        // The data module takes over the connection, which its main() then returns.
        data.adoptMain(std::move(db));
    }
    QString databaseFile() const { return dir.filePath(u"DB/cvkh.db"_s); }
    // dir is declared before data, so data is destroyed first and the folder is removed only after
    // the database is let go.
    QTemporaryDir dir;
    TDataM data{false};
};

TransferFileDialogs answering(const QString &file)
{
    TransferFileDialogs dialogs;
    // Each lambda captures the path by value, so the dialogs stay valid after answering returns.
    dialogs.backupTarget = [file](QWidget *) { return file; };
    dialogs.restoreSource = [file](QWidget *) { return file; };
    dialogs.exportFile = [file](QWidget *) { return file; };
    return dialogs;
}

class AskedQuestions
{
public:
    explicit AskedQuestions(bool answer)
    {
        // Records every question text and gives the fixed answer; the destructor clears the hook,
        // so the tests let one instance end before creating the next.
        setQuestionHook([this, answer](QWidget *, const Question &q) {
            texts << q.text;
            return answer;
        });
    }
    ~AskedQuestions() { setQuestionHook({}); }
    QStringList texts;
};

} // namespace

TEST(TransferCommandsTest, BackupAsksThenWritesAndRestoreBringsItBackAfterClosingTheDatabase)
{
    SingleUserData fixture;
    const QString backup = fixture.dir.filePath(u"备份.khbak"_s);
    {
        AskedQuestions yes(true);
        ModalAnswerer boxes;
        NullProgress none;
        // No parent widget is given.
        runBackup(nullptr, fixture.data, answering(backup), none);
        EXPECT_EQ(yes.texts, QStringList{u"是否进行数据库备份？"_s});
        EXPECT_EQ(boxes.messages, QStringList{u"备份完成!"_s});
    }
    ASSERT_TRUE(QFile::exists(backup));
    // A row added after the backup, which the restore must drop.
    fixture.data.main().execute(u"insert into tb_khManage (khName) values ('之后')"_s);

    AskedQuestions yes(true);
    ModalAnswerer boxes;
    bool closed = false;
    NullProgress none;
    // runRestore calls the close callback and returns true when the program should restart.
    const bool restart = runRestore(nullptr, fixture.data, answering(backup), none, [&] {
        closed = true;
        fixture.data.closeAll();
    });
    EXPECT_TRUE(restart);
    EXPECT_TRUE(closed);
    EXPECT_EQ(yes.texts, QStringList{u"进行数据恢复会丢失当前的所有数据，是否进行恢复？"_s});
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_TRUE(boxes.messages.first().startsWith(u"恢复完成！软件将重启。\n恢复前的数据库已保存为 "_s))
        << boxes.messages.first().toStdString();
    auto db = Database::open(ConnectionSettings::sqlite(fixture.databaseFile()), nullptr);
    ASSERT_TRUE(db);
    // Only the row from the backup remains.
    EXPECT_EQ(db->scalar(u"select count(*) from tb_khManage"_s).toInt(), 1);
}

TEST(TransferCommandsTest, ARefusedRestoreKeepsTheDatabaseOpenAndANoChangesNothing)
{
    SingleUserData fixture;
    const QString garbage = fixture.dir.filePath(u"garbage.khbak"_s);
    {
        QFile f(garbage);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(3000, 'g'));
    }
    bool closed = false;
    // This callback only records the call, so any close would show in closed.
    const auto close = [&] { closed = true; };
    NullProgress none;
    {
        AskedQuestions no(false);
        // Answering no makes the restore return false.
        EXPECT_FALSE(runRestore(nullptr, fixture.data, answering(garbage), none, close));
    }
    AskedQuestions yes(true);
    ModalAnswerer boxes;
    // With yes, the file is checked and refused before the close callback runs, so the database
    // stays open and its row stays.
    EXPECT_FALSE(runRestore(nullptr, fixture.data, answering(garbage), none, close));
    EXPECT_FALSE(closed);
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_TRUE(boxes.messages.first().startsWith(u"所选文件不是本系统的数据库备份"_s));
    EXPECT_EQ(fixture.data.main().scalar(u"select count(*) from tb_khManage"_s).toInt(), 1);
}

TEST(TransferCommandsTest, ImportOfAFileThatCannotBeOpenedShowsTheErrorMessage)
{
    SingleUserData fixture;
    const QString garbage = fixture.dir.filePath(u"garbage.db"_s);
    {
        QFile f(garbage);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(3000, 'g'));
    }
    ModalAnswerer boxes;
    NullProgress none;
    // The import reports failure with exactly one message.
    EXPECT_FALSE(runImport(nullptr, fixture.data, answering(garbage), none));
    EXPECT_EQ(boxes.messages, QStringList{u"打开指定的数据库错误，请重新接收！"_s});
    // An empty path from the dialog also returns false.
    EXPECT_FALSE(runImport(nullptr, fixture.data, answering(QString()), none));
}

namespace {

// Forwards to the wait window and keeps a picture of it while it shows the import.
class PicturedWait : public Progress
{
public:
    void start(const QString &caption, int maximum) override { wait.start(caption, maximum); }
    // Takes a picture only on the first step, and only when QUORVEL_SCREENSHOTS names a folder;
    // pictured is set even without that folder, so at most one picture is taken.
    void step(int by) override
    {
        wait.step(by);
        const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
        if (!pictured && !folder.isEmpty())
            wait.grab().save(QDir(folder).filePath(u"import-wait.png"_s));
        pictured = true;
        // The caption is recorded after each step, so the first entry is the caption shown at the
        // first step.
        captions << wait.caption();
    }
    void finish() override { wait.finish(); }
    TMesBarForm wait;
    bool pictured = false;
    QStringList captions;
};

} // namespace

TEST(TransferCommandsTest, ImportShowsTheWaitWindowAndTheCompletionMessage)
{
    SingleUserData fixture;
    const QString exported = fixture.dir.filePath(u"考核导出.db"_s);
    {
        const QString other = fixture.dir.filePath(u"other.db"_s);
        QFile(other).open(QIODevice::WriteOnly);
        auto db = Database::open(ConnectionSettings::sqlite(other), nullptr);
        createSchema(*db);
        db->execute(u"insert into tb_khManage (id, khName) values (1, '外出考察')"_s);
        NullProgress none;
        // Exports the one inspection with id 1 into the file to import, using khOut.db as its work
        // file.
        ASSERT_TRUE(exportInspections(*db, {1}, exported, fixture.dir.filePath(u"khOut.db"_s), none).ok);
    }
    ModalAnswerer boxes;
    PicturedWait wait;
    EXPECT_TRUE(runImport(nullptr, fixture.data, answering(exported), wait));
    EXPECT_EQ(boxes.messages, QStringList{u"数据导入完成"_s});
    ASSERT_FALSE(wait.captions.isEmpty());
    EXPECT_EQ(wait.captions.first(), u"正在复制考核信息"_s);
    EXPECT_EQ(fixture.data.main().scalar(u"select count(*) from tb_khManage where khName='外出考察'"_s).toInt(), 1);
}

TEST(TransferCommandsTest, NetworkRestoreRefusesAWrongFileBeforeClosingAndRestoresABackup)
{
    if (qEnvironmentVariableIsEmpty("QUORVEL_TEST_PG"))
        GTEST_SKIP() << "QUORVEL_TEST_PG is not set";
    ScratchDatabase server(DbEngine::Postgres);
    createSchema(server.db());
    server.db().execute(u"insert into tb_khManage (khName) values ('服务器')"_s);
    TDataM data(true);
    // The data module works through its own connection, apart from server.db().
    data.adoptMain(server.openAnother());
    QTemporaryDir dir;
    const QString backup = dir.filePath(u"server.khbak"_s);
    NullProgress none;
    {
        AskedQuestions yes(true);
        ModalAnswerer boxes;
        runBackup(nullptr, data, answering(backup), none);
        EXPECT_EQ(boxes.messages, QStringList{u"备份完成!"_s});
    }
    // Added after the backup, and gone once the restore succeeds.
    server.db().execute(u"insert into tb_khManage (khName) values ('之后')"_s);

    const QString garbage = dir.filePath(u"garbage.khbak"_s);
    {
        QFile f(garbage);
        f.open(QIODevice::WriteOnly);
        f.write("not a dump");
    }
    bool closed = false;
    const auto close = [&] {
        closed = true;
        data.closeAll();
    };
    AskedQuestions yes(true);
    {
        ModalAnswerer boxes;
        // The wrong file is refused before the close callback runs.
        EXPECT_FALSE(runRestore(nullptr, data, answering(garbage), none, close));
        EXPECT_FALSE(closed);
        ASSERT_EQ(boxes.messages.size(), 1);
        EXPECT_TRUE(boxes.messages.first().startsWith(u"所选文件不是本系统的数据库备份"_s));
    }
    ModalAnswerer boxes;
    EXPECT_TRUE(runRestore(nullptr, data, answering(backup), none, close));
    EXPECT_TRUE(closed);
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_TRUE(boxes.messages.first().startsWith(u"恢复完成！软件将重启。\n"_s))
        << boxes.messages.first().toStdString();
    auto fresh = server.openAnother();
    ASSERT_TRUE(fresh);
    // A new connection sees only the row from the backup.
    EXPECT_EQ(fresh->scalar(u"select count(*) from tb_khManage"_s).toInt(), 1);
}
