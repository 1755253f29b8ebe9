#include "clidatabase.h"
#include "database/schema/schemacreator.h"
#include "recommendation/candidates.h"
#include "recommendationfixture.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;

class RecommendationCommandsTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    CliDatabase base{GetParam()};
    Database &db = base.db();
    TjEvent event = addTjEvent(db, {QStringLiteral("领导"), QStringLiteral("群众")}, {{QStringLiteral("局长"), 1}});
    QString id = QString::number(event.id);

    CliResult run(const QStringList &words) { return base.run(words); }
};

TEST_P(RecommendationCommandsTest, TallyThenResultAsJsonAndAsSpreadsheet)
{
    saveCandidates(db, event.id, {{QStringLiteral("张三"), QStringLiteral("科长")}});
    typeBallot(db, event.id, 1, {QStringLiteral("张三")}, 1);
    typeBallot(db, event.id, 2, {QStringLiteral("张三")}, 2);

    const CliResult tally = run({QStringLiteral("tally"), QStringLiteral("--event"), id});
    ASSERT_EQ(tally.status, 0) << tally.err.toStdString();
    EXPECT_EQ(tally.out, QStringLiteral("Tallied event %1: 3 rows.").arg(id));

    const CliResult json = run({QStringLiteral("recommend-result"), QStringLiteral("--event"), id,
                                QStringLiteral("--style"), QStringLiteral("2"), QStringLiteral("--json")});
    ASSERT_EQ(json.status, 0) << json.err.toStdString();
    EXPECT_EQ(json.out,
              QStringLiteral(R"({"header":[["序号","姓名","现任职","推荐人类别","局长","总票数"]],)"
                             R"("rows":[["1","张三","科长","领导","1","1"],["1","张三","科长","群众","1","1"],)"
                             R"(["1","张三","科长","合计","2","2"]]})"));

    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("结果.xlsx"));
    const CliResult xlsx = run({QStringLiteral("recommend-result"), QStringLiteral("--event"), id,
                                QStringLiteral("--style"), QStringLiteral("1"), file});
    ASSERT_EQ(xlsx.status, 0) << xlsx.err.toStdString();
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_GT(QFile(file).size(), 0);
}

TEST_P(RecommendationCommandsTest, TidyWritesTheReportAndPrintsItsPath)
{
    typeBallot(db, event.id, 3, {QStringLiteral("张三")}, 2);
    typeBallot(db, event.id, 5, {QString()}, 1);
    QTemporaryDir out;
    const QString log = out.filePath(QStringLiteral("report.log"));
    const CliResult tidy = run({QStringLiteral("tidy"), QStringLiteral("--event"), id, QStringLiteral("--log"), log});
    ASSERT_EQ(tidy.status, 0) << tidy.err.toStdString();
    EXPECT_EQ(tidy.out, QDir::toNativeSeparators(log));
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(QString::fromUtf8(bytes).contains(QStringLiteral("第1页\t\t\t群众\n\n\n合计：\t1票\n")));
    EXPECT_EQ(storedVotes(db, event.id), QStringList{QStringLiteral("1:1=张三")});

    if (GetParam() == DbEngine::Sqlite) {
        const CliResult inFolder = run({QStringLiteral("tidy"), QStringLiteral("--event"), id});
        ASSERT_EQ(inFolder.status, 0) << inFolder.err.toStdString();
        EXPECT_EQ(inFolder.out, QDir::toNativeSeparators(QDir(base.folder()).filePath(QStringLiteral("得票统计.log"))));
        EXPECT_TRUE(QFile::exists(QDir(base.folder()).filePath(QStringLiteral("得票统计.log"))));
    }
}

TEST_P(RecommendationCommandsTest, DeleteBallotsRanges)
{
    for (int page = 1; page <= 10; ++page)
        typeBallot(db, event.id, page, {QStringLiteral("p%1").arg(page)}, 1);
    const auto remove = [this](const char *from, const char *to) {
        return run({QStringLiteral("delete-ballots"), QStringLiteral("--event"), id, QStringLiteral("--from"),
                    QString::fromLatin1(from), QStringLiteral("--to"), QString::fromLatin1(to)});
    };
    const CliResult none = remove("5", "3");
    EXPECT_EQ(none.status, 0) << none.err.toStdString();
    EXPECT_EQ(storedVotes(db, event.id).size(), 10);
    EXPECT_EQ(remove("11", "15").status, 0);
    EXPECT_EQ(storedVotes(db, event.id).size(), 10);
    const CliResult some = remove("3", "5");
    EXPECT_EQ(some.status, 0) << some.err.toStdString();
    EXPECT_EQ(some.out, QStringLiteral("Deleted ballots 3-5 of event %1; it has 7 ballots.").arg(id));
    EXPECT_EQ(storedVotes(db, event.id)[2], QStringLiteral("3:1=p6"));
}

TEST_P(RecommendationCommandsTest, UnknownOrOtherEventsFailAndBadUsageIsTwo)
{
    db.execute(QStringLiteral("insert into tb_cp (cpmc, khmethod) values ('测评', 1)"));
    const QString evaluation = db.scalar(QStringLiteral("select id from tb_cp where khmethod=1")).toString();
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("x.xlsx"));
    for (const QString &bad : {QStringLiteral("999999"), evaluation}) {
        for (const QStringList &words :
             {QStringList{QStringLiteral("tally"), QStringLiteral("--event"), bad},
              QStringList{QStringLiteral("tidy"), QStringLiteral("--event"), bad, QStringLiteral("--log"), file},
              QStringList{QStringLiteral("delete-ballots"), QStringLiteral("--event"), bad, QStringLiteral("--from"),
                          QStringLiteral("1"), QStringLiteral("--to"), QStringLiteral("2")},
              QStringList{QStringLiteral("recommend-result"), QStringLiteral("--event"), bad, QStringLiteral("--style"),
                          QStringLiteral("1"), file}}) {
            const CliResult result = run(words);
            EXPECT_EQ(result.status, 1) << words.join(u' ').toStdString();
            EXPECT_EQ(result.err, QStringLiteral("No recommendation event has the id %1.").arg(bad));
        }
    }
    EXPECT_FALSE(QFile::exists(file));
    // An empty table is not written.
    const CliResult empty = run({QStringLiteral("recommend-result"), QStringLiteral("--event"), id,
                                 QStringLiteral("--style"), QStringLiteral("1"), file});
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(empty.err, QStringLiteral("表格中无数据，无法导出!"));
    EXPECT_FALSE(QFile::exists(file));

    for (const QStringList &words :
         {QStringList{QStringLiteral("tally")},
          QStringList{QStringLiteral("recommend-result"), QStringLiteral("--event"), id, QStringLiteral("--style"),
                      QStringLiteral("3"), QStringLiteral("--json")},
          QStringList{QStringLiteral("recommend-result"), QStringLiteral("--event"), id, QStringLiteral("--style"),
                      QStringLiteral("1"), QStringLiteral("--json"), file},
          QStringList{QStringLiteral("delete-ballots"), QStringLiteral("--event"), id, QStringLiteral("--from"),
                      QStringLiteral("x"), QStringLiteral("--to"), QStringLiteral("2")}})
        EXPECT_EQ(run(words).status, 2) << words.join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, RecommendationCommandsTest, ::testing::ValuesIn(availableEngines()), engineName);
