/*
 * Checks that tidying an event drops its blank ballots, renumbers the others from 1 in their old
 * order, and lays out and writes the tidy log as expected. For each engine the fixture builds one
 * event with categories 领导, an unnamed second one and 群众, and a single two-seat post, so every
 * ballot has two lines. Tests fill the event with the shared typeBallot helper before calling
 * tidyBallots.
 */
#include "recommendation/tidy.h"
#include "recommendationfixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;

class TidyTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    TjDatabase base{GetParam()};
    Database &db = base.db();
    TjEvent event =
        addTjEvent(db, {QStringLiteral("领导"), QString(), QStringLiteral("群众")}, {{QStringLiteral("局长"), 2}});
};

// Old pages 2, 5, 6 and 9 become 1 to 4. Page 3 has a page row but no votes, and page 12 has only
// a page row, so both go.
TEST_P(TidyTest, BlankBallotsGoAndTheOthersAreNumberedInOrder)
{
    typeBallot(db, event.id, 2, {QStringLiteral("甲"), QString()}, 1);
    typeBallot(db, event.id, 3, {QString(), QString()}, 3); // blank: page row only
    typeBallot(db, event.id, 5, {QString(), QStringLiteral("乙")}, 3);
    typeBallot(db, event.id, 6, {QStringLiteral("丙"), QString()}, 0);
    db.execute(QStringLiteral("insert into tb_tjInput (cpid, pageOrd, LineOrd, gbName) values (?, 9, 1, '丁')"),
               {event.id}); // votes without a page row
    db.execute(QStringLiteral("insert into tb_tjPage (cpid, PageOrd, pageTbr) values (?, 12, 1)"), {event.id});

    const std::vector<int> pages = tidyBallots(db, event.id);
    EXPECT_EQ(storedVotes(db, event.id), (QStringList{QStringLiteral("1:1=甲"), QStringLiteral("2:2=乙"),
                                                      QStringLiteral("3:1=丙"), QStringLiteral("4:1=丁")}));
    // The vector holds one category per remaining page row, in new page order. New page 3 (old 6)
    // has category 0, which the log shows as ---- and counts as 未设置填表人. New page 4 (old 9) has no
    // page row and so no entry.
    EXPECT_EQ(pages, (std::vector<int>{1, 3, 0}));

    EXPECT_EQ(tidyLogText(event, pages), QStringLiteral("页码\t\t\t填表人\n"
                                                        "第1页\t\t\t领导\n"
                                                        "第2页\t\t\t群众\n"
                                                        "第3页\t\t\t----\n"
                                                        "\n\n"
                                                        "合计：\t3票\n"
                                                        "领导\t1票\n"
                                                        "群众\t1票\n"
                                                        "未设置填表人\t1票\n"));
    // Tidying again changes nothing.
    EXPECT_EQ(tidyBallots(db, event.id), pages);
}

TEST(TidyLog, IsWrittenAsUtf8WithAByteOrderMark)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(tidyLogFileName());
    QString error;
    ASSERT_TRUE(writeTidyLog(path, QStringLiteral("页码\t\t\t填表人\n"), &error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\xEF\xBB\xBF") + QStringLiteral("页码\t\t\t填表人\n").toUtf8());
    // A path inside a folder that does not exist makes writeTidyLog return false and fill the
    // error text.
    EXPECT_FALSE(writeTidyLog(dir.filePath(QStringLiteral("no/such/folder/x.log")), QStringLiteral("x"), &error));
    EXPECT_FALSE(error.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, TidyTest, ::testing::ValuesIn(availableEngines()), engineName);
