/*
 * Tests sheet filtering, per-letter statistics and the raw answer table over a questionnaire that
 * SetUp fills with six text-imported sheets in two groups. filter() runs filterSheets and also
 * checks that its message matches filterCountMessage for the count returned. counts() renders the
 * statistics as one "A2 B1" string per question. The random test checks the grouped counts against
 * one LIKE query per letter, and the raw-answer test checks the row numbering and order.
 */
#include "core/progress.h"
#include "questionnaire/answerfilter.h"
#include "questionnaire/answerimport.h"
#include "questionnaire/answerresults.h"
#include "questionnairefixture.h"

#include <QRandomGenerator>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace quorvel;
using namespace quorvel::test;

namespace {

class AnswerResultsTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    void SetUp() override
    {
        data = std::make_unique<QuestionnaireDatabase>(GetParam());
        // Three questions with 3, 4 and 2 options, each allowing up to three letters.
        wjid = data->addQuestionnaire({3, 4, 2}, 3);
        items = itemIds(data->db(), wjid);
        // Sheets 1-3 from group "一处", 4-6 from "二处".
        importText("A$AB$B\nb$C$A\nAC$'%$#\n", QStringLiteral("一处"));
        // Sheets 4-6 read AB/A/B, C/empty/empty and B/BD/A.
        importText("AB$A$B\nC$$\nB$BD$A\n", QStringLiteral("二处"));
    }

    void importText(const char *text, const QString &group)
    {
        NullProgress progress;
        const QString path = data->writeText(group + QStringLiteral(".txt"), QString::fromUtf8(text));
        ASSERT_TRUE(AnswerImport::run(data->db(), {wjid, path, group, AnswerFile::MultiChoice::KeepFirst}, progress)
                        .outcome.ok);
    }

    // A default group means every group; EXPECT checks keep the test running so later filters are
    // still tried.
    QList<int> filter(const std::vector<AnswerCondition> &conditions, const std::optional<QString> &group = {})
    {
        QList<int> sheets;
        NullProgress progress;
        const Outcome done = filterSheets(data->db(), wjid, conditions, group, &sheets, progress);
        EXPECT_TRUE(done.ok) << done.message.toStdString();
        EXPECT_EQ(done.message, filterCountMessage(int(sheets.size())));
        return sheets;
    }

    // Counts per question as "A2 B1 …", letters without a count left out.
    QStringList counts(const SheetFilter &filter)
    {
        NullProgress progress;
        const AnswerStatistics statistics = answerStatistics(data->db(), wjid, filter, progress);
        QStringList rows;
        for (const auto &row : statistics.rows) {
            QStringList cells;
            for (qsizetype i = 0; i < statistics.letters.size(); ++i)
                if (row.counts[i])
                    cells << statistics.letters[i] + QString::number(row.counts[i]);
            rows << cells.join(u' ');
        }
        return rows;
    }

    std::unique_ptr<QuestionnaireDatabase> data;
    int wjid = 0;
    QList<int> items;
};

} // namespace

TEST_P(AnswerResultsTest, ConditionsMustAllHoldWithinTheChosenGroup)
{
    // Question 1 contains A on sheets 1 (A), 3 (AC) and 4 (AB).
    EXPECT_EQ(filter({{items[0], u"1"_s, u"A"_s}}), (QList<int>{1, 3, 4}));
    // Two conditions on one question keep the answers holding both letters.
    EXPECT_EQ(filter({{items[0], u"1"_s, u"A"_s}, {items[0], u"1"_s, u"B"_s}}), (QList<int>{4}));
    // Lower-case answers count, as they always have.
    EXPECT_EQ(filter({{items[0], u"1"_s, u"B"_s}}), (QList<int>{2, 4, 6}));
    EXPECT_EQ(filter({{items[0], u"1"_s, u"B"_s}}, QStringLiteral("二处")), (QList<int>{4, 6}));
    // Question 2 holds B on sheets 1 and 6, and question 3 holds A on sheets 2, 4 and 6, leaving
    // only sheet 6. The lower-case "a" in the condition still matches "A".
    EXPECT_EQ(filter({{items[1], u"2"_s, u"B"_s}, {items[2], u"3"_s, u"a"_s}}), (QList<int>{6}));
    // Without conditions: the whole group, or every sheet.
    EXPECT_EQ(filter({}, QStringLiteral("一处")), (QList<int>{1, 2, 3}));
    EXPECT_EQ(filter({}), (QList<int>{1, 2, 3, 4, 5, 6}));
    // "%" in an answer is data, not a pattern.
    EXPECT_TRUE(filter({{items[1], u"2"_s, u"E"_s}}).isEmpty());

    QList<int> sheets{99};
    NullProgress progress;
    // A condition letter of "%" makes filterSheets fail.
    EXPECT_FALSE(filterSheets(data->db(), wjid, {{items[0], u"1"_s, u"%"_s}}, {}, &sheets, progress).ok);
    EXPECT_EQ(filterCountMessage(3), QStringLiteral("共有 3 条记录符合条件!"));
}

TEST_P(AnswerResultsTest, StatisticsCountEveryLetterOfAnAnswerAndHonourTheFilter)
{
    // Question 1 holds A, b, AC, AB, C, B: "AB" counts for A and for B.
    EXPECT_EQ(counts({}), (QStringList{u"A3 B3 C2"_s, u"A2 B2 C1 D1"_s, u"A2 B2"_s}));
    // Filter pressed with no sheets: every cell empty.
    EXPECT_EQ(counts(QList<int>{}), (QStringList{u""_s, u""_s, u""_s}));
    // Sheets 4 and 6 answer question 1 with AB and B, giving A1 B2.
    EXPECT_EQ(counts(QList<int>{4, 6}), (QStringList{u"A1 B2"_s, u"A1 B1 D1"_s, u"A1 B1"_s}));
    // A sheet named twice counts once.
    EXPECT_EQ(counts(QList<int>{6, 4, 6}), (QStringList{u"A1 B2"_s, u"A1 B1 D1"_s, u"A1 B1"_s}));

    NullProgress progress;
    const AnswerStatistics statistics = answerStatistics(data->db(), wjid, {}, progress);
    // The letters run to D because the widest question has four options.
    EXPECT_EQ(statistics.letters, (QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s}));
    const GridDescription grid = statisticsGrid(statistics);
    ASSERT_EQ(grid.columns.size(), 5);
    EXPECT_EQ(grid.columns[0].caption, QStringLiteral("题目"));
    // Row 1 is question "2": A from AB and A, B from AB and BD, C once, D once.
    EXPECT_EQ(grid.rows[1], (QStringList{u"2"_s, u"2"_s, u"2"_s, u"1"_s, u"1"_s}));
}

TEST_P(AnswerResultsTest, GroupedCountsMatchOneQueryPerLetter)
{
    // Many random answers, counted both ways.
    QuestionnaireDatabase big(GetParam());
    const int id = big.addQuestionnaire({6, 6, 6, 6}, 6);
    QString text;
    // A fixed seed keeps the 1200 sheets the same on every run. Each of the six letters appears
    // with one chance in three, and is lower-cased one time in five.
    QRandomGenerator random(17);
    for (int sheet = 0; sheet < 1200; ++sheet) {
        QStringList fields;
        for (int q = 0; q < 4; ++q) {
            QString answer;
            for (char16_t letter = u'A'; letter <= u'F'; ++letter)
                if (random.bounded(3) == 0)
                    answer += random.bounded(5) == 0 ? QChar(letter).toLower() : QChar(letter);
            fields << answer;
        }
        text += fields.join(u'$') + u'\n';
    }
    NullProgress progress;
    ASSERT_TRUE(
        AnswerImport::run(big.db(), {id, big.writeText(QStringLiteral("r.txt"), text), {}, {}}, progress).outcome.ok);
    const AnswerStatistics statistics = answerStatistics(big.db(), id, {}, progress);
    for (qsizetype letter = 0; letter < statistics.letters.size(); ++letter) {
        // upper(tts) with LIKE '%X%' counts answers containing the letter in either case, which is
        // the count answerStatistics must match for each question.
        QSqlQuery q = big.db().query(QStringLiteral("select count(id),itemid from tb_wjdcP where wjid=? and upper(tts) "
                                                    "like ? group by itemid order by itemid"),
                                     {id, QStringLiteral("%") + statistics.letters[letter] + QStringLiteral("%")});
        int rowsSeen = 0;
        while (q.next()) {
            const auto row = std::find_if(statistics.rows.cbegin(), statistics.rows.cend(),
                                          [&](const auto &r) { return r.id == q.value(1).toInt(); });
            ASSERT_NE(row, statistics.rows.cend());
            EXPECT_EQ(row->counts[letter], q.value(0).toInt());
            ++rowsSeen;
        }
        // With this seed every letter occurs in all four questions, so each query must return one
        // row per question.
        EXPECT_EQ(rowsSeen, 4);
    }
    // A filter naming every sheet (more than one statement's worth) counts the same.
    QList<int> everySheet;
    for (int sheet = 1; sheet <= 1200; ++sheet)
        everySheet << sheet;
    const AnswerStatistics filtered = answerStatistics(big.db(), id, everySheet, progress);
    for (size_t row = 0; row < statistics.rows.size(); ++row)
        EXPECT_EQ(filtered.rows[row].counts, statistics.rows[row].counts);
}

TEST_P(AnswerResultsTest, RawAnswersShowOneRowPerSheet)
{
    NullProgress progress;
    const RawAnswers all = rawAnswers(data->db(), wjid, {}, progress);
    EXPECT_EQ(all.header, (QStringList{u"序号"_s, u"单位"_s, u"1"_s, u"2"_s, u"3"_s}));
    ASSERT_EQ(all.rows.size(), 6);
    EXPECT_EQ(all.rows[2], (QStringList{u"3"_s, u"一处"_s, u"AC"_s, u"'%"_s, u"#"_s}));
    EXPECT_EQ(all.rows[4], (QStringList{u"5"_s, u"二处"_s, u"C"_s, u""_s, u""_s}));

    // Sheet 77 does not exist and is skipped. The rows come in the list's order (sheet 6, then
    // sheet 2), and the first column numbers them 1 and 2 rather than giving their sheet numbers.
    const RawAnswers filtered = rawAnswers(data->db(), wjid, QList<int>{6, 2, 77}, progress);
    ASSERT_EQ(filtered.rows.size(), 2);
    EXPECT_EQ(filtered.rows[0], (QStringList{u"1"_s, u"二处"_s, u"B"_s, u"BD"_s, u"A"_s}));
    EXPECT_EQ(filtered.rows[1], (QStringList{u"2"_s, u"一处"_s, u"b"_s, u"C"_s, u"A"_s}));
    EXPECT_TRUE(rawAnswers(data->db(), wjid, QList<int>{}, progress).rows.isEmpty());

    const GridDescription grid = rawAnswersGrid(all);
    EXPECT_EQ(grid.columns.size(), 5);
    EXPECT_EQ(grid.rows.size(), 6);
}

INSTANTIATE_TEST_SUITE_P(Engines, AnswerResultsTest, ::testing::ValuesIn(availableEngines()), engineName);
