#include "core/gbk.h"
#include "core/progress.h"
#include "questionnaire/answerimport.h"
#include "questionnaire/questionnaire.h"
#include "questionnairefixture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace quorvel;
using namespace quorvel::test;
using Multi = AnswerFile::MultiChoice;

TEST(AnswerFile, TextLinesSplitOnDollarSigns)
{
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

TEST(AnswerFile, TxtInAnyCaseIsText)
{
    EXPECT_TRUE(AnswerFile::isTextFile(QStringLiteral("/a/b.txt")));
    EXPECT_TRUE(AnswerFile::isTextFile(QStringLiteral("b.TXT")));
    EXPECT_TRUE(AnswerFile::isTextFile(QStringLiteral("b.Txt")));
    EXPECT_FALSE(AnswerFile::isTextFile(QStringLiteral("b.xlsx")));
    EXPECT_FALSE(AnswerFile::isTextFile(QStringLiteral("txt")));
}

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
    for (Multi multi : {Multi::KeepFirst, Multi::Blank}) {
        QuestionnaireDatabase data(GetParam());
        const int wjid = data.addQuestionnaire({4, 4, 4});
        const QString path = data.writeSheet(QStringLiteral("a.xlsx"), {{u"A"_s, u"#"_s, u"ABC"_s}});
        const auto result = import(data, wjid, path, multi, QStringLiteral("一处"));
        ASSERT_TRUE(result.outcome.ok) << result.outcome.message.toStdString();
        EXPECT_EQ(result.sheetsUsed, 1);
        if (multi == Multi::KeepFirst)
            EXPECT_EQ(storedAnswers(data.db(), wjid), (QStringList{u"1:1:A:一处"_s, u"1:3:A:一处"_s}));
        else
            EXPECT_EQ(storedAnswers(data.db(), wjid), (QStringList{u"1:1:A:一处"_s}));
    }
}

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
    EXPECT_EQ(importedSheetCount(data.db(), wjid), 2999); // row 2 stores nothing
    EXPECT_EQ(data.db().scalar(QStringLiteral("select max(ord) from tb_wjdcP where wjid=?"), {wjid}).toInt(), 3000);
    EXPECT_EQ(data.db().scalar(QStringLiteral("select count(*) from tb_wjdcP where wjid=? and ord=2"), {wjid}).toInt(),
              0);
}

TEST_P(AnswerImportTest, TextFieldsAreStoredAsTheyStandAndASecondFileNumbersOn)
{
    QuestionnaireDatabase data(GetParam());
    const int wjid = data.addQuestionnaire({4, 4, 4});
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
    const auto again = import(data, wjid, second);
    ASSERT_TRUE(again.outcome.ok) << again.outcome.message.toStdString();
    EXPECT_EQ(again.firstSheet, 6);
    EXPECT_EQ(again.sheetsUsed, 1);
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
    if (GetParam() != DbEngine::Postgres)
        GTEST_SKIP() << "only the server refuses a NUL character in text";
    QuestionnaireDatabase data(GetParam());
    const int wjid = data.addQuestionnaire({4, 4});
    QByteArray text;
    for (int line = 1; line <= 300; ++line)
        text += line == 250 ? QByteArray("A$B\0C\n", 7) : QByteArray("A$B\n");
    const auto result = import(data, wjid, data.writeBytes(QStringLiteral("nul.txt"), text));
    EXPECT_FALSE(result.outcome.ok);
    // The message names the lines of the failing statement, line 250 among them.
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

INSTANTIATE_TEST_SUITE_P(Engines, AnswerImportTest, ::testing::ValuesIn(availableEngines()), engineName);
