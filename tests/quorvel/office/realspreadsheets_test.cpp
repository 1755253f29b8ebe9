/*
 * Opens a folder of real .xls and .xlsx files with the spreadsheet reader. For each file it
 * compares the used range and a few sample cell texts with a table of expected values. The folder
 * comes from the REAL_SPREADSHEETS macro. After the table, the folder is listed, and every
 * spreadsheet in it must have an entry, so a file added without expectations fails. A second test
 * opens a file from a subfolder with default limits and expects an empty sheet.
 */
#include "core/office/spreadsheetreader.h"

#include <QDir>

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// One expected cell: its row and column, both counted from 1, and the text the reader must give.
// An empty text asserts that the cell reads as empty.
struct KnownCell
{
    int row;
    int column;
    const char *text;
};

// rows and columns are the expected used range; 0 and 0 mean the reader must report an empty
// sheet.
struct RealFile
{
    const char *name;
    int rows; // used range
    int columns;
    std::vector<KnownCell> cells;
};

// Used ranges and cell texts as another reader shows them.
const std::vector<RealFile> &realFiles()
{
    // In these samples, dates show as yyyy-mm-dd and error values as their text, such as #DIV/0!.
    // Numbers show at most 15 significant digits, as in 39627.9999999884. Trailing spaces,
    // embedded newlines and leading zeros in text, as in 0630996415818, are kept. One file reaches
    // row 32770, past the signed 16-bit range.
    static const std::vector<RealFile> files = {
        {"15573.xls", 5, 10, {{1, 2, "TITLE"}, {5, 10, "55"}}},
        {"26100.xls", 3, 11, {{1, 1, "1"}, {2, 1, "Message Box:"}}},
        {"31979.xls", 17, 7, {{17, 7, "5555555555"}, {1, 1, ""}}},
        {"3dFormulas.xls", 7, 3, {{1, 1, "11"}, {5, 2, "S2-A2"}, {7, 1, "165"}}},
        {"42464-ExpPtg-bad.xls",
         85,
         99,
         {{1, 1, "RR_Definition"}, {4, 4, "2007-05-10"}, {21, 15, "744773.94"}, {85, 68, "No"}}},
        {"44840.xls", 2, 1, {{2, 1, "Testing"}}},
        {"45322.xls",
         187,
         25,
         {{1, 13, "J.B. Hunt Transport - Drivers with Miles"},
          {3, 1, "COCA COLA CO-GA LEGACY/STMT   "},
          {10, 3, "2008-06-23"},
          {187, 25, "39627.9999999884"}}},
        {"45538_classic_Header.xls",
         54,
         5,
         {{1, 1, "The University of Chicago Graduate School of Business"},
          {5, 1, "2006-09-11"},
          {10, 2, "0.938271604938272"},
          {54, 3, "qsdfmlksjlmdfk"}}},
        {"46137.xls", 46, 12, {{46, 3, "Entity Name"}, {46, 12, "Column10"}}},
        {"46515.xls", 0, 0, {}},
        {"47251.xls",
         34,
         32,
         {{5, 1, "Auction Summary (Public Issues Only)"},
          {12, 1, "2009-12-16"},
          {13, 6, "0.0042"},
          {9, 7, "Winning\nRate"},
          {34, 32, "RBC Dain Rauscher Inc.        "}}},
        {"49096.xls", 3, 4, {{1, 1, "2010"}, {3, 1, "Title"}}},
        {"49581.xls", 21, 4, {{1, 1, "1"}, {1, 4, "-100"}, {21, 2, "d"}}},
        {"50426.xls", 97, 8, {{1, 2, "Well"}, {2, 7, "19.3636612277767"}, {97, 7, "36.544456814966"}}},
        {"52527.xls", 29, 13, {{2, 11, "quadratic (Manual Calculated)"}, {5, 11, "#VALUE!"}, {29, 11, "#DIV/0!"}}},
        {"59074.xls", 19, 15, {{1, 1, "SYMBOL_RTS"}, {19, 15, "ING Bank N.V. SprinS O.End EO/DL 1,121"}}},
        {"61045_govdocs1_626534.xls",
         36,
         15,
         {{4, 1, "                                                        TABLE F-2 BY FILING MONTH"},
          {36, 15, "351571"}}},
        {"DBCSHeader.xls", 0, 0, {}},
        {"DBCSSheetName.xls", 0, 0, {}},
        {"EmbeddedChartHeaderTest.xls", 4, 3, {{1, 1, "Data 1"}, {4, 3, "9"}}},
        {"LookupFunctionsTestCaseData.xls",
         11,
         1,
         {{3, 1, "org.apache.poi.ss.formula.functions.TestLookupFunctionsFromSpreadsheet"}}},
        {"NoGutsRecords.xls", 18, 17, {{1, 2, "Expiring contracts"}, {3, 3, "2007-08-08"}, {18, 14, "Page:1/1"}}},
        {"ReferencePtg.xls", 32770, 2, {{1, 1, "55"}, {32768, 1, "32768"}, {32770, 2, "32770"}}},
        {"SimpleScatterChart.xls", 3, 2, {{1, 1, "X"}, {2, 2, "0.5"}, {3, 2, "1.5"}}},
        {"WithChart.xls", 6, 2, {{1, 1, "1"}, {6, 2, "17"}}},
        {"WithFormattedGraphTitle.xls", 5, 3, {{1, 1, "Some Text"}, {5, 3, "18"}}},
        {"WithTwoCharts.xls", 6, 5, {{1, 1, "1"}, {6, 5, "100"}}},
        {"countifExamples.xls", 52, 5, {{1, 1, "Criteria"}, {41, 2, "TRUE"}, {52, 4, "1"}}},
        {"external_name.xls",
         13,
         1,
         {{13, 1, "7.  If possible determine the hours or volume of training per month/week."}, {2, 1, ""}}},
        {"poi-fuzz.xls", 1, 1, {{1, 1, "Der große  Überschriften Test"}}},
        {"testEXCEL_3.xls",
         35,
         10,
         {{1, 1, "Table C-13--Lemons: Utilization of production, by State, 1977/78 to date"},
          {6, 3, "376.2"},
          {35, 1, "Sources: National Agricultural Statistics Service and Economic Research Service, USDA."}}},
        {"64667.xlsx",
         5,
         7,
         {{1, 1, "Partner ID ( ID za DDV )"}, {2, 3, "43990"}, {2, 5, ""}, {5, 6, "0630996415818"}, {5, 7, "12"}}},
        {"duplicate-filename.xlsx", 1, 1, {{1, 1, "v1"}}},
        {"sample-beta.xlsx", 10, 2, {{1, 1, "Lorem"}, {10, 1, "at"}, {10, 2, "4995"}}},
    };
    return files;
}

} // namespace

TEST(RealSpreadsheets, OpenEveryFileWithTheCellsAnotherReaderShows)
{
    // REAL_SPREADSHEETS is a C string macro naming the data folder. Without the folder, nothing
    // else can run, so the test stops at once.
    const QDir folder(QString::fromUtf8(REAL_SPREADSHEETS));
    ASSERT_TRUE(folder.exists()) << "the spreadsheet test data are missing: " << REAL_SPREADSHEETS;
    // Collects the names checked here, so the folder listing below can spot files that have no
    // entry.
    std::set<QString> listed;
    for (const RealFile &file : realFiles()) {
        const QString name = QString::fromUtf8(file.name);
        listed.insert(name);
        SpreadsheetReader reader;
        // Both limits are 0; with these options, the 32770-row file must report its full range.
        ASSERT_TRUE(reader.open(folder.filePath(name), {.maxRows = 0, .maxColumns = 0}))
            << file.name << ": " << reader.errorString().toStdString();
        EXPECT_EQ(reader.rowCount(), file.rows) << file.name;
        EXPECT_EQ(reader.columnCount(), file.columns) << file.name;
        // Each mismatch reports the file name and the cell position.
        for (const KnownCell &cell : file.cells) {
            EXPECT_EQ(reader.cellText(cell.row, cell.column), QString::fromUtf8(cell.text))
                << file.name << " " << cell.row << "," << cell.column;
        }
    }
    // Every file of the folder has its row in the table above.
    for (const QString &name : folder.entryList({QStringLiteral("*.xls"), QStringLiteral("*.xlsx")}, QDir::Files))
        EXPECT_TRUE(listed.count(name)) << name.toStdString() << " has no expected cells";
}

// Files that other readers open and that once were refused.
TEST(RealSpreadsheets, OpenFilesOnceRefused)
{
    // Files in the more subfolder are opened one at a time with default options, rather than
    // listed in the table.
    const QDir folder(QString::fromUtf8(REAL_SPREADSHEETS) + QStringLiteral("/more"));
    // Embedded objects anchored to cells after an empty sheet data: an empty sheet.
    SpreadsheetReader reader;
    ASSERT_TRUE(reader.open(folder.filePath(QStringLiteral("bug64512_embed.xlsx"))))
        << reader.errorString().toStdString();
    // The file must open and report 0 rows and 0 columns.
    EXPECT_EQ(reader.rowCount(), 0);
    EXPECT_EQ(reader.columnCount(), 0);
}
