/*
 * Runs the command-line tool against each available engine. It creates questionnaires, imports
 * answer files, filters sheets by conditions and reads statistics and raw answers back as JSON.
 * Successful commands print a count, a message or a JSON object on stdout. Failing ones exit with
 * 1 for bad data and 2 for bad arguments, print only on stderr, and leave tb_wjdcP empty. Tests
 * build questionnaires either through QuestionnaireDraft or through add-questionnaire, then check
 * them with the store functions.
 */
#include "clidatabase.h"
#include "database/schema/schemacreator.h"
#include "questionnaire/questionnaire.h"
#include "questionnaire/questionnairedraft.h"
#include "testdatabase.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace quorvel;
using namespace quorvel::test;

namespace {

// Parses stdout as one JSON object; output that is not JSON gives an empty object, so comparisons
// with it fail.
QJsonObject json(const CliResult &result)
{
    return QJsonDocument::fromJson(result.out.toUtf8()).object();
}

class QuestionnaireCli : public ::testing::TestWithParam<DbEngine>
{};

} // namespace

TEST_P(QuestionnaireCli, ImportFilterCountAndShowAnswers)
{
    CliDatabase data(GetParam());
    QuestionnaireDraft draft;
    draft.name = QStringLiteral("满意度");
    draft.questionCount = 2;
    draft.defaultOptions = 3;
    draft.prepareRows();
    draft.rows[0].tm = QStringLiteral("食堂");
    // Two letters allowed, so that every answer of the file stands as written.
    for (auto &row : draft.rows)
        row.cansel = 2;
    int wjid = 0;
    ASSERT_TRUE(draft.save(data.db(), &wjid).ok);
    const auto items = questionnaireItems(data.db(), wjid);
    const QString wj = QString::number(wjid);

    // The answer file starts with a UTF-8 byte order mark and uses CRLF endings. Its last sheet
    // holds a lowercase b, a quote and a percent sign.
    const QString answers = data.write(QStringLiteral("a.txt"), "\xEF\xBB\xBF"
                                                                "A$B\r\nAB$C\r\n\r\nb$'%\r\n");
    // The first import tags its sheets with 一处. The second, with --multi blank, adds ungrouped
    // copies, so each filter below covers both imports.
    CliResult imported = data.run({u"import-answers"_s, u"--questionnaire"_s, wj, answers, u"--group"_s, u"一处"_s});
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    EXPECT_EQ(imported.out, QStringLiteral("4"));
    imported = data.run({u"import-answers"_s, u"--questionnaire"_s, wj, answers, u"--multi"_s, u"blank"_s});
    EXPECT_EQ(imported.out, QStringLiteral("4"));

    const QString conditions = data.write(
        QStringLiteral("c.json"), QStringLiteral("[{\"question\": %1, \"letter\": \"B\"}]").arg(items[0].id).toUtf8());
    CliResult filtered = data.run({u"filter-answers"_s, u"--questionnaire"_s, wj, u"--conditions"_s, conditions});
    ASSERT_EQ(filtered.status, 0) << filtered.err.toStdString();
    // The second and fourth sheet of each import match B on question 1: AB and the lowercase b.
    // With --group 一处 only the first import's two remain.
    EXPECT_EQ(json(filtered), QJsonDocument::fromJson("{\"count\": 4, \"sheets\": [2, 4, 6, 8]}").object());
    filtered = data.run(
        {u"filter-answers"_s, u"--questionnaire"_s, wj, u"--conditions"_s, conditions, u"--group"_s, u"一处"_s});
    EXPECT_EQ(json(filtered), QJsonDocument::fromJson("{\"count\": 2, \"sheets\": [2, 4]}").object());

    const CliResult stats = data.run({u"answer-stats"_s, u"--questionnaire"_s, wj});
    ASSERT_EQ(stats.status, 0) << stats.err.toStdString();
    const QJsonObject statistics = json(stats);
    // Columns run A to C, one per default option.
    EXPECT_EQ(statistics.value(u"columns"_s).toArray(), QJsonArray({u"A"_s, u"B"_s, u"C"_s}));
    const QJsonObject first = statistics.value(u"rows"_s).toArray().at(0).toObject();
    EXPECT_EQ(first.value(u"id"_s).toInt(), items[0].id);
    EXPECT_EQ(first.value(u"title"_s).toString(), QStringLiteral("食堂"));
    // counts lists only letters that occur: A and B four times each, with b counted as B.
    EXPECT_EQ(first.value(u"counts"_s).toObject(), QJsonDocument::fromJson("{\"A\": 4, \"B\": 4}").object());

    // Sheet numbers come from a JSON array; statistics for sheets 4 and 1 give question 2 a single
    // B.
    const QString sheets = data.write(QStringLiteral("s.json"), "[4, 1]");
    const CliResult some = data.run({u"answer-stats"_s, u"--questionnaire"_s, wj, u"--sheets"_s, sheets});
    EXPECT_EQ(json(some).value(u"rows"_s).toArray().at(1).toObject().value(u"counts"_s).toObject(),
              QJsonDocument::fromJson("{\"B\": 1}").object());

    const CliResult raw = data.run({u"raw-answers"_s, u"--questionnaire"_s, wj, u"--sheets"_s, sheets});
    ASSERT_EQ(raw.status, 0) << raw.err.toStdString();
    // Raw rows follow the order of the list, 4 then 1, numbered from 1. The header holds 序号, 单位,
    // then each question's title, where the untitled one shows its number "2".
    EXPECT_EQ(json(raw),
              QJsonDocument::fromJson("{\"header\": [\"序号\", \"单位\", \"食堂\", \"2\"],"
                                      " \"rows\": [[\"1\", \"一处\", \"b\", \"'%\"], [\"2\", \"一处\", \"A\", \"B\"]]}")
                  .object());
    EXPECT_EQ(json(data.run({u"raw-answers"_s, u"--questionnaire"_s, wj})).value(u"rows"_s).toArray().size(), 6);
}

TEST_P(QuestionnaireCli, FailuresWriteNothingAndSayWhy)
{
    CliDatabase data(GetParam());
    QuestionnaireDraft draft;
    draft.name = QStringLiteral("问卷");
    draft.questionCount = 1;
    draft.prepareRows();
    int wjid = 0;
    ASSERT_TRUE(draft.save(data.db(), &wjid).ok);
    const QString wj = QString::number(wjid);
    // A valid one-line answer file that the failing cases around it reuse.
    const QString good = data.write(QStringLiteral("a.txt"), "A\n");

    // Bad data exits 1: an unknown questionnaire, a broken xlsx, a missing file, bad JSON, an
    // unknown question id and a non-number sheet. Bad arguments exit 2: an unknown --multi value,
    // a missing --questionnaire and a non-number id.
    struct Case
    {
        QStringList arguments;
        int status;
    } cases[] = {
        {{u"import-answers"_s, u"--questionnaire"_s, QString::number(wjid + 9), good}, 1},
        {{u"import-answers"_s, u"--questionnaire"_s, wj,
          data.write(QStringLiteral("x.xlsx"), "PK\x03\x04 broken archive")},
         1},
        {{u"import-answers"_s, u"--questionnaire"_s, wj, QStringLiteral("/nonexistent.txt")}, 1},
        {{u"import-answers"_s, u"--questionnaire"_s, wj, good, u"--multi"_s, u"all"_s}, 2},
        {{u"import-answers"_s, good}, 2},
        {{u"filter-answers"_s, u"--questionnaire"_s, wj, u"--conditions"_s,
          data.write(QStringLiteral("bad.json"), "{")},
         1},
        {{u"filter-answers"_s, u"--questionnaire"_s, wj, u"--conditions"_s,
          data.write(QStringLiteral("q.json"), "[{\"question\": 999999, \"letter\": \"A\"}]")},
         1},
        {{u"answer-stats"_s, u"--questionnaire"_s, wj, u"--sheets"_s, data.write(QStringLiteral("s.json"), "[\"x\"]")},
         1},
        {{u"raw-answers"_s, u"--questionnaire"_s, u"abc"_s}, 2},
    };
    for (const Case &c : cases) {
        const CliResult result = data.run(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.arguments.join(u' ').toStdString();
        EXPECT_FALSE(result.err.isEmpty()) << c.arguments.join(u' ').toStdString();
        EXPECT_TRUE(result.out.isEmpty()) << c.arguments.join(u' ').toStdString();
    }
    // No failing case left a sheet behind.
    EXPECT_EQ(data.db().scalar(QStringLiteral("select count(*) from tb_wjdcP")).toInt(), 0);
}

TEST_P(QuestionnaireCli, AddQuestionnaireStoresTheListAndRefusesABadLineNamingIt)
{
    CliDatabase data(GetParam());
    // Tab-separated lines give title, option count, choice count and an optional description. The
    // file has a byte order mark, CRLF endings, a blank line and a first title given as UTF-8
    // bytes.
    const QString list = data.write(QStringLiteral("q.txt"), "\xEF\xBB\xBF"
                                                             "\xE9\xA3\x9F\xE5\xA0\x82\t4\t1\r\n"
                                                             "\r\n"
                                                             "\t15\t3\tmore\r\n");
    const CliResult created = data.run(
        {u"add-questionnaire"_s, u"--name"_s, u"满意度"_s, u"--questions"_s, list, u"--description"_s, u"单选"_s});
    ASSERT_EQ(created.status, 0) << created.err.toStdString();
    const std::vector<Questionnaire> all = listQuestionnaires(data.db());
    ASSERT_EQ(all.size(), 1u);
    // The blank line is skipped, so only two questions are created.
    EXPECT_EQ(created.out, QStringLiteral("Created questionnaire %1 with 2 questions.").arg(all[0].id));
    EXPECT_EQ(all[0].title, QStringLiteral("满意度"));
    EXPECT_EQ(all[0].tms, 2);
    const auto items = questionnaireItems(data.db(), all[0].id);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].tm, QStringLiteral("食堂"));
    EXPECT_EQ(items[0].xx, 4);
    EXPECT_EQ(items[0].cansel, 1);
    // --description fills tmdesc for a line without its own; the second line's fourth field, more,
    // is used instead.
    EXPECT_EQ(items[0].tmdesc, QStringLiteral("单选"));
    EXPECT_EQ(items[1].tm, QStringLiteral("2")); // an empty text is the question's number
    EXPECT_EQ(items[1].xx, 15);
    EXPECT_EQ(items[1].cansel, 3);
    EXPECT_EQ(items[1].tmdesc, QStringLiteral("more"));

    const struct
    {
        QByteArray text;
        QString message;
    } refused[] = {
        {"a\t4\t1\nb\t16\t1\n", u"第2行的选项数应为1至15。"_s},
        {"a\t4\t0\n", u"第1行的可选数应至少为1。"_s},
        {"a\t4\t5\n", u"第1行的可选数应为1至选项数（4）。"_s},
        {"a\tfour\t1\n", u"第1行的选项数“four”不是整数。"_s},
        {"\na\t4\n", u"第2行应为“题目<TAB>选项数<TAB>可选数”。"_s},
        {"a\t4\t\n", u"第1行缺少选项数或可选数。"_s},
        {"\n", u"问卷至少需要一个题目。"_s},
    };
    for (const auto &c : refused) {
        const QString path = data.write(QStringLiteral("bad.txt"), c.text);
        const CliResult result = data.run({u"add-questionnaire"_s, u"--name"_s, u"坏"_s, u"--questions"_s, path});
        EXPECT_EQ(result.status, 1) << c.text.toStdString();
        EXPECT_EQ(result.err, path + QStringLiteral(": ") + c.message);
        EXPECT_TRUE(result.out.isEmpty());
    }
    // A name of only a space is refused as missing, and leaving out --name is an argument error;
    // neither adds a questionnaire.
    const CliResult nameless = data.run({u"add-questionnaire"_s, u"--name"_s, u" "_s, u"--questions"_s, list});
    EXPECT_EQ(nameless.status, 1);
    EXPECT_TRUE(nameless.err.contains(QStringLiteral("请输入问卷名称。")));
    EXPECT_EQ(data.run({u"add-questionnaire"_s, u"--questions"_s, list}).status, 2);
    EXPECT_EQ(listQuestionnaires(data.db()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Engines, QuestionnaireCli, ::testing::ValuesIn(availableEngines()), engineName);
