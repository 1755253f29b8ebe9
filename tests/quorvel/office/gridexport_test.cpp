/*
 * Tests the export call that writes a grid description to an xlsx file and returns an Outcome
 * holding a flag and a user-facing message. An empty grid is refused with a fixed message before
 * any file is made. A name typed with .xls is saved under .xlsx, and the message names the file
 * actually written. A write into a missing folder fails with a message other than the success one.
 * The written file is read back with the spreadsheet reader to check the caption row and the
 * cells.
 */
#include "core/office/gridexport.h"

#include "core/office/spreadsheetreader.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

TEST(GridExport, RefusesAnEmptyList)
{
    QTemporaryDir dir;
    GridDescription grid;
    grid.addColumn(QStringLiteral("姓名"));
    const QString path = dir.filePath(QStringLiteral("cadres.xlsx"));

    // checkHasRows can test the grid on its own, before a path is known. write returns the same
    // message and creates no file.
    EXPECT_EQ(GridExport::checkHasRows(grid).message, QStringLiteral("表格中无数据，无法导出!"));
    const Outcome outcome = GridExport::write(grid, path);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, QStringLiteral("表格中无数据，无法导出!"));
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(GridExport, WritesTheListAsShownUnderAnXlsxName)
{
    QTemporaryDir dir;
    GridDescription grid;
    grid.addColumn(QStringLiteral("序号"));
    grid.addColumn(QStringLiteral("姓名"));
    grid.addColumn(QStringLiteral("出生年月"));
    grid.rows = {{QStringLiteral("1"), QStringLiteral("张三"), QStringLiteral("1975.10")},
                 {QStringLiteral("2"), QStringLiteral("李四"), QString()}};

    QString written;
    const Outcome outcome = GridExport::write(grid, dir.filePath(QStringLiteral("干部.xls")), &written);
    ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
    // Typed ".xls": the message says which name the file got.
    EXPECT_EQ(outcome.message, QStringLiteral("导出完成!\n文件按Excel 2007及以后的格式保存为：") + written);
    EXPECT_EQ(written, dir.filePath(QStringLiteral("干部.xlsx")));
    // A path that already ends in .xlsx gets the bare success message, with no note about the
    // saved name.
    EXPECT_EQ(GridExport::write(grid, written).message, QStringLiteral("导出完成!"));

    SpreadsheetReader reader;
    ASSERT_TRUE(reader.open(written)) << reader.errorString().toStdString();
    // Three rows: the caption row plus two data rows. The empty QString stays an empty cell.
    EXPECT_EQ(reader.rowCount(), 3);
    EXPECT_EQ(reader.cellText(1, 2), QStringLiteral("姓名"));
    EXPECT_EQ(reader.cellText(2, 2), QStringLiteral("张三"));
    EXPECT_EQ(reader.cellText(2, 3), QStringLiteral("1975.10"));
    EXPECT_EQ(reader.cellText(3, 3), QString());
}

TEST(GridExport, ReportsAFailedWrite)
{
    QTemporaryDir dir;
    GridDescription grid;
    grid.addColumn(QStringLiteral("姓名"));
    grid.rows = {{QStringLiteral("张三")}};
    const Outcome outcome = GridExport::write(grid, dir.filePath(QStringLiteral("no-such-folder/cadres.xlsx")));
    EXPECT_FALSE(outcome.ok);
    EXPECT_FALSE(outcome.message.isEmpty());
    EXPECT_NE(outcome.message, QStringLiteral("导出完成!"));
}

} // namespace
} // namespace quorvel::test
