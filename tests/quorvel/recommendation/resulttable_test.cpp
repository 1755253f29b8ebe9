/*
 * Tests buildResultTable directly, without the command-line layer, on tallied events. Style 1
 * gives one row per candidate with columns grouped by post and category. Style 2 gives one row per
 * category plus a total row per person, along with merge ranges and highlighted rows. smallEvent
 * builds and tallies a fixed three-ballot event, and json turns a grid into compact text so whole
 * tables can be compared exactly.
 */
#include "core/progress.h"
#include "recommendation/candidates.h"
#include "recommendation/resulttable.h"
#include "recommendation/tally.h"
#include "recommendationfixture.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;

class ResultTableTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    TjDatabase base{GetParam()};
    Database &db = base.db();

    // Two posts, two categories, three candidates (王五 gets no vote), one non-candidate.
    int smallEvent(const QStringList &categories)
    {
        // Two one-seat posts give each ballot two lines: 局长 first, then 副局长.
        const TjEvent event = addTjEvent(db, categories, {{QStringLiteral("局长"), 1}, {QStringLiteral("副局长"), 1}});
        saveCandidates(db, event.id,
                       {{QStringLiteral("张三"), QStringLiteral("科长")},
                        {QStringLiteral("李四"), QStringLiteral("主任")},
                        {QStringLiteral("王五"), QString()}});
        typeBallot(db, event.id, 1, {QStringLiteral("张三"), QStringLiteral("李四")}, 1);
        // 外人 is not a candidate, and 王五 gets no vote; neither appears in the expected rows.
        typeBallot(db, event.id, 2, {QStringLiteral("张三"), QStringLiteral("外人")}, 2);
        typeBallot(db, event.id, 3, {QStringLiteral("李四"), QStringLiteral("张三")}, 2);
        NullProgress progress;
        runTally(db, event.id, progress);
        return event.id;
    }
    static QString json(const GridDescription &grid)
    {
        return QString::fromUtf8(QJsonDocument(resultTableJson(grid)).toJson(QJsonDocument::Compact));
    }
};

TEST_P(ResultTableTest, StyleOneHasABandPerPostWithTotalsAndCategories)
{
    const int id = smallEvent({QStringLiteral("领导"), QStringLiteral("群众")});
    const ResultTable table = buildResultTable(db, id, 1);
    // For example, 张三's 局长 total of 2 is 领导 1 from ballot 1 plus 群众 1 from ballot 2; zero counts
    // are empty cells.
    EXPECT_EQ(json(table.grid),
              QStringLiteral(R"({"header":[["序号","姓名","现任职","局长","局长","局长","副局长","副局长","副局长"],)"
                             R"(["序号","姓名","现任职","总票数","领导","群众","总票数","领导","群众"]],)"
                             R"("rows":[["1","张三","科长","2","1","1","1","","1"],)"
                             R"(["2","李四","主任","1","","1","1","1",""]]})"));
    EXPECT_TRUE(table.highlightedRows.isEmpty());
}

TEST_P(ResultTableTest, StyleOneWithOneOrNoCategoryShowsTotalsOnly)
{
    const int one = smallEvent({QStringLiteral("领导")});
    // With one category the band is headed 推荐职务 with one column per post; with none there is a
    // single header row.
    EXPECT_EQ(json(buildResultTable(db, one, 1).grid),
              QStringLiteral(R"({"header":[["序号","姓名","现任职","推荐职务","推荐职务"],)"
                             R"(["序号","姓名","现任职","局长","副局长"]],)"
                             R"("rows":[["1","张三","科长","2","1"],["2","李四","主任","1","1"]]})"));
    const int none = smallEvent({});
    EXPECT_EQ(json(buildResultTable(db, none, 1).grid),
              QStringLiteral(R"({"header":[["序号","姓名","现任职","局长","副局长"]],)"
                             R"("rows":[["1","张三","科长","2","1"],["2","李四","主任","1","1"]]})"));
}

TEST_P(ResultTableTest, StyleTwoHasARowPerCategoryAndATotalRowPerPerson)
{
    const int id = smallEvent({QStringLiteral("领导"), QStringLiteral("群众")});
    const ResultTable table = buildResultTable(db, id, 2);
    EXPECT_EQ(json(table.grid),
              QStringLiteral(R"({"header":[["序号","姓名","现任职","推荐人类别","局长","副局长","总票数"]],)"
                             R"("rows":[["1","张三","科长","领导","1","","1"],)"
                             R"(["1","张三","科长","群众","1","1","2"],)"
                             R"(["1","张三","科长","合计","2","1","3"],)"
                             R"(["2","李四","主任","领导","","1","1"],)"
                             R"(["2","李四","主任","群众","1","","1"],)"
                             R"(["2","李四","主任","合计","1","1","2"]]})"));
    // The second merge starts at row 3 and spans 3 rows, which is 李四's block of two category rows
    // and a 合计 row.
    ASSERT_EQ(table.grid.merges.size(), 2);
    EXPECT_EQ(table.grid.merges[1].row, 3);
    EXPECT_EQ(table.grid.merges[1].rowCount, 3);
    // Indexes 2 and 5 are the two 合计 rows.
    EXPECT_EQ(table.highlightedRows, (QList<int>{2, 5}));
}

TEST_P(ResultTableTest, EqualTotalsAreOrderedByNameAndAnEmptyTallyGivesNoRows)
{
    const TjEvent event = addTjEvent(db, {}, {{QStringLiteral("局长"), 1}});
    saveCandidates(db, event.id, {{QStringLiteral("乙"), QString()}, {QStringLiteral("甲"), QString()}});
    // Candidates alone produce no rows until a tally exists.
    EXPECT_TRUE(buildResultTable(db, event.id, 1).grid.rows.isEmpty());
    // Category 0 is used because this event has no category names.
    typeBallot(db, event.id, 1, {QStringLiteral("乙")}, 0);
    typeBallot(db, event.id, 2, {QStringLiteral("甲")}, 0);
    NullProgress progress;
    runTally(db, event.id, progress);
    const GridDescription grid = buildResultTable(db, event.id, 1).grid;
    ASSERT_EQ(grid.rows.size(), 2);
    EXPECT_EQ(grid.rows[0][1], QStringLiteral("乙")); // 乙 U+4E59 before 甲 U+7532
    EXPECT_EQ(grid.rows[1][1], QStringLiteral("甲"));
}

INSTANTIATE_TEST_SUITE_P(Engines, ResultTableTest, ::testing::ValuesIn(availableEngines()), engineName);
