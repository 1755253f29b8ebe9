/*
 * Checks createSchema on each available engine: every catalog table with its columns in catalog
 * order, every index, the version row, indexes for frequent lookups, case-insensitive names, and
 * value types. Tests that need no database check the catalog's uniqueness rules, the DDL text each
 * engine gets, the empty template file, and the way ensureDatabaseFile cleans up after interrupted
 * copies.
 */
#include "database/database.h"
#include "database/schema/ddlwriter.h"
#include "database/schema/schemacatalog.h"
#include "database/schema/schemacreator.h"
#include "database/schema/schemaversion.h"
#include "testdatabase.h"

#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace quorvel;
using namespace Qt::StringLiterals;
using quorvel::test::ScratchDatabase;

// No shared state; each test builds its own ScratchDatabase from GetParam.
class SchemaTest : public ::testing::TestWithParam<DbEngine>
{};

TEST_P(SchemaTest, NewDatabaseHasEveryTableColumnAndTheVersionRow)
{
    ScratchDatabase scratch(GetParam());
    Database &db = scratch.db();
    createSchema(db);

    for (const TableDef &table : schemaTables()) {
        ASSERT_TRUE(db.tableExists(table.name)) << table.name.toStdString();
        const QStringList stored = db.columnNames(table.name);
        ASSERT_EQ(stored.size(), table.columns.size()) << table.name.toStdString();
        // Column order must match the catalog, but the spelling may differ in case.
        for (qsizetype i = 0; i < stored.size(); ++i)
            EXPECT_EQ(stored[i].toLower(), table.columns[i].name.toLower()) << table.name.toStdString();
    }
    // Exactly one Version row, and it sits in the group the next line reads.
    EXPECT_EQ(db.scalar(u"select count(*) from tb_conf where ItemID='Version'"_s).toInt(), 1);
    EXPECT_EQ(db.scalar(u"select ItemV from tb_conf where GID='考核系统' and ItemID='Version'"_s).toString(),
              u"2.29"_s);
    EXPECT_DOUBLE_EQ(readSchemaVersion(db), 2.29);
}

TEST_P(SchemaTest, NewDatabaseHasTheIndexesItsLookupsNeed)
{
    ScratchDatabase scratch(GetParam());
    Database &db = scratch.db();
    createSchema(db);
    for (const TableDef &table : schemaTables()) {
        // Every index the catalog declares must exist in the created database.
        for (const IndexDef &index : table.indexes)
            EXPECT_TRUE(db.indexExists(index.name)) << index.name.toStdString();
    }
    // The lookups that scanned whole tables before.
    const struct
    {
        const char16_t *table;
        QStringList columns;
    } lookups[] = {
        {u"tb_cadre", {u"xm"_s}},
        {u"tb_cadre", {u"classid"_s, u"py"_s}},
        {u"tb_CPInput", {u"CPBYID"_s, u"ord"_s}},
        {u"tb_conf", {u"GID"_s, u"ItemID"_s}},
        {u"tb_cpbg", {u"bid"_s, u"ord"_s}},
    };
    // A lookup counts as indexed only if an index lists exactly these columns in this order, since
    // QStringList equality compares element by element.
    for (const auto &lookup : lookups) {
        const TableDef &table = schemaTable(QString::fromUtf16(lookup.table));
        const bool indexed = std::any_of(table.indexes.cbegin(), table.indexes.cend(),
                                         [&](const IndexDef &index) { return index.columns == lookup.columns; });
        EXPECT_TRUE(indexed) << table.name.toStdString() << ' ' << lookup.columns.join(u',').toStdString();
    }
    // The stored index revision must equal kIndexRevision.
    EXPECT_EQ(readSchemaRevision(db, schemaversion::indexRevisionItem()), schemaversion::kIndexRevision);
}

TEST_P(SchemaTest, AutoKeysCaseInsensitiveNamesAndTypesWork)
{
    ScratchDatabase scratch(GetParam());
    Database &db = scratch.db();
    createSchema(db);

    // Both spellings the program uses name the same column.
    const qint64 unit =
        db.insert(u"tb_department"_s, {u"name"_s, u"dwIndex"_s, u"isDep"_s}, {u"机关"_s, u"001"_s, true}, u"ID"_s);
    // Upper-case table and column names and a lower-case key name must reach the same table, and
    // the key continues from the first row's key.
    const qint64 second = db.insert(u"TB_DEPARTMENT"_s, {u"name"_s, u"DWINDEX"_s}, {u"乡镇"_s, u"002"_s}, u"id"_s);
    EXPECT_EQ(second, unit + 1);
    EXPECT_EQ(db.scalar(u"select dwindex from tb_department where ID=?"_s, {unit}).toString(), u"001"_s);
    // sqlTrue gives the engine's true literal, so the boolean filter works on both engines.
    EXPECT_EQ(db.scalar(u"select count(*) from tb_department where isDep="_s + db.dialect().sqlTrue()).toInt(), 1);

    // The last indicator group of the result table, the dates and the binary columns.
    const qint64 row = db.insert(u"tb_CPS"_s, {u"CPID"_s, u"I100_4"_s, u"f100"_s, u"I0_0"_s, u"ActiveP"_s},
                                 {7, 3, 91.25, 0, 12}, u"id"_s);
    EXPECT_EQ(db.scalar(u"select i100_4 from tb_cps where id=?"_s, {row}).toInt(), 3);
    EXPECT_DOUBLE_EQ(db.scalar(u"select F100 from tb_CPS where id=?"_s, {row}).toDouble(), 91.25);

    // The length 7 is passed because the literal contains a NUL byte; the 0xff and NUL bytes check
    // binary round-tripping.
    const QByteArray bytes("\x00\xff\x10jpeg", 7);
    const qint64 cadre =
        db.insert(u"tb_cadre"_s, {u"xm"_s, u"csny"_s, u"photo"_s}, {u"张三"_s, QDate(1970, 6, 1), bytes}, u"CadreID"_s);
    EXPECT_EQ(db.scalar(u"select photo from tb_cadre where CadreID=?"_s, {cadre}).toByteArray(), bytes);
    // Year() must work on a date column on each engine.
    EXPECT_EQ(db.scalar(u"select Year(csny) from tb_cadre where CadreID=?"_s, {cadre}).toInt(), 1970);

    // Widths fixed by the old DDL are kept where the engine enforces them.
    if (db.engine() == DbEngine::Postgres) {
        EXPECT_ANY_THROW(db.insert(u"tb_tjzw"_s, {u"zwmc"_s}, {QString(51, u'x')}, u"id"_s));
    }
}

TEST_P(SchemaTest, TablesThatLoseRowsByKeyHaveOne)
{
    ScratchDatabase scratch(GetParam());
    createSchema(scratch.db());
    // Rows of these tables are deleted or edited one at a time by the windows.
    for (const QString &name : {u"tb_manager"_s, u"tb_jc"_s, u"tb_pyj"_s, u"tb_tjzw"_s, u"tb_cpbdoc"_s,
                                u"tb_CpDetail"_s, u"tb_CPS1"_s, u"tb_fileLink"_s}) {
        // Each listed table's first column must be an auto key, so a single row can be addressed.
        const TableDef &table = schemaTable(name);
        ASSERT_FALSE(table.columns.isEmpty());
        EXPECT_TRUE(table.columns.first().autoKey) << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, SchemaTest, ::testing::ValuesIn(quorvel::test::availableEngines()),
                         quorvel::test::engineName);

TEST(SchemaCatalog, ResultTableHasTheIndicatorGroups)
{
    const TableDef &cps = schemaTable(u"tb_cps"_s);
    // Groups run from 0 through kCpsIndicatorGroups inclusive, each with grades 0 to 4; f columns
    // exist only from group 1.
    for (int i = 0; i <= kCpsIndicatorGroups; ++i) {
        for (int grade = 0; grade <= 4; ++grade)
            EXPECT_TRUE(cps.column(u"I%1_%2"_s.arg(i).arg(grade))) << i << '_' << grade;
        if (i > 0) {
            EXPECT_TRUE(cps.column(u"f%1"_s.arg(i))) << i;
        }
    }
    EXPECT_GE(kCpsIndicatorGroups, 100);
}

TEST(SchemaCatalog, EveryNameIsUniqueIgnoringCase)
{
    QStringList tables;
    QStringList indexes;
    // Table and index names are unique across the whole catalog, while column names need be unique
    // only within their own table.
    for (const TableDef &table : schemaTables()) {
        EXPECT_FALSE(tables.contains(table.name, Qt::CaseInsensitive)) << table.name.toStdString();
        tables << table.name;
        QStringList columns;
        for (const ColumnDef &column : table.columns) {
            EXPECT_FALSE(columns.contains(column.name, Qt::CaseInsensitive))
                << table.name.toStdString() << '.' << column.name.toStdString();
            columns << column.name;
        }
        for (const IndexDef &index : table.indexes) {
            EXPECT_FALSE(indexes.contains(index.name, Qt::CaseInsensitive)) << index.name.toStdString();
            indexes << index.name;
        }
    }
}

TEST(SchemaCatalog, DdlFollowsEachEngine)
{
    const TableDef &zw = schemaTable(u"tb_tjzw"_s);
    // Exact DDL text: Postgres uses an identity column, SQLite uses autoincrement, and both keep
    // varchar(50).
    EXPECT_EQ(DdlWriter(DbEngine::Postgres).createTable(zw),
              u"create table tb_tjzw (id integer generated by default as identity primary key, zwmc varchar(50), "
              "zwCount integer, ord integer, cpid integer)"_s);
    EXPECT_EQ(DdlWriter(DbEngine::Sqlite).createTable(zw),
              u"create table tb_tjzw (id integer primary key autoincrement, zwmc varchar(50), zwCount integer, "
              "ord integer, cpid integer)"_s);
    const DdlWriter pg(DbEngine::Postgres);
    // Postgres type names for boolean, date-time, binary and floating-point catalog columns.
    EXPECT_EQ(pg.columnType(*schemaTable(u"tb_khManage"_s).column(u"endTag"_s)), u"boolean"_s);
    EXPECT_EQ(pg.columnType(*schemaTable(u"tb_khManage"_s).column(u"khsjB"_s)), u"timestamp"_s);
    EXPECT_EQ(pg.columnType(*schemaTable(u"tb_file"_s).column(u"Binfile"_s)), u"bytea"_s);
    EXPECT_EQ(pg.columnType(*schemaTable(u"tb_cpbi"_s).column(u"qz"_s)), u"double precision"_s);
}

TEST(EmptyTemplate, IsWrittenAsACompleteDatabase)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(u"DB/KhEmpty.db"_s);
    QString error;
    ASSERT_TRUE(createEmptyTemplateFile(path, &error)) << error.toStdString();
    // The DB folder holds only the template afterwards, so no temporary file is left behind.
    EXPECT_EQ(QDir(dir.path() + u"/DB"_s).entryList(QDir::Files), QStringList{u"KhEmpty.db"_s});

    QString openError;
    auto db = Database::open(ConnectionSettings::sqlite(path), &openError);
    ASSERT_TRUE(db) << openError.toStdString();
    EXPECT_DOUBLE_EQ(readSchemaVersion(*db), 2.29);
    // resText in tb_querytemp must be present in the template.
    EXPECT_TRUE(db->columnExists(u"tb_querytemp"_s, u"resText"_s));
    EXPECT_EQ(db->scalar(u"select count(*) from tb_cadre"_s).toInt(), 0);
}

namespace {

// The ASSERT inside can only return from this helper; the test itself keeps running.
void writeFile(const QString &path, const QByteArray &data, const QDateTime &modified = {})
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(data);
    file.flush();
    // The default QDateTime is invalid, so files written without a time keep the current
    // modification time.
    if (modified.isValid())
        file.setFileTime(modified, QFileDevice::FileModificationTime);
}

} // namespace

TEST(DatabaseFile, InterruptedCreationsAreClearedAndAnEmptyFileCountsAsMissing)
{
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).filePath(u"DB"_s);
    QDir().mkpath(folder);
    const QString templateFile = folder + u"/KhEmpty.db"_s;
    const QString databaseFile = folder + u"/cvkh.db"_s;
    // One hour back, so the files marked with this time count as old.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    // Left by killed runs: temporary copies and a journal; one busy right now; two unrelated.
    const QStringList stale{u"KhEmpty.db.a1B2c3.tmp"_s, u"KhEmpty.db.a1B2c3.tmp-journal"_s, u"cvkh.db.Zz9xY1.tmp"_s,
                            u".qvAb12Cd.tmp"_s, u".qvAb12Cd.tmp-journal"_s};
    for (const QString &name : stale)
        writeFile(folder + u'/' + name, "x", old);
    // Files that must stay: a recent temporary file, a file not ending in ".tmp", and a temporary
    // file of some other database.
    const QStringList kept{u"KhEmpty.db.fresh1.tmp"_s, u"KhEmpty.db.notes.txt"_s, u"other.db.a1B2c3.tmp"_s};
    writeFile(folder + u'/' + kept[0], "x");
    writeFile(folder + u'/' + kept[1], "x", old);
    writeFile(folder + u'/' + kept[2], "x", old);
    // An empty template and an empty database, as a cut-short copy leaves them.
    writeFile(templateFile, {});
    writeFile(databaseFile, {});

    bool created = false;
    QString error;
    // Both files are empty, so both count as missing, and the database is created from a rebuilt
    // template.
    ASSERT_TRUE(ensureDatabaseFile(templateFile, databaseFile, &created, &error)) << error.toStdString();
    EXPECT_TRUE(created);
    for (const QString &name : stale)
        EXPECT_FALSE(QFileInfo::exists(folder + u'/' + name)) << name.toStdString();
    for (const QString &name : kept)
        EXPECT_TRUE(QFileInfo::exists(folder + u'/' + name)) << name.toStdString();
    // The empty template was rewritten as a complete database.
    EXPECT_GT(QFileInfo(templateFile).size(), 0);
    auto db = Database::open(ConnectionSettings::sqlite(databaseFile), &error);
    ASSERT_TRUE(db) << error.toStdString();
    EXPECT_TRUE(db->tableExists(u"tb_conf"_s));
    EXPECT_DOUBLE_EQ(readSchemaVersion(*db), 2.29);
    // Closes the connection before the second call checks the same file.
    db.reset();

    // A database with data is never replaced.
    ASSERT_TRUE(ensureDatabaseFile(templateFile, databaseFile, &created, &error)) << error.toStdString();
    // created is false when the existing database file is kept.
    EXPECT_FALSE(created);
}
