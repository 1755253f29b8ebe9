/*
 * Builds the WHERE clauses that select register records and runs them against tb_jc. Each builder
 * returns a JcCondition whose ? placeholders match its params in order. readJcRecords appends that
 * condition to a fixed select. readJcYears gathers the year labels offered by the navigation tree,
 * and jcRecordsOfKindAndYear turns a chosen label back into a condition.
 */
#include "jcquery.h"

#include "database/database.h"
#include "jccodes.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// LIKE patterns match the typed text literally: its own % and _ are escaped.
QString containing(const QString &text)
{
    // Backslashes are doubled first, so the escapes added for % and _ are not doubled again. For
    // example, 5%_a becomes %5\%\_a%.
    QString escaped = text;
    escaped.replace(u'\\', u"\\\\"_s).replace(u'%', u"\\%"_s).replace(u'_', u"\\_"_s);
    return u'%' + escaped + u'%';
}

// Closes the parenthesis opened by each like part and declares backslash as the escape character.
const QString kLikeTail = u" escape '\\')"_s;

} // namespace

QString unknownYearLabel()
{
    return u"<未知>"_s;
}

JcCondition allJcRecords()
{
    return {};
}

JcCondition jcRecordsOfKind(const QString &kind)
{
    return {u"jclbx=?"_s, {kind}};
}

JcCondition jcRecordsOfKindAndYear(const QString &kind, const QString &yearLabel)
{
    // The unknown label matches null dates and years up to 1900, the same test readJcYears uses to
    // produce that label.
    if (yearLabel == unknownYearLabel())
        return {u"jclbx=? and (jcsj is null or Year(jcsj)<=1900)"_s, {kind}};
    // Other labels go through toInt, so a non-numeric label becomes year 0.
    return {u"jclbx=? and Year(jcsj)=?"_s, {kind, yearLabel.toInt()}};
}

JcCondition jcSearchCondition(const JcSearch &search)
{
    QStringList parts;
    QVariantList params;
    const auto add = [&parts, &params](const QString &part, const QVariant &value) {
        parts << part;
        params << value;
    };
    if (!search.kind.isEmpty())
        add(u"(jclbx=?)"_s, search.kind);
    if (!search.category.isEmpty())
        add(u"(jclb=?)"_s, search.category);
    // Only 0 and 1 restrict the search. -1 or any other value adds nothing.
    if (search.dxType == 0 || search.dxType == 1)
        add(u"(dxType=?)"_s, search.dxType);
    if (!search.dxName.isEmpty())
        add(u"(dxName like ?"_s + kLikeTail, containing(search.dxName));
    if (!search.jcmc.isEmpty())
        add(u"(jcmc like ?"_s + kLikeTail, containing(search.jcmc));
    if (search.from.isValid())
        add(u"(jcsj>=?)"_s, search.from);
    if (search.to.isValid())
        add(u"(jcsj<=?)"_s, search.to);
    if (!search.jcjg.isEmpty())
        add(u"(jcjg like ?"_s + kLikeTail, containing(search.jcjg));
    if (!search.levelCode.isEmpty())
        add(u"(A14Z207=?)"_s, search.levelCode);
    // With no field filled, where is empty, and readJcRecords then selects every record.
    return {parts.join(u" and "_s), params};
}

QList<QSqlRecord> readJcRecords(const Database &db, const JcCondition &condition)
{
    QString sql = u"select * from tb_jc"_s;
    if (!condition.where.isEmpty())
        sql += u" where "_s + condition.where;
    // Both engines put undated records last, and records of one day stay in entry order.
    sql += u" order by case when jcsj is null then 1 else 0 end, jcsj desc, id"_s;
    QSqlQuery q = db.query(sql, condition.params);
    QList<QSqlRecord> rows;
    while (q.next())
        rows << q.record();
    return rows;
}

JcYears readJcYears(const Database &db)
{
    JcYears years;
    QSqlQuery q = db.query(u"select jclbx, Year(jcsj) as y from tb_jc order by jcsj"_s);
    while (q.next()) {
        const QVariant year = q.value(1);
        const QString label =
            year.isNull() || year.toInt() <= 1900 ? unknownYearLabel() : QString::number(year.toInt());
        // Any kind other than "奖类" is counted under punishments.
        QStringList &list = q.value(0).toString() == jccodes::kReward ? years.rewards : years.punishments;
        // Each label is kept only once per kind.
        if (!list.contains(label))
            list << label;
    }
    // Engines order missing dates differently: years ascending, the unknown entry last.
    for (QStringList *list : {&years.rewards, &years.punishments}) {
        std::sort(list->begin(), list->end(), [](const QString &a, const QString &b) {
            const bool unknownA = a == unknownYearLabel(), unknownB = b == unknownYearLabel();
            // The unknown label sorts after every year, and years compare as numbers. For example,
            // 2019, <未知>, 2005 becomes 2005, 2019, <未知>.
            return unknownA != unknownB ? unknownB : a.toInt() < b.toInt();
        });
    }
    return years;
}

} // namespace quorvel
