/*
 * These tests run once for each engine and cover the form designer. They save one-level, two-level
 * and extended forms into tb_cpb, tb_cpbg and tb_cpbi, refuse bad input, delete or retire forms,
 * and list them. Helpers read group and indicator rows back in ord order, and expectInvariants
 * checks numbering and counts after each save. The last tests need no database and cover item
 * defaults and the checks on text typed into the designer.
 */
#include "database/database.h"
#include "forms/cpbdesigner.h"
#include "forms/cpblist.h"
#include "forms/cpbremoval.h"
#include "forms/designerinput.h"
#include "formfixture.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

// One tb_cpbi row: key, indicator text, position, owning group key and option count.
struct StoredIndicator
{
    int id;
    QString cpi;
    int ord;
    int cpgId;
    int itemnum;
};

// Indicator rows of one form in ord order.
std::vector<StoredIndicator> indicatorsOf(Database &db, int formId)
{
    std::vector<StoredIndicator> rows;
    QSqlQuery q =
        db.query(QStringLiteral("select id,cpi,ord,cpgId,itemnum from tb_cpbi where bid=? order by ord"), {formId});
    while (q.next())
        rows.push_back(
            {q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toInt(), q.value(4).toInt()});
    return rows;
}

struct StoredGroup
{
    int id;
    QString name;
    int ord;
    int iNum;
};

// Group rows of one form in ord order, with their stored member counts.
std::vector<StoredGroup> groupsOf(Database &db, int formId)
{
    std::vector<StoredGroup> rows;
    QSqlQuery q =
        db.query(QStringLiteral("select id,cpgName,ord,iNum from tb_cpbg where bid=? order by ord"), {formId});
    while (q.next())
        rows.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toInt()});
    return rows;
}

// The invariants every save keeps: ord 1..N and 1..G without gaps, iNum counts, the form's
// iNum equal to the indicator count, and groups only with indicators beneath.
void expectInvariants(Database &db, int formId)
{
    const auto indicators = indicatorsOf(db, formId);
    const auto groups = groupsOf(db, formId);
    // Position i must hold ord i + 1, so gaps and repeats both fail.
    for (size_t i = 0; i < indicators.size(); ++i)
        EXPECT_EQ(indicators[i].ord, int(i) + 1);
    for (size_t g = 0; g < groups.size(); ++g) {
        EXPECT_EQ(groups[g].ord, int(g) + 1);
        // Counts the indicators pointing at this group's key, to compare with its stored iNum.
        int members = 0;
        for (const auto &row : indicators)
            members += row.cpgId == groups[g].id ? 1 : 0;
        EXPECT_EQ(groups[g].iNum, members) << groups[g].name.toStdString();
    }
    EXPECT_EQ(db.scalar(QStringLiteral("select iNum from tb_cpb where id=?"), {formId}).toInt(),
              int(indicators.size()));
    // A form that has groups must have at least one indicator.
    if (!groups.empty()) {
        EXPECT_FALSE(indicators.empty());
    }
}

// A one-level tree of count indicators named 指标1 upward.
IndicatorTree flatTree(int count)
{
    IndicatorTree tree;
    for (int i = 1; i <= count; ++i)
        tree.push_back(indicator(QStringLiteral("指标%1").arg(i)));
    return tree;
}

// Reads a form back; if it is missing, the test fails and an empty record is returned.
CpbRecord stored(Database &db, int id)
{
    auto record = readCpb(db, id);
    EXPECT_TRUE(record.has_value());
    return record.value_or(CpbRecord{});
}

} // namespace

class CpbDesignerTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    FormDatabase base{GetParam()};
    Database &db = base.db();
};

TEST_P(CpbDesignerTest, NewOneLevelFormGetsLayoutKindFromTypeAndLayout)
{
    struct Case
    {
        int khmethod;
        LayoutChoice layout;
        int btype;
        int bzgb;
    };
    // khmethod 1 and 11 take btype 1 with Layout2 and btype 4 with Layout1. khmethod 12 takes
    // btype 2 and bzgb 0 with either layout.
    const Case cases[] = {{1, LayoutChoice::Layout2, 1, 1},  {1, LayoutChoice::Layout1, 4, 1},
                          {11, LayoutChoice::Layout2, 1, 1}, {11, LayoutChoice::Layout1, 4, 1},
                          {12, LayoutChoice::Layout1, 2, 0}, {12, LayoutChoice::Layout2, 2, 0}};
    for (const Case &c : cases) {
        CpbRecord form = newCpbDefaults();
        form.name = QStringLiteral("表");
        form.khmethod = c.khmethod;
        form.qqItem1 = 3;
        // The final argument is true here and on the other first saves in this file, and false on
        // resaves of a stored form.
        ASSERT_TRUE(saveCpbSet(db, form, c.layout, flatTree(3), true).ok);
        const CpbRecord row = stored(db, form.id);
        EXPECT_EQ(row.btype, c.btype) << c.khmethod;
        EXPECT_EQ(row.bzgb, c.bzgb) << c.khmethod;
        // qqItem2 copies qqItem1's 3 only for the bzgb 0 survey; otherwise it is 0.
        EXPECT_EQ(row.qqItem2, c.bzgb == 0 ? 3 : 0);
        // Defaults from newCpbDefaults reach the stored row: six places, 领导干部 as the first
        // category, 45 as the fourth answer value and four options.
        EXPECT_EQ(row.mNum, 6);
        EXPECT_EQ(row.tbrlb[0], QStringLiteral("领导干部"));
        EXPECT_EQ(row.answerValues[3], 45);
        EXPECT_EQ(row.optNum1, 4);
        EXPECT_FALSE(row.isold);
        EXPECT_TRUE(groupsOf(db, form.id).empty());
        expectInvariants(db, form.id);
        EXPECT_EQ(indicatorsOf(db, form.id).size(), 3u);
    }
}

TEST_P(CpbDesignerTest, RefusalsComeInOrderAndWriteNothing)
{
    CpbRecord form = newCpbDefaults();
    // Checks run in this order, and each save reports the first one that fails: name, then method,
    // then indicators.
    EXPECT_EQ(saveCpbSet(db, form, LayoutChoice::Layout2, {}, true).message, QStringLiteral("测评表名称不能为空!"));
    form.name = QStringLiteral("表");
    EXPECT_EQ(saveCpbSet(db, form, LayoutChoice::Layout2, {}, true).message, QStringLiteral("请选择测评类型!"));
    form.khmethod = 2; // known, but not one the designer offers
    EXPECT_EQ(saveCpbSet(db, form, LayoutChoice::Layout2, {}, true).message, QStringLiteral("请选择测评类型!"));
    form.khmethod = 1;
    EXPECT_EQ(saveCpbSet(db, form, LayoutChoice::Layout2, {}, true).message, QStringLiteral("请输出测评项目!"));
    // None of the refused saves wrote a tb_cpb row.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tb_cpb")).toInt(), 0);

    CpbRecord extended = newExtendedCpbDefaults();
    // An extended form checks its name before its grades.
    EXPECT_EQ(saveMdcCp(db, extended, {{QStringLiteral("好"), 1}}, true).message,
              QStringLiteral("测评表名称不能为空!"));
    extended.name = QStringLiteral("多");
    EXPECT_EQ(saveMdcCp(db, extended, {}, true).message, QStringLiteral("请设置评价等次!"));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tb_cpb")).toInt(), 0);
}

TEST_P(CpbDesignerTest, TwoLevelFormNumbersAcrossGroupsAndKeepsEmptyGroups)
{
    // Group 德 has two indicators, 空组 has none, and 能 has one; 政治 has 2 options and 业务 has 1.
    IndicatorTree tree{
        group(QStringLiteral("德"), {indicator(QStringLiteral("政治"), 2), indicator(QStringLiteral("品行"))}),
        group(QStringLiteral("空组"), {}), group(QStringLiteral("能"), {indicator(QStringLiteral("业务"), 1)})};
    const int id = storeForm(db, 1, 1, tree);
    expectInvariants(db, id);
    const auto groups = groupsOf(db, id);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[1].name, QStringLiteral("空组"));
    EXPECT_EQ(groups[1].iNum, 0);
    // Indicator ords run 1 to 3 across groups, and each indicator points to its group's key.
    const auto rows = indicatorsOf(db, id);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].cpgId, groups[0].id);
    EXPECT_EQ(rows[2].cpi, QStringLiteral("业务"));
    EXPECT_EQ(rows[2].cpgId, groups[2].id);
    EXPECT_EQ(rows[0].itemnum, 2);
    // Options beyond the count are not stored.
    EXPECT_TRUE(db.scalar(QStringLiteral("select idesc3 from tb_cpbi where id=?"), {rows[0].id}).isNull());

    // The loaded working copy has the same shape; groups carry no record.
    const IndicatorTree loaded = loadIndicatorTree(db, id);
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_FALSE(loaded[0].data.has_value());
    ASSERT_EQ(loaded[0].children.size(), 2u);
    // The first indicator's record comes back unchanged.
    EXPECT_EQ(*loaded[0].children[0].data, *tree[0].children[0].data);
    EXPECT_TRUE(loaded[1].children.empty());
}

TEST_P(CpbDesignerTest, ResavingTwoLevelAsOneLevelRemovesAllGroups)
{
    IndicatorTree tree{
        group(QStringLiteral("德"), {indicator(QStringLiteral("政治")), indicator(QStringLiteral("品行"))}),
        group(QStringLiteral("能"), {indicator(QStringLiteral("业务"))})};
    const int id = storeForm(db, 1, 1, tree);
    // Keys before the resave, to show that the first position keeps its key.
    const auto before = indicatorsOf(db, id);

    CpbRecord form = stored(db, id);
    IndicatorTree flat = loadIndicatorTree(db, id);
    // The user deleted every second-level entry and kept the first-level ones.
    for (IndicatorEntry &entry : flat)
        entry.children.clear();
    // The flattened tree of 德 and 能 is resaved as two indicators.
    ASSERT_TRUE(saveCpbSet(db, form, LayoutChoice::Layout2, flat, false).ok);
    EXPECT_TRUE(groupsOf(db, id).empty());
    expectInvariants(db, id);
    const auto after = indicatorsOf(db, id);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].cpi, QStringLiteral("德"));
    // The first group's text takes over the first indicator row and its key.
    EXPECT_EQ(after[0].id, before[0].id);
    EXPECT_EQ(after[0].itemnum, 4);     // a bare group is saved with the default options
    EXPECT_EQ(stored(db, id).btype, 1); // the layout kind never changes after creation
}

TEST_P(CpbDesignerTest, ShrinkingKeepsKeysOfRemainingPositions)
{
    // Ten indicators; then the third is removed and the list is cut to seven.
    const int id = storeForm(db, 11, 4, flatTree(10));
    const auto before = indicatorsOf(db, id);
    ASSERT_EQ(before.size(), 10u);

    CpbRecord form = stored(db, id);
    IndicatorTree tree = loadIndicatorTree(db, id);
    tree.erase(tree.begin() + 2); // remove the third; positions after it move up
    tree.resize(7);
    ASSERT_TRUE(saveCpbSet(db, form, LayoutChoice::Layout2, tree, false).ok);
    const auto after = indicatorsOf(db, id);
    ASSERT_EQ(after.size(), 7u);
    // Keys go by position: after the save, row n has the key row n had before, whatever text it
    // now holds.
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].id, before[i].id);
    EXPECT_EQ(after[2].cpi, QStringLiteral("指标4"));
    expectInvariants(db, id);
    // The three surplus rows are deleted rather than left behind.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tb_cpbi")).toInt(), 7);
}

TEST_P(CpbDesignerTest, BrokenOrderInOlderDataIsRepairedOnSave)
{
    const int id = storeForm(db, 1, 1, flatTree(3));
    // All three indicators get ord 1, as in broken older data.
    db.execute(QStringLiteral("update tb_cpbi set ord=1 where bid=?"), {id});
    CpbRecord form = stored(db, id);
    // Saving two indicators numbers them 1 and 2 and leaves no third.
    ASSERT_TRUE(saveCpbSet(db, form, LayoutChoice::Layout2, flatTree(2), false).ok);
    expectInvariants(db, id);
    EXPECT_EQ(indicatorsOf(db, id).size(), 2u);
}

TEST_P(CpbDesignerTest, ExtendedFormAlwaysEndsWithExactlyItsGrades)
{
    // An extended form with five grades, stored with khmethod 31.
    const int id = storeExtendedForm(db, {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
                                          QStringLiteral("四"), QStringLiteral("五")});
    const auto before = indicatorsOf(db, id);
    CpbRecord form = stored(db, id);
    EXPECT_EQ(form.khmethod, 31);
    ASSERT_TRUE(
        saveMdcCp(db, form, {{QStringLiteral("好"), 95}, {QStringLiteral("中"), 75}, {QStringLiteral("差"), 50}}, false)
            .ok);
    const auto rows = indicatorsOf(db, id);
    ASSERT_EQ(rows.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(rows[k].ord, k + 1);
        EXPECT_EQ(rows[k].id, before[k].id);
    }
    const std::vector<GradeDef> expected{
        {QStringLiteral("好"), 95}, {QStringLiteral("中"), 75}, {QStringLiteral("差"), 50}};
    EXPECT_EQ(loadGrades(db, id), expected);
}

TEST_P(CpbDesignerTest, DeleteRetiresOnlyFormsWithBallots)
{
    // One form is used by an event with ballots, one by an event without ballots, and one by no
    // event.
    const int withBallots = storeForm(db, 1, 1, {group(QStringLiteral("组"), {indicator(QStringLiteral("甲"))})});
    const int withoutBallots = storeForm(db, 1, 1, flatTree(2));
    const int unused = storeForm(db, 12, 2, flatTree(2));
    storeEvent(db, withBallots, true);
    storeEvent(db, withoutBallots, false);
    EXPECT_EQ(evaluationsWithBallots(db, withBallots), 1);
    EXPECT_EQ(evaluationsWithBallots(db, withoutBallots), 0);

    // A fixed time, so lastTime can be compared.
    const QDateTime now(QDate(2024, 3, 5), QTime(14, 30, 0));
    // With ballots the form is retired: isold is set, lastTime is the given time, and its groups
    // and indicators stay.
    EXPECT_EQ(deleteOrRetireForm(db, withBallots, now), FormRemoval::Retired);
    // Without ballots the form row and its indicators are removed.
    EXPECT_EQ(deleteOrRetireForm(db, withoutBallots, now), FormRemoval::Deleted);
    const CpbRecord retired = stored(db, withBallots);
    EXPECT_TRUE(retired.isold);
    EXPECT_EQ(retired.lastTime, now);
    EXPECT_EQ(indicatorsOf(db, withBallots).size(), 1u);
    EXPECT_EQ(groupsOf(db, withBallots).size(), 1u);
    EXPECT_FALSE(readCpb(db, withoutBallots).has_value());
    EXPECT_TRUE(indicatorsOf(db, withoutBallots).empty());

    // The list hides the retired form.
    const auto forms = activeForms(db);
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0].id, unused);
}

TEST_P(CpbDesignerTest, ListGroupsByMethodInListOrder)
{
    const int team = storeForm(db, 11, 1, flatTree(1), 6, QStringLiteral("班子"));
    const int survey = storeForm(db, 12, 2, flatTree(1), 6, QStringLiteral("调查"));
    const int cadre = storeForm(db, 1, 4, flatTree(1), 6, QStringLiteral("干部"));
    const int extended = storeExtendedForm(db, {QStringLiteral("好")});
    const auto forms = activeForms(db);
    ASSERT_EQ(forms.size(), 4u);
    // Groups follow khmethod 1, 11 and 12 and then extended forms, whatever order the forms were
    // stored in.
    const auto groups = groupByKhmethod(forms);
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].caption, QStringLiteral("民主测评（干部）"));
    EXPECT_EQ(groups[0].forms[0].id, cadre);
    EXPECT_EQ(groups[1].caption, QStringLiteral("民主测评（班子）"));
    EXPECT_EQ(groups[1].forms[0].id, team);
    EXPECT_EQ(groups[2].caption, QStringLiteral("民意调查（班子）"));
    EXPECT_EQ(groups[2].forms[0].id, survey);
    EXPECT_EQ(groups[3].caption, QStringLiteral("扩展格式测评表"));
    EXPECT_EQ(groups[3].forms[0].id, extended);
    // bzgb 0 sorts the survey before the evaluations in the flat list, then ids decide.
    auto indexOf = [&](int id) {
        return std::find_if(forms.begin(), forms.end(), [&](const auto &f) { return f.id == id; });
    };
    EXPECT_LT(indexOf(survey), indexOf(team));
    EXPECT_LT(indexOf(team), indexOf(cadre));
}

TEST(CpItemDefaults, FirstIndicatorGetsGradesLaterOnesCopyTheLast)
{
    // With an empty tree the first indicator gets four options, the first described as 优, scored
    // 100, 80, 60 and 40.
    const TCpItemData first = defaultItemFor({});
    EXPECT_EQ(first.optionCount, 4);
    EXPECT_EQ(first.descriptions[0], QStringLiteral("优"));
    EXPECT_EQ(first.scores, (std::array<int, 4>{100, 80, 60, 40}));

    IndicatorTree tree{indicator(QStringLiteral("甲")),
                       group(QStringLiteral("组"), {indicator(QStringLiteral("乙"), 2)}),
                       group(QStringLiteral("空"), {})};
    // The last indicator is 乙 inside 组; the empty group 空 after it is skipped.
    tree[1].children[0].data->scores = {9, 7, 0, 0};
    const TCpItemData next = defaultItemFor(tree);
    EXPECT_EQ(next.optionCount, 2);
    EXPECT_EQ(next.scores[0], 9);
    // The copy takes options and scores but not the name, and the weight is 1.0.
    EXPECT_TRUE(next.name.isEmpty());
    EXPECT_EQ(next.weight, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Engines, CpbDesignerTest, ::testing::ValuesIn(availableEngines()), engineName);

TEST(DesignerInput, NumberFieldsHoldingNoNumberAreRefusedByName)
{
    // Builds an IndicatorInput from text fields and returns the check's Outcome.
    const auto indicator = [](const QString &name, const QString &weight, std::array<QString, 4> scores,
                              int options = 4) {
        IndicatorInput input;
        input.name = name;
        input.weight = weight;
        input.optionCount = options;
        input.scores = scores;
        return checkIndicatorInput(input);
    };
    const std::array<QString, 4> good{u"100"_s, u"80"_s, u"60"_s, u"40"_s};
    struct Case
    {
        Outcome outcome;
        QString message; // empty: accepted
    };
    // Weights must be whole numbers from 0 to 999. Scores must be whole numbers, and surrounding
    // spaces are allowed, so " -5 " passes.
    const Case cases[] = {
        {indicator(u"德"_s, u"1"_s, good), {}},
        {indicator(u"德"_s, QString(), good), {}}, // an empty weight is the default 1
        {indicator(u"  "_s, u"1"_s, good), u"测评指标不能为空!"_s},
        {indicator(u"德"_s, u"1000"_s, good), u"权重“1000”不是0到999之间的整数!"_s},
        {indicator(u"德"_s, u"1.5"_s, good), u"权重“1.5”不是0到999之间的整数!"_s},
        {indicator(u"德"_s, u"1"_s, {u"100"_s, u"x4"_s, u"60"_s, u"40"_s}), u"选项B的计分“x4”不是整数!"_s},
        {indicator(u"德"_s, u"1"_s, {u"100"_s, u"80"_s, u""_s, u"40"_s}), u"选项C的计分不能为空!"_s},
        // Options beyond the count are not read.
        {indicator(u"德"_s, u"1"_s, {u"100"_s, u"80"_s, u"x"_s, u""_s}, 2), {}},
        {indicator(u"德"_s, u"1"_s, {u" -5 "_s, u"0"_s, u"60"_s, u"40"_s}), {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.outcome.ok, c.message.isEmpty()) << c.message.toStdString();
        EXPECT_EQ(c.outcome.message, c.message);
    }
    IndicatorInput group;
    group.name = u"一级"_s;
    group.weight = u"abc"_s;
    group.weightUsed = false; // a group's weight box is disabled and not read
    group.optionCount = 0;
    EXPECT_TRUE(checkIndicatorInput(group).ok);
}

TEST(DesignerInput, CategoryWeightsAreDecimalsAndRefusedByCategory)
{
    // Only the first two categories have names.
    const std::array<QString, 4> names{u"领导"_s, u"群众"_s, QString(), QString()};
    const auto check = [&names](std::array<QString, 4> weights) { return checkCategoryWeights(names, weights); };
    // Empty weights are accepted for the unnamed categories 3 and 4.
    EXPECT_TRUE(check({u"0.6"_s, u"0.4"_s, QString(), QString()}).ok);
    EXPECT_TRUE(check({u"1"_s, u".5"_s, u"1"_s, u"0"_s}).ok);
    // A comma is not read as a decimal point.
    EXPECT_EQ(check({u"0.6"_s, u"0,4"_s, QString(), QString()}).message, u"类别2的权重“0,4”不是数字!"_s);
    EXPECT_EQ(check({u"x"_s, u"1"_s, QString(), QString()}).message, u"类别1的权重“x”不是数字!"_s);
    // A named category needs a weight.
    EXPECT_EQ(check({u"1"_s, QString(), QString(), QString()}).message, u"类别2的权重不能为空!"_s);
    EXPECT_EQ(check({u"1"_s, u"-1"_s, QString(), QString()}).message, u"类别2的权重不能为负数!"_s);
    // A typed weight is checked even for an unnamed category: 1e in the third slot is refused.
    EXPECT_EQ(check({u"1"_s, u"1"_s, u"1e"_s, QString()}).message, u"类别3的权重“1e”不是数字!"_s);
    // Surrounding spaces are trimmed before the decimal is read.
    EXPECT_EQ(readDecimalNumber(u" 0.25 "_s), 0.25);
    // A group separator means the text is not read as a whole number.
    EXPECT_EQ(readWholeNumber(u"1,000"_s), std::nullopt);
}
