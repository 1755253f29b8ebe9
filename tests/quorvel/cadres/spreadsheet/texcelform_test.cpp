/*
 * Checks TExcelForm, the dialog for Excel batch import, on a SQLite scratch database. The tests
 * cover its title, its mapping grid and default row range, and how the first-column and
 * last-column combos limit the letters each mapping combo offers. They also check how request()
 * turns the combos, spin boxes, file path and unit checkbox into a CadreSheetImport::Request.
 */
#include "cadres/spreadsheet/ui/texcelform.h"

#include "testdatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

TEST(TExcelForm, OffersTheLettersFromTheFirstToTheLastColumn)
{
    ScratchDatabase scratch(DbEngine::Sqlite);
    TExcelForm form(scratch.db());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Excel批量导入"));
    // The grid has one row per import field, from 姓名 to 任职级时间.
    EXPECT_EQ(form.mappingGrid()->rowCount(), 19);
    EXPECT_EQ(form.mappingGrid()->item(0, 0)->text(), QStringLiteral("姓名"));
    EXPECT_EQ(form.mappingGrid()->item(18, 0)->text(), QStringLiteral("任职级时间"));
    // By default A through Z are offered.
    EXPECT_EQ(form.offeredLetters().size(), 26);
    EXPECT_EQ(form.startRowSpin()->value(), 2);
    EXPECT_EQ(form.endRowSpin()->value(), 100);

    form.columnCombo(0)->setCurrentText(QStringLiteral("D"));
    form.columnCombo(1)->setCurrentText(QStringLiteral("B"));
    form.firstColumnCombo()->setCurrentText(QStringLiteral("C"));
    form.lastColumnCombo()->setCurrentText(QStringLiteral("E"));
    // Setting the range to C through E offers exactly C, D and E.
    EXPECT_EQ(form.offeredLetters(), QStringList({QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")}));
    EXPECT_EQ(form.columnCombo(0)->currentText(), QStringLiteral("D")) << "a letter still offered stays chosen";
    EXPECT_EQ(form.columnCombo(1)->currentText(), QString()) << "a letter no longer offered is dropped";

    form.lastColumnCombo()->setCurrentText(QStringLiteral("B"));
    // With the last column before the first, the range is empty.
    EXPECT_TRUE(form.offeredLetters().isEmpty()) << "the last column precedes the first";
}

TEST(TExcelForm, HandsItsFieldsToTheImport)
{
    ScratchDatabase scratch(DbEngine::Sqlite);
    TExcelForm form(scratch.db());
    form.setFilePath(QStringLiteral("/data/cadres.xlsx"));
    form.columnCombo(0)->setCurrentText(QStringLiteral("B"));
    form.columnCombo(2)->setCurrentText(QStringLiteral("Z"));
    form.startRowSpin()->setValue(3);
    form.endRowSpin()->setValue(40);

    CadreSheetImport::Request request = form.request();
    EXPECT_EQ(request.filePath, QStringLiteral("/data/cadres.xlsx"));
    // Letter B maps to column 2, and an unset combo maps to 0.
    EXPECT_EQ(request.columns.at(0), 2);
    EXPECT_EQ(request.columns.at(1), 0);
    // Z maps to 26.
    EXPECT_EQ(request.columns.at(2), 26);
    EXPECT_EQ(request.startRow, 3);
    EXPECT_EQ(request.endRow, 40);
    // With no unit set, unitId stays 0.
    EXPECT_EQ(request.unitId, 0);

    form.setUnit(7, QStringLiteral("组织部"));
    EXPECT_EQ(form.request().unitId, 7);
    // findChild takes the form's first QCheckBox child.
    form.findChild<QCheckBox *>()->setChecked(false);
    EXPECT_EQ(form.request().unitId, 0) << "a unit is joined only while the box is ticked";
}

} // namespace
} // namespace quorvel::test
