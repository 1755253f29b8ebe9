/*
 * Builds the where clause and positional parameters of the cadre condition search, then runs it.
 * CustomCondition picks a field by index from the static customFields() catalog and an operator by
 * index from operatorsFor(kind), and fragment() turns the pair into SQL. ConditionSearch::build
 * first checks the age and reference-month inputs, reporting which input to focus. It then appends
 * one "(...) and" piece per filled criterion, always adds the state, and trims the final "and".
 * run() selects the person columns plus age with that clause, and the parameters must stay in the
 * same order as their placeholders.
 */
#include "conditionsearch.h"

#include "cadrelist.h"
#include "cadresaverules.h"

#include "core/numbers.h"
#include "database/database.h"
#include "database/helpers/lookups.h"

#include <QSqlQuery>

namespace quorvel {

namespace {

using Kind = CustomField::Kind;

// SQL and parameters grow together, so each "?" lines up with its value in order.
void append(SqlFilter &filter, const QString &part, const QVariantList &params = {})
{
    filter.sql += part;
    filter.params += params;
}

// For example marks(3) gives "?,?,?" and marks(0) gives an empty string.
QString marks(qsizetype n)
{
    QString m;
    for (qsizetype i = 0; i < n; ++i)
        m += i ? QStringLiteral(",?") : QStringLiteral("?");
    return m;
}

} // namespace

const QList<CustomField> &CustomCondition::customFields()
{
    // The list index is what CustomCondition::field stores, so reordering entries changes which
    // column saved conditions refer to.
    static const QList<CustomField> fields{
        {u"全日制学历", u"qrzxl", Kind::Education},
        {u"在职学历", u"zzxl", Kind::Education},
        {u"最高学历", u"gxl", Kind::Education},
        {u"民族", u"mz", Kind::List},
        {u"政治面貌", u"zzmm", Kind::List},
        {u"工作时间", u"gzsj", Kind::Month},
        {u"入党时间", u"rdsj", Kind::Month},
        {u"全日制院校及专业", u"qrzxxzy", Kind::Text},
        {u"在职院校及专业", u"zzxxzy", Kind::Text},
        {u"专业技术职务", u"zyjszw", Kind::Text},
        {u"专业技术职务取得时间", u"zyzcTime", Kind::Month},
        {u"专业技术职务等级", u"zydj", Kind::Grade},
        {u"专长特长", u"zytc", Kind::Text},
        {u"任现职级时间", u"zwjbTime", Kind::Month},
        {u"任公务员登记级别时间", u"zwjbTime2", Kind::Month},
    };
    return fields;
}

QStringList CustomCondition::operatorsFor(Kind kind)
{
    // op is an index into this list, so its meaning depends on the kind. For example, 0 is "早于等于"
    // for a month but "等于" for text.
    switch (kind) {
    case Kind::Text:
    case Kind::List:
        return {QStringLiteral("等于"), QStringLiteral("不等于"), QStringLiteral("包含")};
    case Kind::Month:
        return {QStringLiteral("早于等于"), QStringLiteral("等于"), QStringLiteral("晚于等于")};
    case Kind::Education:
    case Kind::Grade:
        return {QStringLiteral("高于等于"), QStringLiteral("等于"), QStringLiteral("低于等于")};
    }
    return {};
}

QStringList CustomCondition::educationValues(const Database &db)
{
    QStringList values;
    // Ordered by v, the same number that fragment() compares for the education operators.
    QSqlQuery q = db.query(QStringLiteral("select xl from tb_xl order by v"));
    while (q.next())
        values << VarText(q.value(0));
    return values;
}

QStringList postLevelNames(const Database &db)
{
    QStringList names;
    // Ordered by level1, the number that build() compares for the level operators.
    QSqlQuery q = db.query(QStringLiteral("select zjmc from tb_zj order by level1,id"));
    while (q.next())
        names << VarText(q.value(0));
    return names;
}

QStringList CustomCondition::listValues(int field)
{
    const auto &fields = customFields();
    if (field < 0 || field >= fields.size())
        return {};
    if (QStringView(fields.at(field).column) == u"mz")
        return QStringLiteral("汉族 蒙古族 回族 藏族 维吾尔族 苗族 彝族 壮族 布依族 朝鲜族 满族 侗族 瑶族 白族 土家族 "
                              "哈尼族 哈萨克族 傣族 "
                              "黎族 傈僳族 佤族 畲族 高山族 拉祜族 水族 东乡族 纳西族 景颇族 柯尔克孜族 土族 达斡尔族 "
                              "仫佬族 羌族 布朗族 "
                              "撒拉族 毛南族 仡佬族 锡伯族 阿昌族 普米族 塔吉克族 怒族 乌孜别克族 俄罗斯族 鄂温克族 "
                              "德昂族 保安族 裕固族 "
                              "京族 塔塔尔族 独龙族 鄂伦春族 赫哲族 门巴族 珞巴族 基诺族 其他 外国血统")
            .split(u' ');
    if (QStringView(fields.at(field).column) == u"zzmm")
        return QStringLiteral(
                   "中共党员 中共预备党员 共青团员 民革党员 民盟盟员 民建会员 民进会员 农工党党员 致公党党员 "
                   "九三学社社员 台盟盟员 无党派民主人士 群众 其他")
            .split(u' ');
    return {};
}

int CustomCondition::defaultOperator(Kind kind)
{
    // "等于" is first for text and list fields, giving 0, and second for the others, giving 1.
    return int(operatorsFor(kind).indexOf(QStringLiteral("等于")));
}

bool CustomCondition::isComplete() const
{
    const auto &fields = customFields();
    if (field < 0 || field >= fields.size())
        return false;
    const Kind kind = fields.at(field).kind;
    if (op < 0 || op >= operatorsFor(kind).size())
        return false;
    // Only month fields need a readable value. The other kinds accept any text, including empty.
    return kind != Kind::Month || monthTextToDate(value).isValid();
}

QString CustomCondition::description() const
{
    // description() and fragment() index without range checks, so they expect a condition for
    // which isComplete() is true.
    const CustomField &f = customFields().at(field);
    return QString::fromUtf16(f.caption) + u' ' + operatorsFor(f.kind).at(op) + u' ' + value;
}

SqlFilter CustomCondition::fragment(const Database &db) const
{
    const CustomField &f = customFields().at(field);
    const QString column = QString::fromUtf16(f.column);
    const QString opText = operatorsFor(f.kind).at(op);
    const QString isBlank = db.dialect().isBlank(column);
    switch (f.kind) {
    case Kind::Text:
    case Kind::List:
        if (opText == u"等于") {
            // An empty value for "等于" tests the dialect's blank expression instead of comparing
            // with an empty string.
            if (value.isEmpty())
                return {QStringLiteral("(") + isBlank + QStringLiteral(")"), {}};
            return {column + QStringLiteral("=?"), {value}};
        }
        // "不等于" also matches blank columns, which a plain <> comparison would not return.
        if (opText == u"不等于")
            return {QStringLiteral("(") + column + QStringLiteral("<>?) or (") + isBlank + QStringLiteral(")"),
                    {value}};
        // "包含" wraps the value in % on both sides for a substring match.
        return {column + QStringLiteral(" like ?"), {u'%' + value + u'%'}};
    case Kind::Month: {
        const QString sqlOp = opText == u"早于等于"   ? QStringLiteral("<=")
                              : opText == u"晚于等于" ? QStringLiteral(">=")
                                                      : QStringLiteral("=");
        // The month text is bound as its first-of-month date, the same form apply() stores. For
        // example, "1990.5" becomes 1990-05-01.
        return {column + sqlOp + u'?', {monthTextToDate(value)}};
    }
    case Kind::Education: {
        if (opText == u"等于")
            return {column + QStringLiteral("=?"), {value}};
        // The chosen education's v is looked up once. The column is then matched against every
        // education name whose v is >= that number for "高于等于" or <= it for "低于等于".
        const int level = LookupInt(db, QStringLiteral("xl"), QStringLiteral("v"), QStringLiteral("tb_xl"), value);
        const QString sqlOp = opText == u"高于等于" ? QStringLiteral(">=") : QStringLiteral("<=");
        return {column + QStringLiteral(" in (select xl from tb_xl where v") + sqlOp + QStringLiteral("?)"), {level}};
    }
    case Kind::Grade: {
        // The grade column is text; the value is bound as text and compared as such.
        const QString sqlOp = opText == u"高于等于"   ? QStringLiteral(">=")
                              : opText == u"低于等于" ? QStringLiteral("<=")
                                                      : QStringLiteral("=");
        return {column + sqlOp + u'?', {value}};
    }
    }
    return {};
}

ConditionSearch::Built ConditionSearch::build(const Database &db, QDate today) const
{
    // For Between, focus goes to the "to" field when it is empty, else to the "from" field.
    if (ageOperator == AgeOperator::Between && (ageFrom.isEmpty() || ageTo.isEmpty()))
        return {
            Outcome::refused(QStringLiteral("年龄输入不完整")), ageTo.isEmpty() ? Focus::AgeTo : Focus::AgeFrom, {}};
    QDate reference = today;
    // With a reference month in use, an empty or unreadable month is refused before any SQL is
    // built.
    if (!referenceNow) {
        reference = monthTextToDate(referenceMonth, today);
        if (referenceMonth.isEmpty() || !reference.isValid())
            return {Outcome::refused(QStringLiteral("请输入计算时间!")), Focus::ReferenceMonth, {}};
    }

    SqlFilter c;
    // The test looks only at the low four bits, but the loop lists every value from 1 to 63 that
    // shares a bit with categories. For example, categories = 1 gives the odd numbers 1, 3, …, 63.
    if (categories & 15) {
        QStringList values;
        for (int v = 1; v <= 63; ++v) {
            if (v & categories)
                values << QString::number(v);
        }
        append(c, QStringLiteral(" (ctype in (") + values.join(u',') + QStringLiteral(")) and "));
    }
    if (!unitIds.isEmpty()) {
        QVariantList ids;
        for (int id : unitIds)
            ids << id;
        // Unit ids are bound as parameters, one placeholder each.
        append(c,
               QStringLiteral("(CadreID in (select ZwCadreID from tb_cadre_node where dwID in (") + marks(ids.size())
                   + QStringLiteral("))) and "),
               ids);
    }
    if (!name.isEmpty()) {
        // A name made only of ASCII letters is matched as a prefix of the upper-cased py initials:
        // "zs" becomes like 'ZS%'. Any other name is a prefix match on xm.
        bool letters = !name.isEmpty();
        for (QChar ch : name)
            letters = letters && ((ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z'));
        if (letters)
            append(c, QStringLiteral("(upper(py) like ?) and "), {name.toUpper() + u'%'});
        else
            append(c, QStringLiteral("(xm like ?) and "), {name + u'%'});
    }
    if (!sex.isEmpty())
        append(c, QStringLiteral(" (xb=?) and "), {sex});
    // Worked example with reference 2024-06-01 and ageFrom 30: upper is 1994-06-01 and lowerEqual
    // is 1993-06-01. For Between 30 and 40, the lower bound becomes 1983-06-01.
    if (!ageFrom.isEmpty()) {
        // Whole years at the reference date: born on or before R − A years, after R − (B+1) years.
        const QDate upper = reference.addYears(-ageFrom.toInt());
        const QDate lowerEqual = reference.addYears(-ageFrom.toInt() - 1);
        switch (ageOperator) {
        case AgeOperator::AtLeast:
            append(c, QStringLiteral(" (csny<=?) and "), {upper});
            break;
        case AgeOperator::Equal:
            append(c, QStringLiteral(" (csny<=?) and (csny>?) and "), {upper, lowerEqual});
            break;
        case AgeOperator::AtMost:
            append(c, QStringLiteral(" (csny>?) and "), {lowerEqual});
            break;
        case AgeOperator::Between:
            append(c, QStringLiteral(" (csny<=?) and (csny>?) and "), {upper, reference.addYears(-ageTo.toInt() - 1)});
            break;
        }
    }
    // EqualExact compares the level name directly. The other operators compare the level1 number
    // of that name.
    if (levelOperator != LevelOperator::None && !level.isEmpty()) {
        if (levelOperator == LevelOperator::EqualExact) {
            append(c, QStringLiteral("(zwjb=?) and "), {level});
        } else {
            const int n =
                LookupInt(db, QStringLiteral("zjmc"), QStringLiteral("level1"), QStringLiteral("tb_zj"), level);
            // AtLeast maps to level1 <= n and AtMost to level1 >= n; any other operator gives
            // equality.
            const QString op = levelOperator == LevelOperator::AtLeast  ? QStringLiteral("<=")
                               : levelOperator == LevelOperator::AtMost ? QStringLiteral(">=")
                                                                        : QStringLiteral("=");
            append(c, QStringLiteral("(zwjb in (select zjmc from tb_zj where level1") + op + QStringLiteral("?)) and "),
                   {n});
        }
    }
    // Only rows of tb_cadre_zw with status 1 are matched.
    if (!postName.isEmpty())
        append(c, QStringLiteral("(CadreID in (select ZwCadreID from tb_cadre_zw where status=1 and zwmc=?)) and "),
               {postName});
    // The state clause is always added, so the finished clause is never empty.
    append(c, QStringLiteral(" (classid=?) and"), {state});
    for (const CustomCondition &condition : custom) {
        const SqlFilter f = condition.fragment(db);
        append(c, QStringLiteral("(") + f.sql + QStringLiteral(") and"), f.params);
    }
    // After trimming, the trailing " and" is chopped. For example "(xb=?) and  (classid=?) and"
    // becomes "(xb=?) and  (classid=?)".
    c.sql = c.sql.trimmed();
    if (c.sql.endsWith(QStringLiteral(" and")))
        c.sql.chop(4);
    return {Outcome::success(), Focus::None, c};
}

QList<QSqlRecord> ConditionSearch::run(const Database &source, const SqlFilter &where)
{
    // The age column comes from the dialect's expression, as in readUnitPersons.
    QString sql = QStringLiteral("select ") + cadrePersonColumns() + u',' + source.dialect().sqlAgeExpr()
                  + QStringLiteral("from tb_cadre");
    // An empty clause selects every person in tb_cadre.
    if (!where.sql.isEmpty())
        sql += QStringLiteral(" where ") + where.sql;
    QList<QSqlRecord> rows;
    QSqlQuery q = source.query(sql, where.params);
    while (q.next())
        rows << q.record();
    return rows;
}

QString ConditionSearch::summary(int count)
{
    return QStringLiteral("共找到%1位干部。").arg(count);
}

} // namespace quorvel
