/*
 * Table-driven tests of the sheet-numbering helpers. nextSheetNumbers numbers names appended after
 * an existing list, planSheets groups rows into sheets, and appendEvaluatees applies the numbers
 * to a list.
 */
#include "evaluation/sheetassignment.h"

#include <gtest/gtest.h>

using namespace quorvel;

// existing holds the sheet numbers already in the list, count is how many names to add, and
// expected holds their numbers.
struct SheetNumberCase
{
    const char *what;
    std::vector<int> existing;
    int count;
    int sheetSize;
    std::vector<int> expected;
};

class NextSheetNumbers : public ::testing::TestWithParam<SheetNumberCase>
{};

TEST_P(NextSheetNumbers, ContinueTheLastSheetUntilFull)
{
    const SheetNumberCase &c = GetParam();
    EXPECT_EQ(nextSheetNumbers(c.existing, c.count, c.sheetSize), c.expected) << c.what;
}

// For example, in "last sheet full" sheets 1 and 2 each hold two at size 2, so three names open
// sheets 3 and 4. A list of zeros only starts at sheet 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextSheetNumbers,
    ::testing::Values(
        SheetNumberCase{"empty list, 12 names, size 10", {}, 12, 10, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2}},
        SheetNumberCase{"last sheet full", {1, 1, 2, 2}, 3, 2, {3, 3, 4}},
        SheetNumberCase{"last sheet has room", {1, 1, 2}, 2, 2, {2, 3}},
        SheetNumberCase{"a lower number after a higher one counts on the higher", {1, 2, 1}, 2, 3, {2, 3}},
        SheetNumberCase{"rows without a sheet only", {0, 0}, 2, 5, {1, 1}},
        SheetNumberCase{"size 1 puts each on its own sheet", {}, 3, 1, {1, 2, 3}}),
    [](const auto &info) { return std::to_string(info.index); });

TEST(PlanSheets, RunsOfOneNumberFormSheetsAndLeadingZerosGetNone)
{
    // Members are indices into the input: 0 and 1 have no sheet, 2–3 form sheet 1, 4 is sheet 2,
    // and 5–6 form a second sheet 1.
    const std::vector<SheetPlan> sheets = planSheets({0, 0, 1, 1, 2, 1, 1});
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_EQ(sheets[0].pageNo, 1);
    EXPECT_EQ(sheets[0].members, (std::vector<int>{2, 3}));
    EXPECT_EQ(sheets[1].members, (std::vector<int>{4}));
    EXPECT_EQ(sheets[2].name(), QStringLiteral("第1页"));
    EXPECT_EQ(sheets[2].members, (std::vector<int>{5, 6}));
}

TEST(AppendEvaluatees, NewRowsGetNoKeyAndTheirSheets)
{
    std::vector<Evaluatee> list{{7, QStringLiteral("甲"), 3, 1}};
    // The appended rows lose key 99. They are numbered after the existing sheet 1, which has room
    // for one more at size 2.
    appendEvaluatees(list, {{99, QStringLiteral("乙"), 5, 9}, {0, QString(), 0, 0}}, 2);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1], (Evaluatee{0, QStringLiteral("乙"), 5, 1}));
    EXPECT_EQ(list[2], (Evaluatee{0, QString(), 0, 2}));
}
