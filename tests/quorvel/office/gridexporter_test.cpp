/*
 * Tests the exporter that turns a grid description into an xlsx file, and the atomic save file it
 * writes through. The tests count the files left in the target folder and in a private temporary
 * folder after each save. They check that failed or uncommitted saves leave the earlier file
 * intact and no temporaries behind. Other tests cover header bands becoming merged cells, which
 * cell texts are stored as numbers and which stay text, file names up to 255 bytes, and how a
 * typed name gets its .xlsx suffix.
 */
#include "core/atomicsavefile.h"
#include "core/office/gridexporter.h"
#include "core/office/spreadsheetreader.h"
#include "testzip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Points the system's temporary folder at a folder of this test alone, so that exports run by
// other test processes at the same time cannot be counted as leftovers of this one.
class PrivateTempFolder
{
public:
    // m_dir is declared before m_old, so the folder is created under the original temporary folder
    // before TMPDIR is pointed inside it. m_old keeps the earlier value for the destructor.
    PrivateTempFolder()
        : m_old(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", m_dir.path().toLocal8Bit());
    }
    // An empty saved value is treated as unset, so the variable is removed rather than left set to
    // an empty string.
    ~PrivateTempFolder()
    {
        if (m_old.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_old);
    }
    // Counts files named quorvel-export-* in the private folder; any count above zero means an
    // export left a temporary behind.
    int leftoverExportFiles() const
    {
        return static_cast<int>(QDir(m_dir.path()).entryList({QStringLiteral("quorvel-export-*")}, QDir::Files).size());
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

} // namespace

// The bands build a two-row header over seven columns. 序号 and 姓名 span rows 1 and 2 in their
// columns, giving A1:A2 and B1:B2. 德 spans columns 4 to 6 in row 1, giving D1:F1, above 优秀, 称职 and
// 基本称职. 出生年月, which has no band, is still merged down as C1:C2. The data therefore start at row 3,
// making 4 rows in all.
TEST(GridExporter, WritesWhatTheGridShowsAndReadsBack)
{
    QTemporaryDir dir;
    GridDescription grid;
    grid.sheetName = QStringLiteral("得票汇总");
    for (const char *caption : {"序号", "姓名", "出生年月", "优秀", "称职", "基本称职", "编号"})
        grid.addColumn(QString::fromUtf8(caption));
    grid.addBand(QStringLiteral("序号"), 0, 0, 1, 2);
    grid.addBand(QStringLiteral("姓名"), 0, 1, 1, 2);
    grid.addBand(QStringLiteral("德"), 0, 3, 3);
    grid.rows = {
        {QStringLiteral("1"), QStringLiteral("张三"), QStringLiteral("1970.05"), QStringLiteral("12"), QString(),
         QStringLiteral("3"), QStringLiteral("001")},
        {QStringLiteral("2"), QStringLiteral("李四"), QStringLiteral("1980.10"), QStringLiteral("0"),
         QStringLiteral("85.5"), QStringLiteral("-2"), QStringLiteral("110101199003071234")},
    };
    const QString path = dir.filePath(QStringLiteral("导出.xlsx"));
    // Set up just before writing, so only files made by this export can be counted.
    const PrivateTempFolder temp;
    GridExporter exporter;
    ASSERT_TRUE(exporter.write(grid, path)) << exporter.errorString().toStdString();
    EXPECT_EQ(temp.leftoverExportFiles(), 0);

    SpreadsheetReader reader;
    ASSERT_TRUE(reader.open(path)) << reader.errorString().toStdString();
    EXPECT_EQ(reader.rowCount(), 4);
    EXPECT_EQ(reader.columnCount(), 7);
    const struct
    {
        int row;
        int column;
        const char *text;
    } cells[] = {
        {1, 1, "序号"},
        {2, 1, ""},
        {1, 2, "姓名"},
        {1, 3, "出生年月"},
        {2, 3, ""},
        {1, 4, "德"},
        {1, 5, ""},
        {2, 4, "优秀"},
        {2, 5, "称职"},
        {2, 6, "基本称职"},
        {1, 7, "编号"},
        {2, 7, ""},
        {3, 1, "1"},
        {3, 2, "张三"},
        {3, 3, "1970.05"},
        {3, 4, "12"},
        {3, 5, ""},
        {3, 7, "001"},
        {4, 3, "1980.10"},
        {4, 4, "0"},
        {4, 5, "85.5"},
        {4, 6, "-2"},
        {4, 7, "110101199003071234"},
    };
    for (const auto &c : cells)
        EXPECT_EQ(reader.cellText(c.row, c.column), QString::fromUtf8(c.text)) << c.row << "," << c.column;

    // Bands are merged cells; numbers are numbers, codes stay text.
    const QByteArray sheet = zipEntry(readFile(path), QStringLiteral("xl/worksheets/sheet1.xml"));
    for (const char *range : {"A1:A2", "B1:B2", "C1:C2", "D1:F1"})
        EXPECT_TRUE(sheet.contains(QByteArray("<mergeCell ref=\"") + range + "\"")) << range;
    // A bare <v> with no type attribute marks a number, as for 12 in D3 and 85.5 in E4. The 001 in
    // G3 is stored as a shared string, which keeps its leading zero.
    EXPECT_TRUE(sheet.contains("<c r=\"D3\"><v>12</v></c>"));
    EXPECT_TRUE(sheet.contains("<c r=\"G3\" t=\"s\">"));
    EXPECT_TRUE(sheet.contains("<c r=\"E4\"><v>85.5</v></c>"));
    EXPECT_TRUE(sheet.contains("<c r=\"C3\" t=\"s\">")); // months stay text with their column
}

// In these cases, a text counts as a number only in plain decimal form. Leading zeros, a trailing
// zero after the point, a bare point on either side, minus zero, an exponent, a grouping comma, a
// leading space and full-width digits all stay text. An 11-digit integer passes, while the
// 12-digit 123456789012 does not.
TEST(GridExporter, TellsNumbersFromCodes)
{
    const struct
    {
        const char *text;
        bool number;
        double value;
    } cases[] = {
        {"12", true, 12},
        {"-3.5", true, -3.5},
        {"0", true, 0},
        {"0.25", true, 0.25},
        {"85.33", true, 85.33},
        {"12345678901", true, 12345678901.0},
        {"001", false, 0},
        {"2.50", false, 0},
        {"3.", false, 0},
        {".5", false, 0},
        {"-0", false, 0},
        {"1e5", false, 0},
        {"123456789012", false, 0},
        {"13800138000", true, 13800138000.0},
        {"1,000", false, 0},
        {" 12", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"１２", false, 0},
    };
    for (const auto &c : cases) {
        // Starts at -1 so that a call reporting true without setting the value fails the
        // comparison.
        double value = -1;
        EXPECT_EQ(GridExporter::readsAsNumber(QString::fromUtf8(c.text), &value), c.number) << c.text;
        if (c.number) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
}

// Three cases: a file holding plain text is replaced by a real workbook with nothing left beside
// it; a write into a missing folder fails and names the path in native separators; an empty grid
// is refused and leaves the earlier workbook readable.
TEST(GridExporter, ReplacesFilesWholeAndReportsFailures)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.xlsx"));
    ASSERT_TRUE(writeFile(path, "old content"));
    GridDescription grid;
    grid.addColumn(QStringLiteral("姓名"));
    grid.rows.append({QStringLiteral("王五")});
    GridExporter exporter;
    ASSERT_TRUE(exporter.write(grid, path));
    SpreadsheetReader reader;
    ASSERT_TRUE(reader.open(path));
    EXPECT_EQ(reader.cellText(2, 1), QStringLiteral("王五"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    const PrivateTempFolder temp;
    const QString unwritable = dir.filePath(QStringLiteral("no-such-folder/list.xlsx"));
    EXPECT_FALSE(exporter.write(grid, unwritable));
    EXPECT_TRUE(exporter.errorString().contains(QDir::toNativeSeparators(unwritable)));
    EXPECT_EQ(temp.leftoverExportFiles(), 0);

    // A default GridDescription has no columns or rows. It is refused, and the reads below show
    // the target was not touched.
    EXPECT_FALSE(exporter.write(GridDescription(), path));
    EXPECT_FALSE(exporter.errorString().isEmpty());
    ASSERT_TRUE(reader.open(path)); // the earlier file is untouched
    EXPECT_EQ(reader.cellText(2, 1), QStringLiteral("王五"));
}

// Names as long as the file system allows (255 bytes) save too: the temporary file beside the
// target has a short name of its own, and nothing of it stays behind.
TEST(GridExporter, SavesUnderNamesOfUpTo255Bytes)
{
    QTemporaryDir dir;
    GridDescription grid;
    grid.addColumn(QStringLiteral("姓名"));
    grid.rows.append({QStringLiteral("王五")});
    for (int bytes : {244, 250, 255}) {
        // Chinese characters take three bytes each; Latin letters fill up the rest.
        const int chinese = (bytes - 5) / 3 - 2;
        const QString name =
            QString(chinese, QChar(u'名')) + QString(bytes - 5 - chinese * 3, u'a') + QStringLiteral(".xlsx");
        ASSERT_EQ(name.toUtf8().size(), bytes);
        const QString path = dir.filePath(name);
        GridExporter exporter;
        ASSERT_TRUE(exporter.write(grid, path)) << bytes << ' ' << exporter.errorString().toStdString();
        // The second write replaces an existing file that has the same long name.
        ASSERT_TRUE(exporter.write(grid, path)) << "replacing, " << bytes;
        SpreadsheetReader reader;
        ASSERT_TRUE(reader.open(path)) << bytes;
        EXPECT_EQ(reader.cellText(2, 1), QStringLiteral("王五"));
        EXPECT_TRUE(QFile::remove(path));
        // After the target is removed the folder must be empty, so neither write left a temporary
        // file.
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << bytes;
    }
}

// The target name is 254 characters long, while the temporary name must stay within 13 characters.
// Dropping an open file without commit keeps "old". A commit puts "new" in place and leaves only
// the target.
TEST(AtomicSaveFile, KeepsTheTargetWhenNotCommittedAndLeavesNoTemporary)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QString(250, u'a') + QStringLiteral(".txt"));
    ASSERT_TRUE(writeFile(path, "old"));
    {
        quorvel::AtomicSaveFile file(path);
        ASSERT_TRUE(file.open()) << file.errorString().toStdString();
        EXPECT_LE(QFileInfo(file.temporaryPath()).fileName().size(), 13);
        file.device().write("new");
    } // dropped without commit
    EXPECT_EQ(readFile(path), QByteArray("old"));
    quorvel::AtomicSaveFile file(path);
    ASSERT_TRUE(file.open());
    file.device().write("new");
    ASSERT_TRUE(file.commit()) << file.errorString().toStdString();
    EXPECT_EQ(readFile(path), QByteArray("new"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// .xls in any letter case becomes .xlsx, and .xlsx is kept. Any other suffix, such as .b, stays
// and gets .xlsx appended.
TEST(GridExporter, GivesFileNamesTheXlsxSuffix)
{
    const struct
    {
        const char *typed;
        const char *used;
    } cases[] = {
        {"/data/名单.xls", "/data/名单.xlsx"},  {"/data/名单.XLS", "/data/名单.xlsx"},
        {"/data/名单.xlsx", "/data/名单.xlsx"}, {"/data/名单", "/data/名单.xlsx"},
        {"/data/a.b", "/data/a.b.xlsx"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GridExporter::withXlsxSuffix(QString::fromUtf8(c.typed)), QString::fromUtf8(c.used)) << c.typed;
}
