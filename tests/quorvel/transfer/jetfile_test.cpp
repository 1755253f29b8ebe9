/*
 * Checks that Jet database files are opened, listed and read through JetFile, converted to SQLite,
 * and refused by the inspection import when they hold no inspections or are damaged. Each test
 * opens files from the JET_TESTDATA folder through the jet helper. rowsOf collects rows through
 * the readRows callback, and columnIndex finds where a column's value sits in a row. Both helpers
 * rely on columns() and readRows giving the values in the same order. Damaged inputs are made by
 * cutting or patching a copy of one test file inside a temporary folder.
 */
#include "core/progress.h"
#include "database/database.h"
#include "database/schema/schemacreator.h"
#include "testdatabase.h"
#include "transfer/exportfilekind.h"
#include "transfer/inspectionimport.h"
#include "transfer/jet/jetconversion.h"
#include "transfer/jet/jetfile.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QDir>
#include <QTemporaryDir>

#include "testfiles.h"

#include <gtest/gtest.h>

using quorvel::test::writeTestFile;

using namespace quorvel;

namespace {

using namespace Qt::StringLiterals;

QString jet(const char *name)
{
    // Resolves a file name against the folder named by JET_TESTDATA; the name is read as Latin-1,
    // so only plain ASCII names are used here.
    return QDir(QStringLiteral(JET_TESTDATA)).filePath(QString::fromLatin1(name));
}

QList<QVariantList> rowsOf(const JetFile &file, const QString &table)
{
    QList<QVariantList> rows;
    QString error;
    // readRows hands each row to the callback in turn; on failure the test is marked failed with
    // the error text, but the rows gathered before it are still returned.
    EXPECT_TRUE(file.readRows(
        table, [&rows](const QVariantList &row) { rows << row; }, &error))
        << error.toStdString();
    return rows;
}

qsizetype columnIndex(const JetFile &file, const QString &table, const QString &column)
{
    // Positions in columns() are used as positions in the rows from readRows, so the index found
    // here picks that column's value out of a row.
    const QList<JetFile::Column> columns = file.columns(table);
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (columns.at(i).name == column)
            return i;
    }
    // -1 means the table has no such column; callers check for it before using the index.
    return -1;
}

} // namespace

TEST(JetFileTest, TablesAndRowCountsOfTheTestFiles)
{
    struct Case
    {
        const char *file;
        QStringList tables;
        int rows;
    };
    // An empty database lists no tables, so its row count is never checked; every other file has
    // one table with the given number of rows.
    const Case cases[] = {{"emptyJet4.mdb", {}, 0},
                          {"fixedTextTestV2000.mdb", {u"users"_s}, 2},
                          {"test2V2003.mdb", {u"MSP_PROJECTS"_s}, 1},
                          {"testPromotionV2003.mdb", {u"jobDB1"_s}, 0},
                          {"testUnicodeCompV2003.mdb", {u"Table"_s}, 8}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        // The kind is detected from the file itself before it is opened as Jet.
        EXPECT_EQ(exportFileKind(jet(c.file)), ExportFileKind::Jet);
        QString error;
        auto file = JetFile::open(jet(c.file), &error);
        ASSERT_TRUE(file) << error.toStdString();
        EXPECT_EQ(file->tables(), c.tables);
        for (const QString &table : c.tables)
            EXPECT_EQ(rowsOf(*file, table).size(), c.rows);
    }
}

TEST(JetFileTest, ValuesComeTyped)
{
    QString error;
    auto unicode = JetFile::open(jet("testUnicodeCompV2003.mdb"), &error);
    ASSERT_TRUE(unicode) << error.toStdString();
    const QList<QVariantList> texts = rowsOf(*unicode, u"Table"_s);
    ASSERT_EQ(texts.size(), 8);
    EXPECT_EQ(texts.at(4).at(0).toLongLong(), 5);
    EXPECT_EQ(texts.at(4).at(1).toString(), u"漢字仮名交じり文"_s);
    EXPECT_EQ(texts.at(2).at(1).toString(), u"Мир"_s);

    auto project = JetFile::open(jet("test2V2003.mdb"), &error);
    ASSERT_TRUE(project) << error.toStdString();
    const QString table = u"MSP_PROJECTS"_s;
    // value(0) gives an empty list when the table has no rows, so every lookup below then yields
    // an invalid QVariant and fails instead of crashing.
    const QVariantList row = rowsOf(*project, table).value(0);
    const auto value = [&](const char *column) {
        const qsizetype i = columnIndex(*project, table, QString::fromLatin1(column));
        EXPECT_GE(i, 0) << column;
        // With i at -1, value() returns a default QVariant, so a missing column shows up both here
        // and in the check that follows.
        return row.value(i);
    };
    EXPECT_EQ(value("PROJ_ID").toLongLong(), 1);
    EXPECT_EQ(value("PROJ_NAME").toString(), u"Project1"_s);
    // Date columns come back as QDateTime, not as text.
    EXPECT_EQ(value("PROJ_INFO_CURRENT_DATE").toDateTime(), QDateTime(QDate(2006, 2, 3), QTime(8, 0)));
    EXPECT_TRUE(value("PROJ_PROP_CATEGORY").isNull());
    // A yes/no column arrives as a real bool rather than as a number.
    EXPECT_EQ(value("PROJ_OPT_CALC_ACT_COSTS").typeId(), QMetaType::Bool);
    EXPECT_TRUE(value("PROJ_OPT_CALC_ACT_COSTS").toBool());
    EXPECT_FALSE(value("PROJ_OPT_MULT_CRITICAL_PATHS").toBool());
    EXPECT_EQ(value("PROJ_OPT_CURRENCY_SYMBOL").toString(), u"£"_s);
    // A memo longer than libmdb's default bind size of a text column is read whole.
    EXPECT_TRUE(value("PROJ_PROP_AUTHOR").toString().startsWith(u"Jon Iles"_s));
    EXPECT_GT(value("PROJ_PROP_AUTHOR").toString().size(), 300);
}

TEST(JetFileTest, ConversionWritesEveryTableIntoSqlite)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(u"khIn.db"_s);
    QString error;
    ASSERT_TRUE(convertJetToSqlite(jet("testUnicodeCompV2003.mdb"), copy, &error)) << error.toStdString();
    auto db = Database::open(ConnectionSettings::sqlite(copy), &error);
    ASSERT_TRUE(db) << error.toStdString();
    EXPECT_EQ(db->scalar(u"select count(*) from \"Table\""_s).toInt(), 8);
    EXPECT_EQ(db->scalar(u"select \"Unicode\" from \"Table\" where ID=5"_s).toString(), u"漢字仮名交じり文"_s);

    // Converting into the same path again must replace the earlier result, since the second file's
    // table is found there afterwards.
    ASSERT_TRUE(convertJetToSqlite(jet("test2V2003.mdb"), copy, &error)) << error.toStdString();
    db = Database::open(ConnectionSettings::sqlite(copy), &error);
    ASSERT_TRUE(db);
    // In SQLite the date is stored as text in the form yyyy-MM-dd hh:mm:ss.
    EXPECT_EQ(db->scalar(u"select PROJ_INFO_CURRENT_DATE from MSP_PROJECTS"_s).toString(), u"2006-02-03 08:00:00"_s);
    EXPECT_EQ(db->scalar(u"select count(*) from MSP_PROJECTS where PROJ_PROP_CATEGORY is null"_s).toInt(), 1);

    // A missing source fails, and the copy left by the earlier conversion is gone afterwards, so a
    // failed conversion leaves no target file behind.
    EXPECT_FALSE(convertJetToSqlite(dir.filePath(u"none.mdb"_s), copy, &error));
    EXPECT_FALSE(QFileInfo::exists(copy));
}

TEST(JetFileTest, AJetFileWithoutInspectionsIsNoExportFile)
{
    test::ScratchDatabase receiving(DbEngine::Sqlite);
    createSchema(receiving.db());
    NullProgress none;
    // The work copy khIn.db goes into the receiving database's folder.
    const InspectionImportResult result = importInspections(receiving.db(), jet("testUnicodeCompV2003.mdb"),
                                                            QDir(receiving.folder()).filePath(u"khIn.db"_s), none);
    EXPECT_FALSE(result.outcome.ok);
    EXPECT_TRUE(result.outcome.message.contains(u"不是考核信息导出文件"_s)) << result.outcome.message.toStdString();
    // A refused import adds nothing to the receiving inspection table.
    EXPECT_EQ(receiving.db().scalar(u"select count(*) from tb_khManage"_s).toInt(), 0);
}

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    // An unreadable file gives an empty array, which the caller asserts against.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}


} // namespace

TEST(JetFileTest, DamagedAndCutShortFilesAreRefusedWithinTheirTimeLimitWithNothingAdded)
{
    QTemporaryDir dir;
    const QByteArray whole = bytesOf(jet("test2V2003.mdb"));
    ASSERT_FALSE(whole.isEmpty());
    struct Case
    {
        const char *name;
        QString file;
    };
    const Case cases[] = {
        // A few dozen bytes changed at random: libmdb goes round in circles reading it.
        {"bytes changed", jet("damaged/bytes-changed-1.mdb")},
        {"cut to 60 %", writeTestFile(dir, u"cut60.mdb"_s, whole.left(whole.size() * 60 / 100 + 123))},
        {"cut to 30 %", writeTestFile(dir, u"cut30.mdb"_s, whole.left(whole.size() * 30 / 100 + 7))},
        {"first two kilobytes", writeTestFile(dir, u"cut2k.mdb"_s, whole.left(2048))},
        // Cut at a page boundary, so that the file still looks whole.
        {"last pages missing", writeTestFile(dir, u"cutpages.mdb"_s, whole.left(whole.size() - 8 * 4096))},
    };
    // One receiving database serves all cases, so each case also checks that the earlier ones left
    // it empty.
    test::ScratchDatabase receiving(DbEngine::Sqlite);
    createSchema(receiving.db());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        NullProgress none;
        QElapsedTimer clock;
        clock.start();
        const InspectionImportResult result =
            importInspections(receiving.db(), c.file, QDir(receiving.folder()).filePath(u"khIn.db"_s), none);
        // Each refusal must come within the time limit for a file of that size, with three seconds
        // to spare.
        EXPECT_LT(clock.elapsed(), jetConversionTimeLimitMs(QFileInfo(c.file).size()) + 3000);
        EXPECT_FALSE(result.outcome.ok);
        // Every kind of damage gets the same message, cannotOpenExportMessage.
        EXPECT_EQ(result.outcome.message, cannotOpenExportMessage());
        for (const char *table : {"tb_khManage", "tb_cp", "tb_cpdx", "tb_CPS", "tb_cpb"})
            EXPECT_EQ(receiving.db().scalar(u"select count(*) from "_s + QString::fromLatin1(table)).toInt(), 0);
        // No work copy is left in the receiving folder after a refusal.
        EXPECT_FALSE(QFileInfo::exists(QDir(receiving.folder()).filePath(u"khIn.db"_s)));
    }
}

TEST(JetFileTest, ATableDefinitionClaimingMoreColumnsThanJetAllowsIsRefused)
{
    QString error;
    const QString table = u"MSP_PROJECTS"_s;
    // The first file is opened in its own block, so it is released before the patched copy is
    // opened.
    qsizetype columns = 0;
    {
        auto file = JetFile::open(jet("test2V2003.mdb"), &error);
        ASSERT_TRUE(file) << error.toStdString();
        columns = file->columns(table).size();
    }
    // The original column count is what identifies the table definition page below.
    ASSERT_GT(columns, 20);
    // The column count sits at byte 45 of a Jet 4 table definition page (page type 2).
    QByteArray bytes = bytesOf(jet("test2V2003.mdb"));
    constexpr int kPage = 4096;
    int patched = 0;
    // Only whole 4096-byte pages are scanned; a shorter tail is skipped.
    for (qsizetype page = 0; page + kPage <= bytes.size(); page += kPage) {
        // The count is a little-endian 16-bit value, so the patch below reads back as 0x2c + 0x01
        // * 256.
        const auto count = quint16(uchar(bytes.at(page + 45)) | (uchar(bytes.at(page + 46)) << 8));
        if (bytes.at(page) == 2 && count == columns) {
            bytes[page + 45] = char(0x2c); // 300
            bytes[page + 46] = char(0x01);
            ++patched;
        }
    }
    // Exactly one page must match, so that the patch changes that one table definition and nothing
    // else.
    ASSERT_EQ(patched, 1);
    QTemporaryDir dir;
    auto file = JetFile::open(writeTestFile(dir, u"wide.mdb"_s, bytes), &error);
    ASSERT_TRUE(file) << error.toStdString();
    // The table is still listed but yields no columns and no rows: the callback must never run,
    // and the error names the claimed count.
    EXPECT_TRUE(file->columns(table).isEmpty());
    EXPECT_FALSE(file->readRows(
        table, [](const QVariantList &) { ADD_FAILURE(); }, &error));
    EXPECT_TRUE(error.contains(u"300"_s)) << error.toStdString();
}
