/*
 * Runs the statistics commands of quorvel-cli against a database of each available engine. It
 * checks both what the commands print and what they leave stored. SetUp stores the same
 * two-indicator event as the result-build tests, with 30 forms issued, before any command runs.
 * run hands the arguments to CliDatabase and returns the exit status, standard output and standard
 * error. One test runs stats, person-result and indicator-result in turn; the other feeds bad
 * arguments and checks that nothing was written.
 */
#include "clidatabase.h"
#include "database/schema/schemacreator.h"
#include "statisticsfixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

// quorvel-cli on a data folder's "DB/cvkh.db", or on a scratch database of the test server.
class StatisticsCommandsTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    void SetUp() override
    {
        FormPlan plan;
        plan.indicators = {IndicatorPlan{2}, IndicatorPlan{1}};
        addPlannedForm(db(), u"干部表"_s, plan);
        // The 30 issued forms come back as allNum in the indicator result.
        eventId = addPlannedEvent(db(), u"干部表"_s, {u"张三"_s, u"李四"_s}, 10, 30);
        addBallots(db(), eventId, 0, {{1, u"AD"_s}, {1, u"BD"_s}, {2, u"CD"_s}});
        // tb_cpdx id of evaluatee 1, which --person expects.
        dxid = db().scalar(u"select id from tb_cpdx where cpid=? and ord=1"_s, {eventId}).toInt();
    }

    Database &db() { return base.db(); }
    CliResult run(const QStringList &arguments) { return base.run(arguments); }

    QString event() const { return QString::number(eventId); }

    int eventId = 0;
    int dxid = 0;
    CliDatabase base{GetParam()};
};

TEST_P(StatisticsCommandsTest, StatsThenTheTwoTables)
{
    CliResult result = run({u"stats"_s, u"--event"_s, event()});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    // A single summary line: three ballots, all on the one sheet that both evaluatees share.
    EXPECT_TRUE(result.out.startsWith(u"Counted 3 ballots on 1 sheets"_s)) << result.out.toStdString();
    EXPECT_FALSE(result.out.contains(u'\n'));
    // Weighted row, tbr 5: (3 × 9 + 2 × 6) / 5 = 7.8.
    EXPECT_DOUBLE_EQ(resultValue(db(), eventId, 1, 5, u"f1"_s).toDouble(), 7.8);

    // After either pass there must be two rows, one per indicator, so a second person-result
    // updates rather than adds.
    for (int pass = 0; pass < 2; ++pass) {
        result = run({u"person-result"_s, u"--event"_s, event(), u"--person"_s, QString::number(dxid)});
        ASSERT_EQ(result.status, 0) << result.err.toStdString();
        EXPECT_EQ(db().scalar(u"select count(*) from tb_CPS1 where CPID=?"_s, {eventId}).toInt(), 2);
    }
    EXPECT_DOUBLE_EQ(db().scalar(u"select f01 from tb_CPS1 where CPID=? and ord=1"_s, {eventId}).toDouble(), 7.8);

    result = run({u"indicator-result"_s, u"--event"_s, event(), u"--indicator"_s, u"1"_s, u"--category"_s, u"0"_s});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    // The indicator result is printed as a JSON array, one object per evaluatee.
    const QJsonArray rows = QJsonDocument::fromJson(result.out.toUtf8()).array();
    ASSERT_EQ(rows.size(), 2);
    const QJsonObject first = rows.at(0).toObject();
    EXPECT_EQ(first.keys().size(), 15);
    EXPECT_EQ(first.value(u"CPID"_s).toInt(), eventId);
    EXPECT_EQ(first.value(u"text1"_s).toString(), u"张三"_s);
    EXPECT_EQ(first.value(u"allNum"_s).toInt(), 30);
    EXPECT_DOUBLE_EQ(first.value(u"score"_s).toDouble(), 8);
    EXPECT_EQ(first.value(u"_as"_s).toInt(), 1);
    EXPECT_EQ(first.value(u"tValidP"_s).toInt(), 3);
    EXPECT_EQ(first.value(u"validP"_s).toInt(), 3);
    EXPECT_DOUBLE_EQ(first.value(u"ap"_s).toDouble(), 33.33);
    // Printing the rows stores nothing in tb_CpDetail.
    EXPECT_EQ(rowsOfEvent(db(), u"tb_CpDetail"_s, eventId), 0);
}

TEST_P(StatisticsCommandsTest, BadInputIsRefusedWithoutWriting)
{
    const QString person = QString::number(dxid);
    // Status 2 marks unusable arguments: a missing, non-numeric or repeated option, or category 6.
    // Status 1 marks well-formed input that names an event, evaluatee or indicator that does not
    // exist.
    const struct
    {
        QStringList arguments;
        int status;
    } cases[] = {
        {{u"stats"_s}, 2},
        {{u"stats"_s, u"--event"_s, u"x"_s}, 2},
        {{u"stats"_s, u"--event"_s, event(), u"--event"_s, event()}, 2},
        {{u"stats"_s, u"--event"_s, u"99999"_s}, 1},
        {{u"person-result"_s, u"--event"_s, event()}, 2},
        {{u"person-result"_s, u"--event"_s, event(), u"--person"_s, u"99999"_s}, 1},
        {{u"indicator-result"_s, u"--event"_s, event(), u"--indicator"_s, u"1"_s, u"--category"_s, u"6"_s}, 2},
        {{u"indicator-result"_s, u"--event"_s, event(), u"--indicator"_s, u"3"_s, u"--category"_s, u"0"_s}, 1},
        {{u"indicator-result"_s, u"--event"_s, u"99999"_s, u"--indicator"_s, u"1"_s, u"--category"_s, u"0"_s}, 1},
    };
    for (const auto &c : cases) {
        const CliResult result = run(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.arguments.join(u' ').toStdString();
        // Every refusal explains itself on standard error and prints nothing on standard output.
        EXPECT_FALSE(result.err.isEmpty());
        EXPECT_TRUE(result.out.isEmpty());
    }
    // ActiveP is still 0 and there are no tb_CPS1 rows, so none of the refused commands counted or
    // built anything.
    EXPECT_EQ(resultValue(db(), eventId, 1, 0, u"ActiveP"_s).toInt(), 0);
    EXPECT_EQ(rowsOfEvent(db(), u"tb_CPS1"_s, eventId), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, StatisticsCommandsTest, ::testing::ValuesIn(availableEngines()), engineName);
