/*
 * Tests the answer import: the static AnswerFile helpers that split text lines, apply the
 * multiple-choice rule to spreadsheet cells and recognise text files, then AnswerImport::run
 * against each available database engine. Each import test builds a fresh QuestionnaireDatabase,
 * writes a file into it, imports it through the fixture's import helper and reads the stored rows
 * back. The expected strings show the stored form as sheet:question:answer:group. The tests cover
 * sheet numbering across files, the 3000-row limit, all-or-nothing failure, log entries, refused
 * files and questions, and two imports of one questionnaire waiting on each other's lock.
 */
#include "core/gbk.h"
#include "core/progress.h"
#include "questionnaire/answerimport.h"
#include "questionnaire/answerlock.h"
#include "questionnaire/questionnaire.h"
#include "questionnairefixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <thread>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace quorvel;
using namespace quorvel::test;
using Multi = AnswerFile::MultiChoice;

// A trailing "$" adds no empty last field, but a leading one gives an empty first field. A lone
// "$" yields one empty field, an empty line yields none, and spaces around a field are kept.
TEST(AnswerFile, TextLinesSplitOnDollarSigns)
{
    // Each case pairs one line with the fields AnswerFile::fields must return for it.
    struct Case
    {
        QString line;
        QStringList fields;
    } cases[] = {
        {QStringLiteral(""), {}},
        {QStringLiteral("A$B$C"), {u"A"_s, u"B"_s, u"C"_s}},
        {QStringLiteral("A$B$C$"), {u"A"_s, u"B"_s, u"C"_s}},
        {QStringLiteral("$A$B"), {u""_s, u"A"_s, u"B"_s}},
        {QStringLiteral("A$$#$*"), {u"A"_s, u""_s, u"#"_s, u"*"_s}},
        {QStringLiteral(" A $B"), {u" A "_s, u"B"_s}},
        {QStringLiteral("$"), {u""_s}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AnswerFile::fields(c.line), c.fields) << c.line.toStdString();
}

TEST(AnswerFile, SpreadsheetCellsFollowTheMultipleChoiceRule)
{
    // cansel is how many letters the question allows; keep and blank are the expected results
    // under KeepFirst and Blank. For example, "ABC" with cansel 1 becomes "A" under KeepFirst and
    // empty under Blank, while " AB " with cansel 2 is trimmed to "AB" under both.
    struct Case
    {
        QString cell;
        int cansel;
        QString keep;
        QString blank;
    } cases[] = {
        {QStringLiteral("A"), 1, QStringLiteral("A"), QStringLiteral("A")},
        {QStringLiteral("#"), 1, QString(), QString()},
        {QStringLiteral("*"), 2, QString(), QString()},
        {QStringLiteral("ABC"), 1, QStringLiteral("A"), QString()},
        {QStringLiteral(" AB "), 2, QStringLiteral("AB"), QStringLiteral("AB")},
        {QStringLiteral(" # "), 1, QStringLiteral("#"), QStringLiteral("#")},
        {QStringLiteral(""), 1, QString(), QString()},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(AnswerFile::cellAnswer(c.cell, c.cansel, Multi::KeepFirst), c.keep) << c.cell.toStdString();
        EXPECT_EQ(AnswerFile::cellAnswer(c.cell, c.cansel, Multi::Blank), c.blank) << c.cell.toStdString();
    }
}

// Only the extension counts, in any letter case; a bare "txt" with no dot is not a text file.
TEST(AnswerFile, TxtInAnyCaseIsText)
{
    EXPECT_TRUE(AnswerFile::isTextFile(QStringLiteral("/a/b.txt")));
    EXPECT_TRUE(AnswerFile::isTextFile(QStringLiteral("b.TXT")));
    EXPECT_TRUE(AnswerFile::isTextFile(QStringLiteral("b.Txt")));
    EXPECT_FALSE(AnswerFile::isTextFile(QStringLiteral("b.xlsx")));
    EXPECT_FALSE(AnswerFile::isTextFile(QStringLiteral("txt")));
}

// Runs once per DbEngine. import() builds the request as {questionnaire, path, group, rule},
// defaulting to KeepFirst with no group and hiding progress behind NullProgress.
class AnswerImportTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    AnswerImport::Result import(QuestionnaireDatabase &data, int wjid, const QString &path,
                                Multi multi = Multi::KeepFirst, const QString &group = QString())
    {
        NullProgress progress;
        return AnswerImport::run(data.db(), {wjid, path, group, multi}, progress);
    }
};

TEST_P(AnswerImportTest, SpreadsheetRowFollowsTheChosenMultipleChoiceRule)
{
    // Each rule gets its own database, so the stored answers of one pass can't leak into the
    // other's expectation.
    for (Multi multi : {Multi::KeepFirst, Multi::Blank}) {
        QuestionnaireDatabase data(GetParam());
        const int wjid = data.addQuestionnaire({4, 4, 4});
        const QString path = data.writeSheet(QStringLiteral("a.xlsx"), {{u"A"_s, u"#"_s, u"ABC"_s}});
        const auto result = import(data, wjid, path, multi, QStringLiteral("一处"));
        ASSERT_TRUE(result.outcome.ok) << result.outcome.message.toStdString();
        EXPECT_EQ(result.sheetsUsed, 1);
        // The cells A, # and ABC under the default limit of one letter: "#" stores nothing under
        // either rule. "ABC" is cut to "A" under KeepFirst, but under Blank it turns empty and is
        // not stored, leaving only question 1.
        if (multi == Multi::KeepFirst)
            EXPECT_EQ(storedAnswers(data.db(), wjid), (QStringList{u"1:1:A:一处"_s, u"1:3:A:一处"_s}));
        else
            EXPECT_EQ(storedAnswers(data.db(), wjid), (QStringList{u"1:1:A:一处"_s}));
    }
}

// 5000 rows are written but only the first 3000 are read.
TEST_P(AnswerImportTest, SpreadsheetImportStopsAt3000RowsAndCountsEmptyRows)
{
    QuestionnaireDatabase data(GetParam());
    const int wjid = data.addQuestionnaire({4, 4});
    QList<QStringList> rows;
    for (int r = 1; r <= 5000; ++r)
        rows << (r == 2 ? QStringList{u"#"_s, u"*"_s} : QStringList{u"B"_s, QString::number(r)});
    const auto result = import(data, wjid, data.writeSheet(QStringLiteral("big.xlsx"), rows));
    ASSERT_TRUE(result.outcome.ok) << result.outcome.message.toStdString();
    EXPECT_EQ(result.sheetsUsed, 3000);
    // Row 2 holds only "#" and "*", so it stores no answers, yet it still takes sheet number 2.
    // That is why max(ord) is 3000 while no row has ord 2.
    EXPECT_EQ(importedSheetCount(data.db(), wjid), 2999); // row 2 stores nothing
    EXPECT_EQ(data.db().scalar(QStringLiteral("select max(ord) from tb_wjdcP where wjid=?"), {wjid}).toInt(), 3000);
    EXPECT_EQ(data.db().scalar(QStringLiteral("select count(*) from tb_wjdcP where wjid=? and ord=2"), {wjid}).toInt(),
              0);
}

// The questionnaire allows four letters per question, so no answer here is cut by the Blank rule.
TEST_P(AnswerImportTest, TextFieldsAreStoredAsTheyStandAndASecondFileNumbersOn)
{
    QuestionnaireDatabase data(GetParam());
    const int wjid = data.addQuestionnaire({4, 4, 4}, 4);
    const QString first = data.writeText(QStringLiteral("a.txt"),
                                         QStringLiteral("A$B$C\r\n"
                                                        "\r\n"                  // an empty line uses sheet 2
                                                        "$ AB$#\r\n"            // empty first field, spaces kept
                                                        "it's$50%\r\n"          // fewer fields than questions
                                                        "*$ABCD$A$extra\r\n")); // more fields than questions
    const auto result = import(data, wjid, first, Multi::Blank, QStringLiteral("O'Neil 组"));
    ASSERT_TRUE(result.outcome.ok) << result.outcome.message.toStdString();
    EXPECT_EQ(result.firstSheet, 1);
    EXPECT_EQ(result.sheetsUsed, 5);
    const QString g = QStringLiteral("O'Neil 组");
    EXPECT_EQ(storedAnswers(data.db(), wjid),
              (QStringList{u"1:1:A:"_s + g, u"1:2:B:"_s + g, u"1:3:C:"_s + g, u"3:1::"_s + g, u"3:2: AB:"_s + g,
                           u"3:3:#:"_s + g, u"4:1:it's:"_s + g, u"4:2:50%:"_s + g, u"5:1:*:"_s + g, u"5:2:ABCD:"_s + g,
                           u"5:3:A:"_s + g}));

    // The second file, in GBK without a final line break, continues after sheet 5.
    const QString second = data.writeBytes(QStringLiteral("b.TXT"), toGbk(QStringLiteral("甲$B")));
    // The second import passes no group, so its expected strings end with an empty group after the
    // last colon.
    const auto again = import(data, wjid, second);
    ASSERT_TRUE(again.outcome.ok) << again.outcome.message.toStdString();
    EXPECT_EQ(again.firstSheet, 6);
    EXPECT_EQ(again.sheetsUsed, 1);
    // mid(11) skips the eleven answers stored by the first file.
    EXPECT_EQ(storedAnswers(data.db(), wjid).mid(11), (QStringList{u"6:1:甲:"_s, u"6:2:B:"_s}));
}

TEST_P(AnswerImportTest, AFileThatFailsHalfWayStoresNothing)
{
    QuestionnaireDatabase data(GetParam());
    const int wjid = data.addQuestionnaire({4, 4});
    QString text;
    for (int line = 1; line <= 900; ++line)
        text += line == 700 ? QStringLiteral("A$") + QString(51, u'B') + u'\n' : QStringLiteral("A$B\n");
    const auto result = import(data, wjid, data.writeText(QStringLiteral("bad.txt"), text));
    EXPECT_FALSE(result.outcome.ok);
    EXPECT_TRUE(result.outcome.message.contains(QStringLiteral("第700行第2题")))
        << result.outcome.message.toStdString();
    EXPECT_EQ(importedSheetCount(data.db(), wjid), 0);

    // A missing file, a broken xlsx archive and an unknown questionnaire must each fail. The final
    // count checks the whole table, so none of them stored anything for any questionnaire.
    const auto missing = import(data, wjid, QStringLiteral("/nonexistent/x.txt"));
    EXPECT_FALSE(missing.outcome.ok);
    const auto notSheet =
        import(data, wjid, data.writeBytes(QStringLiteral("x.xlsx"), QByteArray("PK\x03\x04 broken archive")));
    EXPECT_FALSE(notSheet.outcome.ok);
    EXPECT_FALSE(notSheet.outcome.message.isEmpty());
    const auto unknown = import(data, wjid + 100, data.writeText(QStringLiteral("ok.txt"), QStringLiteral("A")));
    EXPECT_FALSE(unknown.outcome.ok);
    EXPECT_EQ(data.db().scalar(QStringLiteral("select count(*) from tb_wjdcP")).toInt(), 0);
}

TEST_P(AnswerImportTest, AStatementThatFailsNamesItsLinesAndKeepsNothing)
{
    QuestionnaireDatabase data(GetParam());
    const int wjid = data.addQuestionnaire({4, 4});
    // The database refuses one answer of line 250.
    if (GetParam() == DbEngine::Sqlite) {
        data.db().execute(QStringLiteral("create trigger refuse before insert on tb_wjdcP when new.tts='C'"
                                         " begin select raise(abort, 'refused'); end"));
    } else {
        data.db().execute(
            QStringLiteral("create function refuse() returns trigger language plpgsql as $$ begin"
                           " if new.tts = 'C' then raise exception 'refused'; end if; return new; end $$"));
        data.db().execute(
            QStringLiteral("create trigger refuse before insert on tb_wjdcP for each row execute function refuse()"));
    }
    QString text;
    for (int line = 1; line <= 300; ++line)
        text += line == 250 ? QStringLiteral("A$C\n") : QStringLiteral("A$B\n");
    const auto result = import(data, wjid, data.writeText(QStringLiteral("refused.txt"), text));
    EXPECT_FALSE(result.outcome.ok);
    // The message names lines among which line 250 is.
    const QRegularExpressionMatch lines =
        QRegularExpression(QStringLiteral("第(\\d+)至(\\d+)行")).match(result.outcome.message);
    ASSERT_TRUE(lines.hasMatch()) << result.outcome.message.toStdString();
    EXPECT_LE(lines.captured(1).toInt(), 250);
    EXPECT_GE(lines.captured(2).toInt(), 250);
    EXPECT_EQ(importedSheetCount(data.db(), wjid), 0);
    // The connection is usable afterwards.
    const auto again = import(data, wjid, data.writeText(QStringLiteral("ok.txt"), QStringLiteral("A$B")));
    EXPECT_TRUE(again.outcome.ok) << again.outcome.message.toStdString();
}

TEST_P(AnswerImportTest, AnImportAndADeletionEachLeaveOneLogEntry)
{
    QuestionnaireDatabase data(GetParam());
    const int wjid = data.addQuestionnaire({4, 4});
    // Counts the questionnaire's log entries of one kind.
    const auto entries = [&data, wjid](const QString &kind) {
        return data.db().scalar(u"select count(*) from tb_changelog where wjid=? and kind=?"_s, {wjid, kind}).toInt();
    };
    ASSERT_TRUE(import(data, wjid, data.writeText(u"答卷.txt"_s, u"A$B\nB$C\n"_s)).outcome.ok);
    EXPECT_EQ(entries(u"answers-imported"_s), 1);
    EXPECT_TRUE(
        data.db()
            .scalar(u"select description from tb_changelog where wjid=? and kind=?"_s, {wjid, u"answers-imported"_s})
            .toString()
            .contains(u"答卷.txt"_s));
    deleteAnswers(data.db(), wjid);
    // The second deletion finds nothing to delete, so the count below must stay at one.
    deleteAnswers(data.db(), wjid); // nothing left to delete: no entry
    EXPECT_EQ(entries(u"answers-deleted"_s), 1);
}

// A NUL byte makes a file no text: refused by name before anything is stored.
TEST_P(AnswerImportTest, AFileThatIsNoTextOrTooLargeIsRefusedByName)
{
    QuestionnaireDatabase data(GetParam());
    const int wjid = data.addQuestionnaire({4, 4});
    QByteArray bytes;
    for (int line = 1; line <= 300; ++line)
        bytes += line == 250 ? QByteArray("A$B\0C\n", 7) : QByteArray("A$B\n");
    const auto nul = import(data, wjid, data.writeBytes(QStringLiteral("nul.txt"), bytes));
    EXPECT_FALSE(nul.outcome.ok);
    EXPECT_TRUE(nul.outcome.message.contains(QStringLiteral("nul.txt"))) << nul.outcome.message.toStdString();

    // Over 256 MB: refused from its size, without reading it (the file is sparse).
    const QString big = data.writeBytes(QStringLiteral("big.TXT"), QByteArray("A$B\n"));
    // Grows the file to one byte over 256 MiB. The import must refuse it by size without storing
    // anything.
    ASSERT_TRUE(QFile::resize(big, 256LL * 1024 * 1024 + 1));
    const auto tooLarge = import(data, wjid, big);
    EXPECT_FALSE(tooLarge.outcome.ok);
    EXPECT_TRUE(tooLarge.outcome.message.contains(QStringLiteral("big.TXT"))) << tooLarge.outcome.message.toStdString();
    EXPECT_EQ(importedSheetCount(data.db(), wjid), 0);
}

// Questions allowing 2 of 4 letters. A text answer with more letters keeps its first two, or is
// stored empty; "#", "*", empty fields and answers within the limit stay as they stand. The
// file's extension is written in mixed case.
TEST_P(AnswerImportTest, TextAnswersFollowTheChosenMultipleChoiceRule)
{
    struct Case
    {
        Multi multi;
        QStringList stored;
    } cases[] = {
        {Multi::KeepFirst,
         {u"1:1:AB:"_s, u"1:2:AB:"_s, u"1:3:#:"_s, u"2:1::"_s, u"2:2:DC:"_s, u"2:3:*:"_s, u"3:1:B:"_s}},
        {Multi::Blank, {u"1:1::"_s, u"1:2:AB:"_s, u"1:3:#:"_s, u"2:1::"_s, u"2:2::"_s, u"2:3:*:"_s, u"3:1:B:"_s}},
    };
    for (const Case &c : cases) {
        QuestionnaireDatabase data(GetParam());
        const int wjid = data.addQuestionnaire({4, 4, 4}, 2);
        const QString path = data.writeText(QStringLiteral("answers.Txt"), QStringLiteral("ABC$AB$#\r\n$DCBA$*\r\nB"));
        const auto result = import(data, wjid, path, c.multi);
        ASSERT_TRUE(result.outcome.ok) << result.outcome.message.toStdString();
        EXPECT_EQ(result.sheetsUsed, 3);
        EXPECT_EQ(storedAnswers(data.db(), wjid), c.stored);
    }
}

// A stored questionnaire may hold questions the wizard refuses today (from an older version or
// another program): the import names the first such question and stores nothing.
TEST_P(AnswerImportTest, QuestionsOutsideTheWizardsLimitsAreRefusedByName)
{
    struct Case
    {
        int xx;
        int cansel;
        QString message;
    } cases[] = {
        {4, 0, QStringLiteral("第2题“2”的可选数为0")},
        {4, -1, QStringLiteral("第2题“2”的可选数为-1")},
        {0, 1, QStringLiteral("第2题“2”的选项数为0")},
        {16, 1, QStringLiteral("第2题“2”的选项数为16")},
    };
    for (const Case &c : cases) {
        QuestionnaireDatabase data(GetParam());
        const int wjid = data.addQuestionnaire({4, 4, 4});
        // itemIds(...).at(1) is the second question, so every expected message names question 2.
        // xx and cansel are overwritten directly in tb_wjdcItem, bypassing the wizard.
        data.db().execute(QStringLiteral("update tb_wjdcItem set xx=?, cansel=? where id=?"),
                          {c.xx, c.cansel, itemIds(data.db(), wjid).at(1)});
        const QString path = data.writeText(QStringLiteral("a.txt"), QStringLiteral("A$B$C"));
        const auto result = import(data, wjid, path);
        EXPECT_FALSE(result.outcome.ok);
        EXPECT_TRUE(result.outcome.message.contains(c.message)) << result.outcome.message.toStdString();
        EXPECT_EQ(importedSheetCount(data.db(), wjid), 0);
    }
}

// Two imports into one questionnaire on the server: the second waits for the first to commit
// and numbers its sheets after the first one's. The first is played by a connection that holds
// the questionnaire's lock with sheets 1-3 stored but not yet committed.
TEST_P(AnswerImportTest, AnImportWaitsForTheOneInProgressAndNumbersAfterIt)
{
    // SQLite is skipped because it admits only one writer at a time on its own.
    if (GetParam() != DbEngine::Postgres)
        GTEST_SKIP() << "SQLite lets one writer in at a time by itself";
    QuestionnaireDatabase data(GetParam());
    const int wjid = data.addQuestionnaire({4, 4});
    const int item = itemIds(data.db(), wjid).at(0);
    const QString path = data.writeText(QStringLiteral("b.txt"), QStringLiteral("A$B\nC$D\n"));

    // A second connection plays the first import: inside an open transaction it takes the
    // questionnaire's lock and inserts sheets 1-3 without committing.
    auto first = data.scratch().openAnother();
    ASSERT_TRUE(first);
    Transaction firstImport(*first);
    lockQuestionnaireAnswers(*first, wjid);
    for (int ord = 1; ord <= 3; ++ord)
        first->execute(QStringLiteral("insert into tb_wjdcP (wjid,itemId,tts,ord,dw) values (?,?,'A',?,'')"),
                       {wjid, item, ord});

    AnswerImport::Result second;
    std::thread importer([&] {
        // The second import opens its own connection on its own thread. If openAnother fails,
        // second keeps its default result and the ASSERT below reports it.
        auto own = data.scratch().openAnother(); // a connection belongs to the thread that opens it
        NullProgress progress;
        if (own)
            second = AnswerImport::run(*own, {wjid, path, QString(), Multi::KeepFirst}, progress);
    });
    // Wait until the second import waits for the lock.
    bool waiting = false;
    // Polls pg_locks every 10 ms, up to 1000 times, for an ungranted advisory lock whose objid is
    // this questionnaire's id. Finding one shows the second import is blocked behind the first.
    for (int i = 0; i < 1000 && !waiting; ++i) {
        waiting =
            data.db()
                .scalar(QStringLiteral("select count(*) from pg_locks where locktype='advisory' and not granted"
                                       " and database=(select oid from pg_database where datname=current_database())"
                                       " and objid=?"),
                        {wjid})
                .toInt()
            > 0;
        if (!waiting)
            QThread::msleep(10);
    }
    EXPECT_TRUE(waiting) << "the second import did not wait for the lock";
    // Committing ends the first connection's transaction. Only after that can the second import
    // take the lock and read sheets 1-3.
    firstImport.commit();
    importer.join();
    ASSERT_TRUE(second.outcome.ok) << second.outcome.message.toStdString();
    // The second import must number after the committed sheets 1-3, so its two lines become sheets
    // 4 and 5, giving five distinct ords.
    EXPECT_EQ(second.firstSheet, 4);
    EXPECT_EQ(data.db().scalar(QStringLiteral("select count(distinct ord) from tb_wjdcP where wjid=?"), {wjid}).toInt(),
              5);
}

// Instantiates the suite once for each engine returned by availableEngines, naming each run with
// engineName.
INSTANTIATE_TEST_SUITE_P(Engines, AnswerImportTest, ::testing::ValuesIn(availableEngines()), engineName);
