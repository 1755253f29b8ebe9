/*
 * Drives CadreSheetImport::run end to end. Each test writes a workbook into a temporary directory
 * with GridExporter, or reads a stored .xls file. It builds a Request that maps sheet columns to
 * import fields by their grid label, runs the import against a freshly created schema for the
 * current engine, and checks the database with SQL afterwards. RecordingProgress takes the place
 * of the progress sink, so the tests can check captions, maximum and steps. It also shows that
 * progress is finished after success, after a refused row and after each early refusal.
 */
#include "cadres/spreadsheet/cadresheetimport.h"

#include "core/office/gridexporter.h"
#include "core/progress.h"
#include "database/database.h"
#include "database/schema/schemacreator.h"
#include "testdatabase.h"

#include <QDate>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Lets gtest print QString values as quoted text in failure messages instead of raw bytes.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace quorvel::test {
namespace {

// Records what the import tells its progress.
class RecordingProgress : public Progress
{
public:
    // Each start call appends its caption, so a run with several phases leaves one caption per
    // phase. Only the last maximum is kept.
    void start(const QString &caption, int maximum) override
    {
        captions << caption;
        this->maximum = maximum;
        open = true;
    }
    // Steps add up across phases and across repeated runs that share this object.
    void step(int by) override { steps += by; }
    void finish() override { open = false; }

    QStringList captions;
    int maximum = -1;
    int steps = 0;
    bool open = false;
};

// Fields by their mapping-grid label, for readable requests.
int field(const char16_t *label)
{
    // Linear search by label; the returned index is the slot for that field in Request::columns.
    const QList<CadreSheetImport::Field> &fields = CadreSheetImport::fields();
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).label == QString::fromUtf16(label))
            return i;
    }
    // On an unknown label the test is marked failed, and 0 is returned, which is the slot of the
    // first field (xm).
    ADD_FAILURE() << "no field " << QString::fromUtf16(label).toStdString();
    return 0;
}

QString s(const char16_t *text)
{
    return QString::fromUtf16(text);
}

class CadreSheetImportTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    void SetUp() override
    {
        // Each test gets a fresh scratch database for its engine with the schema created, so
        // counts start from zero.
        scratch = std::make_unique<ScratchDatabase>(GetParam());
        createSchema(db());
    }
    Database &db() { return scratch->db(); }

    // Writes an .xlsx whose first row holds `captions` and the following rows `rows`; every
    // column is kept as text, as users type month texts.
    QString writeSheet(const QStringList &captions, const QList<QStringList> &rows,
                       const QString &name = QStringLiteral("cadres.xlsx"))
    {
        GridDescription grid;
        for (const QString &caption : captions) {
            grid.addColumn(caption);
            // Text-only columns keep values such as 1975.03 as text instead of letting them become
            // numbers in the workbook.
            grid.columns.last().textOnly = true;
        }
        grid.rows = rows;
        // The file lives in the fixture's temporary directory. Writing under the same name again
        // overwrites the earlier file.
        const QString path = dir.filePath(name);
        GridExporter exporter;
        // A failed write only records a failure, and the path is still returned.
        EXPECT_TRUE(exporter.write(grid, path)) << exporter.errorString().toStdString();
        return path;
    }

    // A request reading the name from column A and the given fields from the given columns.
    CadreSheetImport::Request request(const QString &path,
                                      std::initializer_list<std::pair<const char16_t *, int>> mapping, int startRow = 2,
                                      int endRow = 100)
    {
        // Columns hold 1-based sheet column numbers, and 0 leaves a field unmapped. Slot 0 is the
        // name field and is set to column A.
        CadreSheetImport::Request r;
        r.filePath = path;
        r.columns.at(0) = 1;
        for (const auto &[label, column] : mapping)
            r.columns.at(field(label)) = column;
        // The defaults of rows 2 to 100 skip the caption row in row 1.
        r.startRow = startRow;
        r.endRow = endRow;
        return r;
    }

    int addPerson(const QString &name, int classid = 0, const QString &qrzxl = {})
    {
        // xrz is preset to 旧职务 so tests can see whether an import overwrote it. The qrzxl argument
        // fills both qrzxl and gxl.
        return int(db().insert(QStringLiteral("tb_cadre"),
                               {QStringLiteral("xm"), QStringLiteral("classid"), QStringLiteral("xrz"),
                                QStringLiteral("qrzxl"), QStringLiteral("gxl")},
                               {name, classid, QStringLiteral("旧职务"), qrzxl, qrzxl}, QStringLiteral("CadreID")));
    }
    int addUnit(const QString &name)
    {
        // Every unit is created at the top level with order 1 and path 001; these tests use units
        // only as placement targets.
        return int(db().insert(
            QStringLiteral("tb_department"),
            {QStringLiteral("name"), QStringLiteral("parentID"), QStringLiteral("dwOrder"), QStringLiteral("dwIndex")},
            {name, 0, 1, QStringLiteral("001")}, QStringLiteral("ID")));
    }
    void place(int cadreId, int unitId, int order)
    {
        db().execute(QStringLiteral("insert into tb_cadre_node (ZwCadreID,dwID,zwOrder) values (?,?,?)"),
                     {cadreId, unitId, order});
    }
    // Returns the first column of the first row as an int, so it also serves to fetch a CadreID.
    int count(const QString &sql, const QVariantList &params = {}) { return db().scalar(sql, params).toInt(); }
    QVariant value(const QString &column, const QString &name)
    {
        // The column name is concatenated into the SQL, so callers pass only literal column names.
        return db().scalar(QStringLiteral("select ") + column + QStringLiteral(" from tb_cadre where xm=?"), {name});
    }
    // Placements of a unit as "name:order" in order.
    QStringList placements(int unitId)
    {
        QStringList result;
        // Placements come out in zwOrder order, so a list comparison checks the order numbers as
        // well.
        QSqlQuery q = db().query(
            QStringLiteral("select a.xm,b.zwOrder from tb_cadre_node b inner join tb_cadre a on a.CadreID=b.ZwCadreID "
                           "where b.dwID=? order by b.zwOrder"),
            {unitId});
        while (q.next())
            result << q.value(0).toString() + QStringLiteral(":") + q.value(1).toString();
        return result;
    }

    QTemporaryDir dir;
    std::unique_ptr<ScratchDatabase> scratch;
    // Shared by every run within one test, so captions and steps accumulate over repeated imports.
    RecordingProgress progress;
};

TEST_P(CadreSheetImportTest, ImportsChineseTextEmptyCellsAndMonthTexts)
{
    const QString path = writeSheet(
        {s(u"姓名"), s(u"性别"), s(u"出生年月"), s(u"民族"), s(u"全日制学历"), s(u"在职学历"), s(u"在职毕业院校"),
         s(u"任职级时间")},
        {
            {s(u"张三"), s(u"男"), s(u"1975.03"), s(u"汉族"), s(u"大学"), QString(), QString(), s(u"2010-10")},
            {QString(), s(u"女"), s(u"1980.01"), s(u"回族"), QString(), QString(), QString(),
             QString()}, // no name: skipped
            {s(u"  李四 "), QString(), s(u"1980年"), QString(), s(u"大专"), s(u"研究生"), s(u"中央党校 "), QString()},
        });
    // Rows 2 to 10 cover the three data rows; the rows past them are empty.
    const Outcome outcome = CadreSheetImport::run(db(),
                                                  request(path,
                                                          {{u"性别", 2},
                                                           {u"出生年月", 3},
                                                           {u"民族", 4},
                                                           {u"全日制学历", 5},
                                                           {u"在职学历", 6},
                                                           {u"在职毕业院校", 7},
                                                           {u"任职级时间", 8}},
                                                          2, 10),
                                                  progress);

    ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
    // The row without a name is skipped and left out of the count.
    EXPECT_EQ(outcome.message, s(u"共导入2个干部信息!"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from tb_cadre")), 2);
    // The request has no unitId, so no placements are written.
    EXPECT_EQ(count(QStringLiteral("select count(*) from tb_cadre_node")), 0) << "no unit: no placements";

    EXPECT_EQ(value(QStringLiteral("xb"), s(u"张三")).toString(), s(u"男"));
    EXPECT_EQ(value(QStringLiteral("mz"), s(u"张三")).toString(), s(u"汉族"));
    // The birth month is stored as text in csnyStr, and csny holds the first day of that month.
    EXPECT_EQ(value(QStringLiteral("csnyStr"), s(u"张三")).toString(), QStringLiteral("1975.03"));
    EXPECT_EQ(value(QStringLiteral("csny"), s(u"张三")).toDate(), QDate(1975, 3, 1));
    // 2010-10 is stored as 2010.10, and zwjbTime holds the first day of that month.
    EXPECT_EQ(value(QStringLiteral("zwjbTimeStr"), s(u"张三")).toString(), QStringLiteral("2010.10"));
    EXPECT_EQ(value(QStringLiteral("zwjbTime"), s(u"张三")).toDate(), QDate(2010, 10, 1));
    // With no in-service education, gxl takes the full-time education.
    EXPECT_EQ(value(QStringLiteral("gxl"), s(u"张三")).toString(), s(u"大学"));
    // py is derived from the name.
    EXPECT_EQ(value(QStringLiteral("py"), s(u"张三")).toString(), QStringLiteral("ZS"));
    EXPECT_EQ(value(QStringLiteral("classid"), s(u"张三")).toInt(), 0);

    // The name is trimmed; empty cells store empty text; a month text that is not one stores
    // empty text and no date; in-service education wins.
    EXPECT_EQ(value(QStringLiteral("xb"), s(u"李四")).toString(), QString());
    // Empty cells store empty text, not NULL.
    EXPECT_FALSE(value(QStringLiteral("xb"), s(u"李四")).isNull());
    EXPECT_EQ(value(QStringLiteral("csnyStr"), s(u"李四")).toString(), QString());
    // 1980年 is not a month text, so csnyStr is empty and csny stays NULL.
    EXPECT_TRUE(value(QStringLiteral("csny"), s(u"李四")).isNull());
    // For 李四, in-service education (研究生) replaces 大专 in gxl, and the trailing space is trimmed
    // from the school.
    EXPECT_EQ(value(QStringLiteral("gxl"), s(u"李四")).toString(), s(u"研究生"));
    EXPECT_EQ(value(QStringLiteral("gxlxx"), s(u"李四")).toString(), s(u"中央党校"));

    // The import reports two phases: opening the file, then importing rows.
    EXPECT_EQ(progress.captions, QStringList({s(u"正在打开Excel文件..."), s(u"正在导入数据...")}));
    EXPECT_EQ(progress.maximum, 8);
    // Rows 2 through 10 give nine steps, one more than the reported maximum of 8.
    EXPECT_EQ(progress.steps, 9);
    // finish was called, so the progress ended closed.
    EXPECT_FALSE(progress.open);
}

TEST_P(CadreSheetImportTest, ExistingNameUpdatesThatPersonEvenTwiceInOneFile)
{
    const int zhang = addPerson(s(u"张三"), 0, s(u"大学"));
    const int retiredLi = addPerson(s(u"李四"), 1);
    const QString path = writeSheet({s(u"姓名"), s(u"现任职务")}, {
                                                                      {s(u"张三"), s(u"科长")},
                                                                      {s(u"李四"), s(u"科员")},
                                                                      {s(u"张三"), s(u"处长")},
                                                                  });
    const Outcome outcome = CadreSheetImport::run(db(), request(path, {{u"现任职务", 2}}), progress);

    ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
    // The repeated name counts twice in the message.
    EXPECT_EQ(outcome.message, s(u"共导入3个干部信息!")) << "every row with a name counts, repeats too";
    EXPECT_EQ(count(QStringLiteral("select count(*) from tb_cadre where xm=?"), {s(u"张三")}), 1);
    // The existing 张三 keeps his CadreID, and the last of his two rows decides xrz.
    EXPECT_EQ(count(QStringLiteral("select CadreID from tb_cadre where xm=?"), {s(u"张三")}), zhang);
    EXPECT_EQ(value(QStringLiteral("xrz"), s(u"张三")).toString(), s(u"处长"));
    // Education that the file does not carry keeps the highest education derived from it.
    EXPECT_EQ(value(QStringLiteral("gxl"), s(u"张三")).toString(), s(u"大学"));
    // Only serving persons are matched: a retired namesake stays as he was.
    EXPECT_EQ(count(QStringLiteral("select count(*) from tb_cadre where xm=?"), {s(u"李四")}), 2);
    // The retired 李四's xrz keeps its preset value.
    EXPECT_EQ(db().scalar(QStringLiteral("select xrz from tb_cadre where CadreID=?"), {retiredLi}).toString(),
              s(u"旧职务"));
    // A new classid-0 李四 is created with the sheet's xrz.
    EXPECT_EQ(count(QStringLiteral("select count(*) from tb_cadre where xm=? and classid=0 and xrz=?"),
                    {s(u"李四"), s(u"科员")}),
              1);
}

TEST_P(CadreSheetImportTest, UnitGetsEachPersonOnceAfterItsLastOrder)
{
    const int unit = addUnit(s(u"组织部"));
    const int other = addUnit(s(u"宣传部"));
    const int wang = addPerson(s(u"王五"));
    const int zhao = addPerson(s(u"赵六"));
    place(wang, unit, 1);
    place(zhao, unit, 2);
    place(zhao, other, 1);
    const QString path =
        writeSheet({s(u"姓名")}, {{s(u"赵六")}, {s(u"孙七")}, {QString()}, {s(u"孙七")}, {s(u"周八")}});

    CadreSheetImport::Request r = request(path, {});
    r.unitId = unit;
    const Outcome outcome = CadreSheetImport::run(db(), r, progress);

    ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
    // Four rows have a name: 赵六, 孙七, 孙七 and 周八.
    EXPECT_EQ(outcome.message, s(u"共导入4个干部信息!"));
    // Existing placements keep their orders. 赵六 is not placed again, and the new persons are
    // appended after the highest order, 2, each only once.
    EXPECT_EQ(placements(unit), QStringList({s(u"王五:1"), s(u"赵六:2"), s(u"孙七:3"), s(u"周八:4")}));
    // 赵六's placement in the other unit is untouched.
    EXPECT_EQ(placements(other), QStringList({s(u"赵六:1")}));

    // Importing the same file again places nobody twice.
    ASSERT_TRUE(CadreSheetImport::run(db(), r, progress).ok);
    EXPECT_EQ(placements(unit).size(), 4);
    EXPECT_EQ(count(QStringLiteral("select count(*) from tb_cadre")), 4);
}

TEST_P(CadreSheetImportTest, RefusedRowRollsTheWholeFileBack)
{
    const int unit = addUnit(s(u"组织部"));
    addPerson(s(u"张三"));
    const QString path =
        writeSheet({s(u"姓名"), s(u"出生年月"), s(u"现任职务")}, {
                                                                     {s(u"张三"), s(u"1970.05"), s(u"局长")},
                                                                     {s(u"钱九"), s(u"1981.02"), s(u"科员")},
                                                                     {s(u"李四"), s(u"1899.12"), s(u"科员")},
                                                                     {s(u"吴十"), s(u"1990.01"), s(u"科员")},
                                                                 });
    CadreSheetImport::Request r = request(path, {{u"出生年月", 2}, {u"现任职务", 3}});
    r.unitId = unit;
    const Outcome outcome = CadreSheetImport::run(db(), r, progress);

    EXPECT_FALSE(outcome.ok);
    // Row 4 of the sheet, where the caption row is row 1, holds 李四 with the birth month 1899.12,
    // and the message names that row.
    EXPECT_TRUE(outcome.message.contains(s(u"第4行"))) << outcome.message.toStdString();
    EXPECT_TRUE(outcome.message.contains(s(u"李四"))) << outcome.message.toStdString();
    EXPECT_TRUE(outcome.message.contains(s(u"错误的出生年月!"))) << outcome.message.toStdString();
    // Only the preset 张三 remains: 钱九, inserted before the refused row, is gone again.
    EXPECT_EQ(count(QStringLiteral("select count(*) from tb_cadre")), 1);
    EXPECT_EQ(value(QStringLiteral("xrz"), s(u"张三")).toString(), s(u"旧职务"));
    // 张三's update from row 2 was undone as well.
    EXPECT_TRUE(value(QStringLiteral("csnyStr"), s(u"张三")).isNull());
    EXPECT_EQ(count(QStringLiteral("select count(*) from tb_cadre_node")), 0);
    EXPECT_FALSE(progress.open);
    // The refusal leaves no transaction open.
    EXPECT_FALSE(db().inTransaction());
}

TEST_P(CadreSheetImportTest, RefusalsBeforeReadingImportNothing)
{
    const QString good = writeSheet({s(u"姓名")}, {{s(u"张三")}});
    QFile goodFile(good);
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    // The bytes of a valid workbook are read so that a cut-off copy can be written from them.
    const QByteArray xlsx = goodFile.readAll();
    // Writes raw bytes into the temporary directory and returns the file's path. A failed open
    // only records a failure.
    const auto writeBytes = [this](const QString &name, const QByteArray &data) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return file.fileName();
    };
    // The first half of a valid .xlsx cannot be read as a workbook.
    const QString truncated = writeBytes(QStringLiteral("truncated.xlsx"), xlsx.left(xlsx.size() / 2));
    // Text tables named .xls are read (as many systems export them); a picture is not.
    const QString picture = writeBytes(QStringLiteral("names.xls"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));

    struct Case
    {
        const char *what;
        CadreSheetImport::Request request;
        QString message; // whole message, or its first line for files that cannot be read
    };
    CadreSheetImport::Request noName = request(good, {{u"性别", 2}});
    // This request maps a field (性别) but sets the name slot to 0, that is, unmapped.
    noName.columns.at(0) = 0;
    // Start row 0 and end row 0 get the same message.
    const Case cases[] = {
        {"missing file", request(dir.filePath(QStringLiteral("missing.xlsx")), {}), s(u"文件打开失败!")},
        {"no file chosen", request(QString(), {}), s(u"文件打开失败!")},
        {"start row 0", request(good, {}, 0, 10), s(u"查找的记录范围不能小于1!")},
        {"end row 0", request(good, {}, 2, 0), s(u"查找的记录范围不能小于1!")},
        {"no name column", noName, s(u"至少需要指定姓名列所在位置.")},
        {"truncated workbook", request(truncated, {}), s(u"文件打开失败!")},
        {"picture named .xls", request(picture, {}), s(u"文件打开失败!")},
    };
    for (const Case &c : cases) {
        // A fresh progress object per case keeps one case's state from hiding another's.
        RecordingProgress p;
        const Outcome outcome = CadreSheetImport::run(db(), c.request, p);
        EXPECT_FALSE(outcome.ok) << c.what;
        // section takes the text before the first line break, or the whole message when there is
        // none.
        EXPECT_EQ(outcome.message.section(QLatin1Char('\n'), 0, 0), c.message) << c.what;
        EXPECT_FALSE(p.open) << c.what;
    }
    // None of the refused requests wrote any person.
    EXPECT_EQ(count(QStringLiteral("select count(*) from tb_cadre")), 0);
}

TEST_P(CadreSheetImportTest, ReadsXlsFiles)
{
    // people.xls: names in A (row 4 empty), sex in B (row 3 empty), a date cell in C2.
    const Outcome outcome = CadreSheetImport::run(
        db(), request(QStringLiteral(OFFICE_TEST_DATA "/people.xls"), {{u"性别", 2}, {u"出生年月", 3}}, 2, 20),
        progress);

    ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
    // The row with an empty name is skipped, leaving three imported persons.
    EXPECT_EQ(outcome.message, s(u"共导入3个干部信息!"));
    // The date cell in C2 becomes the month text 2024.03.
    EXPECT_EQ(value(QStringLiteral("csnyStr"), s(u"张三")).toString(), QStringLiteral("2024.03"));
    EXPECT_EQ(value(QStringLiteral("xb"), s(u"张三")).toString(), s(u"男"));
    EXPECT_EQ(value(QStringLiteral("xb"), s(u"李四")).toString(), QString());
    EXPECT_EQ(count(QStringLiteral("select count(*) from tb_cadre where xm=?"), {s(u"王五")}), 1);
}

TEST(CadreSheetImportColumns, LettersAndNumbers)
{
    // There is one field per FieldCount, starting with xm and ending with zwjbTimeStr.
    EXPECT_EQ(CadreSheetImport::fields().size(), CadreSheetImport::FieldCount);
    EXPECT_EQ(CadreSheetImport::fields().first().column, QStringLiteral("xm"));
    EXPECT_EQ(CadreSheetImport::fields().last().column, QStringLiteral("zwjbTimeStr"));
    const struct
    {
        const char *letter;
        int number;
    } cases[] = {{"A", 1}, {"C", 3}, {"Z", 26}, {"", 0}, {"a", 0}, {"AA", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(CadreSheetImport::columnNumber(QString::fromUtf8(c.letter)), c.number) << c.letter;
    EXPECT_EQ(CadreSheetImport::columnLetter(26), QStringLiteral("Z"));
    // 0, which means unmapped, has no letter.
    EXPECT_EQ(CadreSheetImport::columnLetter(0), QString());
}

INSTANTIATE_TEST_SUITE_P(Engines, CadreSheetImportTest, ::testing::ValuesIn(availableEngines()), engineName);

} // namespace
} // namespace quorvel::test
