/*
 * Tests ConditionSearch, run per database engine. build() turns the filled-in fields into a where
 * clause at a reference date. On failure it returns a refusing Outcome and a Focus naming the
 * field to fix. run() executes the clause and returns the records. CustomCondition pairs a field
 * from customFields() with an operator index from operatorsFor() for that field's kind and a
 * value. The helpers find those indexes by caption, so the tests read like the window's choices.
 */
#include "cadres/conditionsearch.h"

#include "shellfixture.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

const QDate kToday(2010, 6, 15);

// Sorted, so the expected lists need not depend on row order.
QStringList names(const QList<QSqlRecord> &rows)
{
    QStringList list;
    for (const QSqlRecord &r : rows)
        list << r.value(QStringLiteral("xm")).toString();
    list.sort();
    return list;
}

// Returns the index of the custom field with this caption, or -1 when none matches.
int fieldIndex(const char16_t *caption)
{
    const auto &fields = CustomCondition::customFields();
    for (int i = 0; i < fields.size(); ++i) {
        if (QStringView(fields.at(i).caption) == QStringView(caption))
            return i;
    }
    return -1;
}

CustomCondition custom(const char16_t *field, const char16_t *op, const QString &value)
{
    CustomCondition c;
    c.field = fieldIndex(field);
    // The operator is stored as its index in the list offered for the field's kind.
    c.op = int(CustomCondition::operatorsFor(CustomCondition::customFields().at(c.field).kind).indexOf(s(op)));
    c.value = value;
    return c;
}

} // namespace

class ConditionSearchTest : public ShellTest
{
protected:
    QStringList search(const ConditionSearch &c)
    {
        // Every search first checks that build() accepted the input.
        const auto built = c.build(db(), kToday);
        EXPECT_TRUE(built.outcome.ok) << built.outcome.message.toStdString();
        return names(ConditionSearch::run(db(), built.where));
    }
    void set(int id, const QString &column, const QVariant &value)
    {
        db().execute(QStringLiteral("update tb_cadre set %1=? where CadreID=?").arg(column), {value, id});
    }
};

TEST_P(ConditionSearchTest, AgeEqualsFortyAtTheReferenceDate)
{
    // Ages on 2010-06-15: born 1969-06-15 is 41, born 1969-06-16 is 40, born 1970-06-15 is 40, and
    // born 1970-06-16 is 39.
    addPerson(QStringLiteral("b1969-06-15"), {1969, 6, 15});
    addPerson(QStringLiteral("b1969-06-16"), {1969, 6, 16});
    addPerson(QStringLiteral("b1970-06-15"), {1970, 6, 15});
    addPerson(QStringLiteral("b1970-06-16"), {1970, 6, 16});
    ConditionSearch c;
    c.ageFrom = QStringLiteral("40");
    EXPECT_EQ(search(c), (QStringList{QStringLiteral("b1969-06-16"), QStringLiteral("b1970-06-15")}));

    // At least 40 drops the 39-year-old, and at most 40 drops the 41-year-old. Between 40 and 41
    // again leaves three.
    c.ageOperator = ConditionSearch::AgeOperator::AtLeast;
    EXPECT_EQ(search(c).size(), 3);
    c.ageOperator = ConditionSearch::AgeOperator::AtMost;
    EXPECT_EQ(search(c).size(), 3);
    c.ageOperator = ConditionSearch::AgeOperator::Between;
    c.ageTo = QStringLiteral("41");
    EXPECT_EQ(search(c).size(), 3);

    // A month as reference date: its first day.
    c = {};
    c.ageFrom = QStringLiteral("40");
    // The reference month 2010-7 means 2010-07-01, when both 1970 births are 40 and both 1969
    // births are 41.
    c.referenceNow = false;
    c.referenceMonth = QStringLiteral("2010-7");
    EXPECT_EQ(search(c), (QStringList{QStringLiteral("b1970-06-15"), QStringLiteral("b1970-06-16")}));
}

TEST_P(ConditionSearchTest, IncompleteInputsAreRefused)
{
    struct Case
    {
        QString from, to;
        bool now;
        QString month;
        const char16_t *message;
        ConditionSearch::Focus focus;
    };
    // Between needs both ages, and focus goes to the missing one (AgeTo when both are empty). A
    // month reference without a month is refused with focus on ReferenceMonth.
    const Case cases[] = {
        {QStringLiteral("30"), QString(), true, {}, u"年龄输入不完整", ConditionSearch::Focus::AgeTo},
        {QString(), QStringLiteral("40"), true, {}, u"年龄输入不完整", ConditionSearch::Focus::AgeFrom},
        {QString(), QString(), true, {}, u"年龄输入不完整", ConditionSearch::Focus::AgeTo},
        {QString(), QString(), false, {}, u"请输入计算时间!", ConditionSearch::Focus::ReferenceMonth},
    };
    for (int i = 0; i < 4; ++i) {
        const Case &k = cases[i];
        ConditionSearch c;
        // Only the last case uses Equal, so only the missing reference month can refuse it.
        c.ageOperator = i < 3 ? ConditionSearch::AgeOperator::Between : ConditionSearch::AgeOperator::Equal;
        c.ageFrom = k.from;
        c.ageTo = k.to;
        c.referenceNow = k.now;
        c.referenceMonth = k.month;
        const auto built = c.build(db(), kToday);
        EXPECT_FALSE(built.outcome.ok) << i;
        EXPECT_EQ(built.outcome.message, s(k.message)) << i;
        EXPECT_EQ(built.focus, k.focus) << i;
    }
}

TEST_P(ConditionSearchTest, NoInputListsEveryServingPersonWithAge)
{
    addPerson(QStringLiteral("a"), {1970, 1, 1});
    // b has state 1, so the empty search lists only a, and its record carries the age and zjh
    // columns.
    addPerson(QStringLiteral("b"), {}, 1);
    const auto built = ConditionSearch{}.build(db(), kToday);
    const auto rows = ConditionSearch::run(db(), built.where);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).value(QStringLiteral("xm")).toString(), QStringLiteral("a"));
    EXPECT_TRUE(rows.at(0).contains(QStringLiteral("age")));
    EXPECT_TRUE(rows.at(0).contains(QStringLiteral("zjh")));
    EXPECT_EQ(ConditionSearch::summary(1), s(u"共找到1位干部。"));
}

TEST_P(ConditionSearchTest, EachConditionNarrows)
{
    const int a = addPerson(s(u"张三"), {}, 0, QStringLiteral("ZS"));
    const int b = addPerson(s(u"李四"), {}, 0, QStringLiteral("LS"));
    const int c = addPerson(s(u"王五"), {}, 0, QStringLiteral("WW"));
    set(a, QStringLiteral("ctype"), 1);
    set(b, QStringLiteral("ctype"), 5);
    set(c, QStringLiteral("ctype"), 8);
    set(a, QStringLiteral("xb"), s(u"男"));
    set(b, QStringLiteral("xb"), s(u"女"));
    place(a, 11, 1);
    place(c, 12, 1);
    // 副处 and 调研员 share level1 2, which makes them peers; 正处 has level1 1.
    db().execute(QStringLiteral("insert into tb_zj (zjmc,level1) values (?,?),(?,?),(?,?)"),
                 {s(u"正处"), 1, s(u"副处"), 2, s(u"调研员"), 2});
    set(a, QStringLiteral("zwjb"), s(u"正处"));
    set(b, QStringLiteral("zwjb"), s(u"副处"));
    set(c, QStringLiteral("zwjb"), s(u"调研员"));
    // Both b and c hold 局长, but only b's entry has status 1.
    db().execute(QStringLiteral("insert into tb_cadre_zw (ZwCadreID,zwmc,status) values (?,?,1),(?,?,0)"),
                 {b, s(u"局长"), c, s(u"局长")});

    ConditionSearch k;
    k.categories = 4; // 后备干部: b has ctype 5
    EXPECT_EQ(search(k), (QStringList{s(u"李四")}));
    k = {};
    // Only a and c are placed in units 11 and 12.
    k.unitIds = {11, 12};
    EXPECT_EQ(search(k).size(), 2);
    k = {};
    // The name matches either the initials regardless of case or part of the name.
    k.name = QStringLiteral("ls");
    EXPECT_EQ(search(k), (QStringList{s(u"李四")}));
    k.name = s(u"王");
    EXPECT_EQ(search(k), (QStringList{s(u"王五")}));
    k = {};
    k.sex = s(u"男");
    EXPECT_EQ(search(k), (QStringList{s(u"张三")}));
    k = {};
    // With peers, both level1-2 people match. Exact matches only 副处. At least (level1 ≤ 2) matches
    // all three, and at most (level1 ≥ 2) matches b and c.
    k.levelOperator = ConditionSearch::LevelOperator::EqualWithPeers;
    k.level = s(u"副处");
    EXPECT_EQ(search(k).size(), 2);
    k.levelOperator = ConditionSearch::LevelOperator::EqualExact;
    EXPECT_EQ(search(k), (QStringList{s(u"李四")}));
    k.levelOperator = ConditionSearch::LevelOperator::AtLeast; // level1 <= 2
    EXPECT_EQ(search(k).size(), 3);
    k.levelOperator = ConditionSearch::LevelOperator::AtMost; // level1 >= 2
    EXPECT_EQ(search(k).size(), 2);
    k = {};
    k.postName = s(u"局长");
    EXPECT_EQ(search(k), (QStringList{s(u"李四")}));
    k = {};
    // No one has state 1, so the result is empty.
    k.state = 1;
    EXPECT_TRUE(search(k).isEmpty());
}

TEST_P(ConditionSearchTest, CustomConditionsBindTheirValues)
{
    const int a = addPerson(QStringLiteral("a"));
    const int b = addPerson(QStringLiteral("b"));
    addPerson(QStringLiteral("c"));
    set(a, QStringLiteral("zyjszw"), QStringLiteral("O'Brien engineer"));
    set(b, QStringLiteral("zyjszw"), QString());
    set(a, QStringLiteral("gzsj"), QDate(1990, 7, 1));
    set(b, QStringLiteral("gzsj"), QDate(1995, 3, 1));
    // tb_xl ranks education by v, so 大学 (5) counts as higher than 大专 (4).
    db().execute(QStringLiteral("insert into tb_xl (xl,v) values (?,?),(?,?)"), {s(u"大学"), 5, s(u"大专"), 4});
    set(a, QStringLiteral("gxl"), s(u"大学"));
    set(b, QStringLiteral("gxl"), s(u"大专"));

    struct Case
    {
        CustomCondition condition;
        QStringList expected;
    };
    // An empty 等于 value matches both the empty and the null field (b, c). 不等于 also keeps c's null.
    // 95-3 reads as 1995-03, and c has no work date, so it never matches a month condition.
    const Case cases[] = {
        {custom(u"专业技术职务", u"等于", QStringLiteral("O'Brien engineer")), {QStringLiteral("a")}},
        {custom(u"专业技术职务", u"等于", QString()), {QStringLiteral("b"), QStringLiteral("c")}},
        {custom(u"专业技术职务", u"不等于", QStringLiteral("O'Brien engineer")),
         {QStringLiteral("b"), QStringLiteral("c")}},
        {custom(u"专业技术职务", u"包含", QStringLiteral("'Bri")), {QStringLiteral("a")}},
        {custom(u"专业技术职务", u"包含", QStringLiteral("x') or ('1'='1")), {}},
        {custom(u"工作时间", u"早于等于", QStringLiteral("1990-7")), {QStringLiteral("a")}},
        {custom(u"工作时间", u"晚于等于", QStringLiteral("1990-8")), {QStringLiteral("b")}},
        {custom(u"工作时间", u"等于", QStringLiteral("95-3")), {QStringLiteral("b")}},
        {custom(u"最高学历", u"高于等于", s(u"大专")), {QStringLiteral("a"), QStringLiteral("b")}},
        {custom(u"最高学历", u"高于等于", s(u"大学")), {QStringLiteral("a")}},
        {custom(u"最高学历", u"等于", s(u"大专")), {QStringLiteral("b")}},
    };
    for (const Case &k : cases) {
        ASSERT_TRUE(k.condition.isComplete()) << k.condition.description().toStdString();
        ConditionSearch c;
        c.custom = {k.condition};
        EXPECT_EQ(search(c), k.expected) << k.condition.description().toStdString();
    }
    // description() joins caption, operator and value with spaces.
    EXPECT_EQ(custom(u"工作时间", u"早于等于", QStringLiteral("1990-7")).description(), s(u"工作时间 早于等于 1990-7"));
    // A month condition without a value is incomplete.
    EXPECT_FALSE(custom(u"工作时间", u"等于", QString()).isComplete());
    EXPECT_EQ(CustomCondition::defaultOperator(CustomField::Kind::Month), 1);
    // The 民族 field offers a fixed list of 58 values.
    EXPECT_EQ(CustomCondition::listValues(fieldIndex(u"民族")).size(), 58);
}

INSTANTIATE_TEST_SUITE_P(Engines, ConditionSearchTest, ::testing::ValuesIn(availableEngines()), engineName);
