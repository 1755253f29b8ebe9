/*
 * Checks and completes a person's values (CadreFields) before they are written to tb_cadre. Month
 * text is parsed into first-of-month dates by monthTextToDate, which ageLabelText and the
 * condition search also use. save runs apply on its own copy of the fields. It then keeps only
 * keys that match a real table column and issues an insert for cadreId 0 or an update otherwise.
 */
#include "cadresaverules.h"

#include "core/monthtext.h"
#include "core/pinyin.h"
#include "database/database.h"
#include "database/sqlfunctions.h"

#include <QRegularExpression>

namespace quorvel {

namespace {

// Each entry pairs a month-text column with the date column it sets and the message shown when the
// text cannot be used.
struct MonthColumn
{
    const char16_t *text;
    const char16_t *date;
    const char16_t *message;
};

const MonthColumn kMonthColumns[] = {
    {u"csnyStr", u"csny", u"错误的出生年月!"},
    {u"rdsjStr", u"rdsj", u"错误的入党时间!"},
    {u"gzsjStr", u"gzsj", u"错误的工作时间!"},
    {u"zwjbTimeStr", u"zwjbTime", u"错误的任职级时间!"},
    {u"zwjbTimeStr2", u"zwjbTime2", u"错误的任同级职务时间!"},
};

QString text(const CadreFields &fields, const QString &column)
{
    const QVariant v = fields.value(column);
    // An absent key and a null value both read as an empty string.
    return v.isNull() ? QString() : v.toString();
}

// Only spaces are removed; other trailing whitespace stays.
QString trimmedRight(const QString &s)
{
    qsizetype end = s.size();
    while (end > 0 && s.at(end - 1) == u' ')
        --end;
    return s.left(end);
}

} // namespace

QDate monthTextToDate(const QString &monthText, QDate today)
{
    const QString dateText = MonthTextToDateText(monthText.trimmed());
    // The pattern accepts only a day of 1, with a two- or four-digit year and a one- or two-digit
    // month.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{2}|\\d{4})-(\\d{1,2})-1$"));
    const QRegularExpressionMatch m = pattern.match(dateText);
    if (!m.hasMatch())
        return {};
    int year = m.captured(1).toInt();
    // Worked example in 2024: "24" is not above 24, so it becomes 2000 + 24 = 2024; "25" is above
    // 24, so it becomes 1900 + 25 = 1925.
    if (m.captured(1).size() == 2)
        year += year <= today.year() % 100 ? (today.year() / 100) * 100 : (today.year() / 100 - 1) * 100;
    // A month outside 1–12 makes QDate invalid, and callers test isValid().
    return QDate(year, m.captured(2).toInt(), 1);
}

QString ageLabelText(const QString &csnyStr, QDate today)
{
    // Both an empty and an unreadable birth month give the same blank label.
    if (csnyStr.isEmpty())
        return QStringLiteral(" 岁");
    const QDate birth = monthTextToDate(csnyStr, today);
    if (!birth.isValid())
        return QStringLiteral(" 岁");
    return QString::number(ageYears(today, birth)) + QStringLiteral("岁");
}

Outcome CadreSaveRules::apply(CadreFields &fields, QDate today)
{
    if (text(fields, QStringLiteral("xm")).isEmpty())
        return Outcome::refused(QStringLiteral("姓名不能为空!"));

    for (const MonthColumn &c : kMonthColumns) {
        const QString textColumn = QString::fromUtf16(c.text);
        const QString dateColumn = QString::fromUtf16(c.date);
        // A text column that is absent leaves its date column untouched, so a partial map does not
        // clear dates it does not carry.
        if (!fields.contains(textColumn))
            continue;
        const QString monthText = text(fields, textColumn);
        if (monthText.isEmpty()) {
            // An empty month stores a null QDate, which clears the date column when saved.
            fields.insert(dateColumn, QVariant(QMetaType::fromType<QDate>()));
            continue;
        }
        const QDate date = monthTextToDate(monthText, today);
        // An unreadable month is as wrong as one before 1900: refused rather than stored.
        if (!date.isValid() || date.year() < 1900)
            return Outcome::refused(QString::fromUtf16(c.message));
        fields.insert(dateColumn, date);
    }

    // py is recomputed from the name on every save.
    fields.insert(QStringLiteral("py"), PinyinInitials(text(fields, QStringLiteral("xm")), true));
    for (const char16_t *column : {u"qrzxxzy", u"zzxxzy"}) {
        const QString name = QString::fromUtf16(column);
        if (fields.contains(name) && !fields.value(name).isNull())
            fields.insert(name, trimmedRight(fields.value(name).toString()));
    }
    // When zzxl is non-empty, gxlxx also comes from zzxxzy, even if that field is empty. Otherwise
    // both come from the full-time pair.
    if (!text(fields, QStringLiteral("zzxl")).isEmpty()) {
        fields.insert(QStringLiteral("gxl"), fields.value(QStringLiteral("zzxl")));
        fields.insert(QStringLiteral("gxlxx"), fields.value(QStringLiteral("zzxxzy")));
    } else {
        fields.insert(QStringLiteral("gxl"), fields.value(QStringLiteral("qrzxl")));
        fields.insert(QStringLiteral("gxlxx"), fields.value(QStringLiteral("qrzxxzy")));
    }
    // An absent or null classid becomes 0.
    if (fields.value(QStringLiteral("classid")).isNull())
        fields.insert(QStringLiteral("classid"), 0);
    return Outcome::success();
}

CadreSaveRules::SaveResult CadreSaveRules::save(Database &db, int cadreId, CadreFields fields, QDate today)
{
    const Outcome rules = apply(fields, today);
    // On refusal nothing is written and the caller's cadreId comes back unchanged.
    if (!rules)
        return {rules, cadreId};

    // Only real columns of the table reach the statement, under the table's own spelling.
    const QStringList tableColumns = db.columnNames(QStringLiteral("tb_cadre"));
    QStringList columns;
    QVariantList values;
    // Keys are matched case-insensitively against the table's columns and written under the
    // table's spelling. Keys with no matching column are dropped, and CadreID is never set from
    // the map.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        for (const QString &column : tableColumns) {
            if (column.compare(it.key(), Qt::CaseInsensitive) == 0
                && column.compare(u"CadreID", Qt::CaseInsensitive) != 0) {
                columns << column;
                values << it.value();
                break;
            }
        }
    }
    if (cadreId == 0) {
        // db.insert is given CadreID as the key column, and its result becomes the new person's
        // id.
        const qint64 id = db.insert(QStringLiteral("tb_cadre"), columns, values, QStringLiteral("CadreID"));
        return {Outcome::success(), int(id)};
    }
    QString sql = QStringLiteral("update tb_cadre set ");
    for (int i = 0; i < columns.size(); ++i)
        sql += (i ? QStringLiteral(",") : QString()) + columns.at(i) + QStringLiteral("=?");
    sql += QStringLiteral(" where CadreID=?");
    // The id is appended after the column values because the where placeholder comes last in the
    // statement.
    values << cadreId;
    db.execute(sql, values);
    return {Outcome::success(), cadreId};
}

} // namespace quorvel
