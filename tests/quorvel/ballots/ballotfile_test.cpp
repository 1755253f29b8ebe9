/*
 * Tests the ballot-input helpers: typed and card-reader mark conversion, turning text lines into
 * ballots under the import options, and the dialog's option check. It also tests pasting marks
 * from chosen positions, reading text and spreadsheet files, writing ballot files and reading them
 * back against a database, and splitting stored sheet name lists. Line cases run as a
 * parameterised suite named after each case, and database cases run once per available engine on a
 * BallotDatabase fixture. Two helpers describe ballots and write an .xlsx from rows of cells.
 */
#include "ballotfixture.h"
#include "ballots/ballotfile.h"
#include "ballots/ballotimport.h"
#include "ballots/ballotpaste.h"
#include "ballots/ballotsheet.h"
#include "ballots/markstring.h"
#include "core/gbk.h"
#include "core/office/gridexporter.h"
#include "core/progress.h"
#include "database/database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "testfiles.h"

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

QString described(const std::vector<NewBallot> &ballots)
{
    // Each ballot reads as marks, a colon and its category, with "-" when tbrlb holds no value, so
    // a missing category and category 0 stay apart.
    QStringList parts;
    for (const NewBallot &b : ballots)
        parts << b.abcd + u':' + (b.tbrlb ? QString::number(*b.tbrlb) : u"-"_s);
    return parts.join(u' ');
}


// An .xlsx whose rows hold the cells; the exporter writes the first row as its captions.
QString writeSheet(const QTemporaryDir &dir, const QString &name, const QList<QStringList> &rows)
{
    GridDescription grid;
    // The width is the longest row's length; shorter rows are padded with empty cells, so every
    // row has one cell per column.
    int width = 0;
    for (const QStringList &row : rows)
        width = std::max(width, int(row.size()));
    for (int c = 0; c < width; ++c) {
        // value(c) gives an empty caption for columns past the end of the first row; rows must not
        // be empty, since first() needs a row.
        const int column = grid.addColumn(rows.first().value(c));
        grid.columns[column].textOnly = true;
    }
    // Starts at 1 because row 0 became the captions.
    for (qsizetype r = 1; r < rows.size(); ++r) {
        QStringList cells = rows.at(r);
        while (cells.size() < width)
            cells << QString();
        grid.rows << cells;
    }
    const QString path = QDir(dir.path()).filePath(name);
    GridExporter exporter;
    EXPECT_TRUE(exporter.write(grid, path)) << exporter.errorString().toStdString();
    return path;
}

} // namespace

TEST(MarkString, TypedDigitsCardReaderCharactersAndTrailingStars)
{
    // Typed digits 1 to 4 become A to D, and a lower-case a becomes A. In "1a5 0" the 5, the space
    // and the 0 stay as they are. With the second argument true, 5 to 8 become E to H.
    EXPECT_EQ(MarkString::fromTyped(u"1234"_s), u"ABCD"_s);
    EXPECT_EQ(MarkString::fromTyped(u"1a5 0"_s), u"AA5 0"_s);
    EXPECT_EQ(MarkString::fromTyped(u"5678"_s, true), u"EFGH"_s);
    // From the card reader, 6 becomes F but 7 is kept, and lower-case letters become capitals.
    EXPECT_EQ(MarkString::fromCardReader(u'6'), u'F');
    EXPECT_EQ(MarkString::fromCardReader(u'7'), u'7');
    EXPECT_EQ(MarkString::fromCardReader(u'b'), u'B');
    // Only trailing stars go, so "***" gives an empty string; a string of only stars and hashes is
    // blank, and one letter makes it not blank.
    EXPECT_EQ(MarkString::withoutTrailingStars(u"A*B**"_s), u"A*B"_s);
    EXPECT_EQ(MarkString::withoutTrailingStars(u"***"_s), QString());
    EXPECT_TRUE(MarkString::isBlank(u"*#*"_s));
    EXPECT_FALSE(MarkString::isBlank(u"*#C"_s));
}

// name becomes the test name, and positions is the ballot length passed to ballotsFromLines.
// expected is the described result and skipped the expected skip count.
struct LineCase
{
    const char *name;
    QStringList lines;
    int category;
    bool invalidAsValid;
    int positions;
    QString expected;
    int skipped;
};

class BallotLines : public ::testing::TestWithParam<LineCase>
{};

TEST_P(BallotLines, GiveBallots)
{
    const LineCase &c = GetParam();
    BallotImportOptions options;
    options.category = c.category;
    options.invalidAsValid = c.invalidAsValid;
    // Starts at -1, so the check also shows that ballotsFromLines wrote the count.
    int skipped = -1;
    EXPECT_EQ(described(BallotImport::ballotsFromLines(c.lines, options, c.positions, &skipped)), c.expected);
    EXPECT_EQ(skipped, c.skipped);
}

// With category 0 the first character is the category, so "1AB*C" gives AB*C in category 1. With
// fixed category 2 the leading 1 stays a mark, and four positions cut the line to "1AB*". With
// twelve positions the line stays whole. A leading b gives category 2 and D gives 4. Category 5 is
// skipped and counted when invalidAsValid is false, and kept as 0 when it is true. With fixed
// category 3, "AB1" is kept and "ABC" skipped. Empty and "$$" lines give nothing and count as no
// skip.
INSTANTIATE_TEST_SUITE_P(
    Cases, BallotLines,
    ::testing::Values(
        LineCase{"CategoryFromLine", {u"1AB*C"_s}, 0, true, 12, u"AB*C:1"_s, 0},
        LineCase{"FixedCategoryKeepsAllAsMarks", {u"1AB*C"_s}, 2, true, 4, u"1AB*:2"_s, 0},
        LineCase{"FixedCategoryShortLineUnchanged", {u"1AB*C"_s}, 2, true, 12, u"1AB*C:2"_s, 0},
        LineCase{"DollarsRemovedAndTrimmed", {u"  1$AB$CD$ "_s}, 0, true, 12, u"ABCD:1"_s, 0},
        LineCase{"LettersStandForCategories", {u"bAB"_s, u"DC"_s}, 0, true, 12, u"AB:2 C:4"_s, 0},
        LineCase{"InvalidCategorySkipped", {u"1A"_s, u"5B"_s, u"2C"_s}, 0, false, 12, u"A:1 C:2"_s, 1},
        LineCase{"InvalidCategoryAsZero", {u"5B"_s}, 0, true, 12, u"B:0"_s, 0},
        LineCase{"FixedCategoryLastCharacterDecidesValidity", {u"AB1"_s, u"ABC"_s}, 3, false, 12, u"AB1:3"_s, 1},
        LineCase{"EmptyLinesDropped", {u""_s, u"$$"_s, u"2D"_s}, 0, true, 12, u"D:2"_s, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BallotImportCheck, MessagesInTheDialogsOrder)
{
    BallotImportOptions options;
    // The messages come in this order: no file name, then a category from the file without a
    // category column, then success, then category -1 asking for a category.
    EXPECT_EQ(BallotImport::check(QString(), options).message, u"请选择读入文件!"_s);
    options.category = BallotImportOptions::FromFile;
    EXPECT_EQ(BallotImport::check(u"a.txt"_s, options).message,
              u"只有选择导入的文件中含填表人类别时，才能自动分析填表人类别！"_s);
    options.categoryColumn = true;
    EXPECT_TRUE(BallotImport::check(u"a.txt"_s, options).ok);
    options.category = -1;
    EXPECT_EQ(BallotImport::check(u"a.txt"_s, options).message, u"请选择填表人类别!"_s);
}

TEST(BallotPaste, PositionsAndMarks)
{
    // Positions split on ASCII and full-width commas, and the non-number and the zero are dropped.
    EXPECT_EQ(BallotPaste::positions(u"1,2，5, x,0,7"_s), (QList<int>{1, 2, 5, 7}));
    const QList<int> at{1, 3, 9};
    // Position 9 lies beyond the end of the first line and gives nothing there.
    EXPECT_EQ(BallotPaste::marksOf(u"1x3b"_s, at), u"AC"_s);
    EXPECT_EQ(BallotPaste::marksOf(u"abcdefghi"_s, at), u"ACI"_s);
    EXPECT_EQ(BallotPaste::marksOf(u"  "_s, at), QString());

    const QStringList lines{u"2A1B"_s, u"    "_s, u"xB3D"_s};
    // The blank line gives no ballot in either call. With the first field false, the 3 applies to
    // every ballot. With it true, the category comes from each line's first character: 2 for
    // "2A1B" and none for "xB3D".
    EXPECT_EQ(described(BallotPaste::ballots(lines, {2, 4}, {false, 3, 1})), u"AB:3 BD:3"_s);
    EXPECT_EQ(described(BallotPaste::ballots(lines, {2, 4}, {true, 1, 1})), u"AB:2 BD:-"_s);
}

TEST(BallotFile, TextFilesReadAsUtf8OrGbkAndSpreadsheetRows)
{
    QTemporaryDir dir;
    QStringList lines;
    QString error;
    // A UTF-8 byte-order mark and CRLF endings: the dollar is removed, the empty line dropped and
    // the spaces around "2D" trimmed.
    const QString utf8 = writeTestFile(dir, u"a.txt"_s,
                                   "\xEF\xBB\xBF"
                                   "1AB$CD\r\n\r\n  2D  \r\n");
    ASSERT_TRUE(BallotFile::readTextLines(utf8, &lines, &error));
    EXPECT_EQ(lines, (QStringList{u"1ABCD"_s, u"2D"_s}));
    // A GBK file under an upper-case extension still reads as text and keeps its Chinese
    // character.
    const QString gbk = writeTestFile(dir, u"b.TXT"_s, toGbk(u"甲1AB\n"_s));
    ASSERT_TRUE(BallotFile::readTextLines(gbk, &lines, &error));
    EXPECT_EQ(lines, QStringList{u"甲1AB"_s});
    // A missing file makes readTextLines return false.
    EXPECT_FALSE(BallotFile::readTextLines(QDir(dir.path()).filePath(u"none.txt"_s), &lines, &error));

    EXPECT_TRUE(BallotFile::isTextFile(u"x.txt"_s));
    EXPECT_TRUE(BallotFile::isTextFile(u"x.TXT"_s));
    EXPECT_TRUE(BallotFile::isTextFile(u"x.Txt"_s)); // as "导出" proposes it

    // Rows: a lower-case b counts as B, "B " as no mark, a row without grades is dropped, the
    // category column keeps 1 … 4 and turns anything else into 1.
    const QString sheet = writeSheet(dir, u"s.xlsx"_s,
                                     {{u"2"_s, u"a"_s, u"b"_s, u"B "_s},
                                      {u"3"_s, u""_s, u"x"_s, u""_s},
                                      {u"9"_s, u"D"_s, u""_s, u"c"_s},
                                      {u"4"_s, u"C"_s, u"C"_s, u"C"_s}});
    NullProgress progress;
    // The caption row is read as the first row. The second row has no grade and is dropped. The 9
    // in the first column becomes 1. With 2 and a false last flag, only "AB*" comes back. With the
    // third argument false, the first column reads as a mark column and its 2 becomes a star.
    ASSERT_TRUE(BallotFile::readSpreadsheetLines(sheet, 999, true, true, &lines, &error, progress));
    EXPECT_EQ(lines, (QStringList{u"2AB*"_s, u"1D*C"_s, u"4CCC"_s}));
    ASSERT_TRUE(BallotFile::readSpreadsheetLines(sheet, 2, true, false, &lines, &error, progress));
    EXPECT_EQ(lines, QStringList{u"AB*"_s});
    ASSERT_TRUE(BallotFile::readSpreadsheetLines(sheet, 999, false, false, &lines, &error, progress));
    EXPECT_EQ(lines.first(), u"*AB*"_s);
}

class BallotFileDbTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    BallotDatabase base{GetParam(), 2, 2, 3};
    QTemporaryDir dir;
    NullProgress progress;
    // The position count comes from the fixture's form and the first sheet's names; the export
    // test expects 6 for this fixture.
    int positions = sheetPositionCount(base.db(), base.formId(), loadSheet(base.db(), base.sheets().value(0))->names);
};

TEST_P(BallotFileDbTest, ExportReadsBackIntoTheSameBallots)
{
    EXPECT_EQ(positions, 6);
    Database &db = base.db();
    const int sheet = base.sheets().value(0);
    base.storeBallots({u"AB*C"_s, u""_s, u"DDDDDD"_s});
    // The second ballot gets no category and the third category 4, so the export writes "0" for
    // the empty one and "4" for the last.
    db.execute(u"update tb_CPInput set tbrlb=null where ord=2"_s);
    db.execute(u"update tb_CPInput set tbrlb=4 where ord=3"_s);

    EXPECT_EQ(proposedExportName(db, base.eventId(), loadSheet(db, sheet)), u"甲1等2人.txt"_s);
    const QString path = QDir(dir.path()).filePath(u"out.txt"_s);
    QString error;
    ASSERT_TRUE(BallotFile::write(db, sheet, path, &error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("1AB*C\r\n0\r\n4DDDDDD\r\n"));

    // Read back into an empty sheet (the event's second sheet would do; here the first, replaced).
    BallotImportOptions options;
    options.category = BallotImportOptions::FromFile;
    options.categoryColumn = true;
    options.replace = true;
    const BallotImport::Result result = BallotImport::importFile(db, base.store(), path, options, positions, progress);
    ASSERT_TRUE(result.outcome.ok) << result.outcome.message.toStdString();
    EXPECT_EQ(result.stored, 3);
    // The ballot without a category comes back with category 0, not without one.
    EXPECT_EQ(base.ballots(), (QStringList{u"1:AB*C:1"_s, u"2::0"_s, u"3:DDDDDD:4"_s}));
}

TEST_P(BallotFileDbTest, ImportAppendsOrReplacesAndAFailedFileStoresNothing)
{
    // Seven ballots first, so the appended ones start at number 8.
    base.storeBallots({u"A"_s, u"A"_s, u"A"_s, u"A"_s, u"A"_s, u"A"_s, u"A"_s});
    // Six positions cut "1ABCDABCD" to ABCDAB, and "5AA" is skipped as an invalid category.
    const QString path = writeTestFile(dir, u"in.txt"_s, "1ABCDABCD\n5AA\n2B\n3C\n");
    BallotImportOptions options;
    options.category = BallotImportOptions::FromFile;
    options.categoryColumn = true;
    options.invalidAsValid = false;
    BallotImport::Result result = BallotImport::importFile(base.db(), base.store(), path, options, positions, progress);
    ASSERT_TRUE(result.outcome.ok);
    EXPECT_EQ(result.firstOrd, 8);
    EXPECT_EQ(result.skipped, 1);
    EXPECT_EQ(base.ballots().mid(7), (QStringList{u"8:ABCDAB:1"_s, u"9:B:2"_s, u"10:C:3"_s}));

    options.replace = true;
    result = BallotImport::importFile(base.db(), base.store(), path, options, positions, progress);
    // Replacing removes the earlier ballots and numbers the new ones from 1.
    EXPECT_EQ(base.ballots(), (QStringList{u"1:ABCDAB:1"_s, u"2:B:2"_s, u"3:C:3"_s}));

    // ".Txt", as "导出" proposes it, is text too.
    const QString mixedCase = writeTestFile(dir, u"in.Txt"_s, "1AB\n2#\n");
    options.replace = false;
    result = BallotImport::importFile(base.db(), base.store(), mixedCase, options, positions, progress);
    EXPECT_TRUE(result.outcome.ok);
    EXPECT_EQ(result.outcome.message, u"共读入2张选票，跳过0行。"_s);
    EXPECT_EQ(base.ballots().mid(3), (QStringList{u"4:AB:1"_s, u"5:#:2"_s}));
    options.replace = true;

    // A file that cannot be read is refused and the sheet keeps its ballots.
    const QString broken = writeTestFile(dir, u"in.xlsx"_s, QByteArray("PK\x03\x04broken", 10));
    result = BallotImport::importFile(base.db(), base.store(), broken, options, positions, progress);
    EXPECT_FALSE(result.outcome.ok);
    // The three replaced ballots and the two appended ones are still there.
    EXPECT_EQ(base.ballots().size(), 5);
}

TEST_P(BallotFileDbTest, FilesThatGiveNoBallotOrAreNoTextAreRefusedAndStoreNothing)
{
    base.storeBallots({u"A"_s});
    BallotImportOptions options;
    options.category = 1;
    options.replace = true;
    struct Case
    {
        const char *name;
        QString file;
        QByteArray bytes;
        QString messageStart;
    };
    // The bytes come from a fixed formula, so every run feeds the same content that is not text.
    QByteArray random(4096, '\0');
    for (int i = 0; i < random.size(); ++i)
        random[i] = char((i * 7919 + 13) % 256);
    const Case cases[] = {
        {"blank lines only", u"blank.txt"_s, "\r\n  \r\n$$\r\n", u"文件中没有可读入的选票：blank.txt"_s},
        {"spreadsheet without a grade", u"nothing.xlsx"_s, {}, u"文件中没有可读入的选票：nothing.xlsx"_s},
        {"NUL bytes", u"nul.txt"_s, QByteArray("1AB\0\r\n", 6), u"文件不是文本文件"_s},
        {"random bytes", u"random.TXT"_s, random, u"文件不是文本文件"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // An empty bytes field means a spreadsheet is written instead, and its one data row gives
        // no ballot.
        const QString path = c.bytes.isEmpty() ? writeSheet(dir, c.file, {{u"x"_s, u"y"_s}, {u"1"_s, u"E"_s}})
                                               : writeTestFile(dir, c.file, c.bytes);
        const BallotImport::Result result =
            BallotImport::importFile(base.db(), base.store(), path, options, positions, progress);
        EXPECT_FALSE(result.outcome.ok);
        EXPECT_TRUE(result.outcome.message.startsWith(c.messageStart)) << result.outcome.message.toStdString();
        // Every refused file leaves the single stored ballot in place.
        EXPECT_EQ(base.ballots(), QStringList{u"1:A:1"_s});
    }

    // Lines skipped by the choice "做为无效票" are no refusal: the file was read.
    options.category = BallotImportOptions::FromFile;
    options.categoryColumn = true;
    options.invalidAsValid = false;
    options.replace = false;
    // Category 5 is invalid and invalidAsValid is false, so the line is skipped and the import
    // still succeeds with zero ballots.
    const QString skipped = writeTestFile(dir, u"skipped.txt"_s, "5AB\r\n");
    const BallotImport::Result result =
        BallotImport::importFile(base.db(), base.store(), skipped, options, positions, progress);
    EXPECT_TRUE(result.outcome.ok);
    EXPECT_EQ(result.outcome.message, u"共读入0张选票，跳过1行。"_s);

    // A sheet whose form cannot be laid out takes no ballots.
    const QString good = writeTestFile(dir, u"good.txt"_s, "1AB\r\n");
    // A position count of 0 means the form gives no layout, so the file is refused before anything
    // is stored.
    const BallotImport::Result unlaid = BallotImport::importFile(base.db(), base.store(), good, options, 0, progress);
    EXPECT_FALSE(unlaid.outcome.ok);
    EXPECT_EQ(base.ballots(), QStringList{u"1:A:1"_s});
}

TEST(BallotSheet, NameListsKeepBlankNamesInTheirPlace)
{
    // Names split on CR and empty names keep their place. The count pads with empty names or cuts
    // extra ones. Without a count, CRLF and LF also end a name, and no trailing empty name is
    // kept.
    EXPECT_EQ(sheetNames(u"\r甲\r乙\r"_s, 3), (QStringList{QString(), u"甲"_s, u"乙"_s}));
    EXPECT_EQ(sheetNames(u"甲\r\r"_s, 2), (QStringList{u"甲"_s, QString()}));
    EXPECT_EQ(sheetNames(u"甲\r乙"_s, 2), (QStringList{u"甲"_s, u"乙"_s})); // stored trimmed before
    EXPECT_EQ(sheetNames(u"甲\r乙\r丙\r"_s, 2), (QStringList{u"甲"_s, u"乙"_s}));
    EXPECT_EQ(sheetNames(u"甲\r\n乙\n"_s), (QStringList{u"甲"_s, u"乙"_s}));
}

TEST_P(BallotFileDbTest, SpreadsheetRowsTakeTheirCategoryFromTheColumnOrTheFixedOne)
{
    // The exporter's caption row is read as the first ballot row, so "2", "a", "b" gives AB in
    // category 2. The "x" becomes category 1, and the row with only "3" has no grade and is
    // dropped.
    const QString sheet =
        writeSheet(dir, u"in.xlsx"_s, {{u"2"_s, u"a"_s, u"b"_s}, {u"x"_s, u"D"_s, u""_s}, {u"3"_s, u""_s, u""_s}});
    BallotImportOptions options;
    options.category = BallotImportOptions::FromFile;
    options.categoryColumn = true;
    options.invalidAsValid = false;
    BallotImport::Result result =
        BallotImport::importFile(base.db(), base.store(), sheet, options, positions, progress);
    ASSERT_TRUE(result.outcome.ok) << result.outcome.message.toStdString();
    EXPECT_EQ(base.ballots(), (QStringList{u"1:AB:2"_s, u"2:D*:1"_s}));

    // A fixed category: the column is no mark, and "做为无效票" drops no row.
    options.category = 4;
    options.replace = true;
    result = BallotImport::importFile(base.db(), base.store(), sheet, options, positions, progress);
    EXPECT_EQ(base.ballots(), (QStringList{u"1:AB:4"_s, u"2:D*:4"_s}));
}

// Runs the database cases once per engine that availableEngines reports.
INSTANTIATE_TEST_SUITE_P(Engines, BallotFileDbTest, ::testing::ValuesIn(availableEngines()), engineName);
