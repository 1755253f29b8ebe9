/*
 * Builds the person lists of the pickers and the cadre window as SQL over `tb_cadre`, each
 * statement run through readAll, which copies every row of a bound query into a list. A typed
 * search text goes through nameCondition, which searches the `py` column for all-letter text and
 * the `xm` column otherwise, with namePattern widening two-character names. The pasted-list search
 * normalises the text, queries it in slices of names, and then sorts the collected rows twice to
 * get the pasted order with pinyin order inside each line.
 */
#include "personsearch.h"

#include "core/gbk.h"
#include "core/numbers.h"
#include "database/database.h"

#include <QSqlQuery>

#include <algorithm>

namespace quorvel {

namespace {

// Columns shared by byName and the state branch of showAll, so both picker lists carry the same
// fields.
const QString kPickerColumns = QStringLiteral("CadreID,checked,xm,xb,zwjb,xrz,py");

QList<QSqlRecord> readAll(const Database &db, const QString &sql, const QVariantList &params)
{
    QList<QSqlRecord> rows;
    QSqlQuery q = db.query(sql, params);
    while (q.next())
        rows << q.record();
    return rows;
}

// The name condition (contains or starts with) as SQL and its bound pattern.
QString nameCondition(const QString &text, bool contains, QVariantList *params)
{
    // Only the contains form gets a leading wildcard and both forms end with one, so a
    // two-character name text AB binds "A%B%" from byName and "%A%B%" from selectOne and
    // cadreWindowList.
    const QString lead = contains ? QStringLiteral("%") : QString();
    if (PersonSearch::isPinyinText(text)) {
        // Initials are kept in upper case; comparing upper case works alike on both engines.
        *params << lead + text.toUpper() + u'%';
        return QStringLiteral("upper(py) like ?");
    }
    *params << lead + PersonSearch::namePattern(text) + u'%';
    return QStringLiteral("xm like ?");
}

} // namespace

bool PersonSearch::isPinyinText(const QString &text)
{
    // An empty text is not pinyin, and any character outside ASCII a–z and A–Z, digits and blanks
    // included, turns the whole text into a name search.
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')))
            return false;
    }
    return true;
}

QString PersonSearch::namePattern(const QString &text)
{
    const QByteArray bytes = toGbk(text);
    // Only a text whose GBK form is exactly four bytes is split; one character or three characters
    // keep the text unchanged.
    if (bytes.size() != 4)
        return text;
    // Re-encoding the head checks that the cut fell on a character boundary; text.mid(head.size())
    // then takes the rest in QString units, so AB becomes "A%B".
    const QString head = cutToGbkBytes(text, 2);
    if (toGbk(head).size() != 2)
        return text; // the second byte is inside a character; no clean split
    return head + u'%' + text.mid(head.size());
}

QList<QSqlRecord> PersonSearch::showAll(const Database &source, int state, const QString &unitPath)
{
    // With a unit path the state is not used: `dwIndex like path%` takes the unit and every unit
    // below it, a person placed in several of them appears once per placement, and these rows
    // carry only CadreID, checked, xm, xb and xrz.
    if (!unitPath.isEmpty()) {
        return readAll(
            source,
            QStringLiteral("select CadreID,checked,xm,xb,xrz from tb_cadre a inner join tb_cadre_node b on "
                           "a.CadreID=b.ZwCadreID where b.dwID in (select ID from tb_department where dwIndex "
                           "like ?) order by dwID,zwOrder"),
            {unitPath + u'%'});
    }
    return readAll(source,
                   QStringLiteral("select ") + kPickerColumns
                       + QStringLiteral(" from tb_cadre where classid=? order by py"),
                   {state});
}

QList<QSqlRecord> PersonSearch::byName(const Database &source, int state, const QString &text)
{
    // An empty text returns before any query, so an empty name box never lists the whole state.
    if (text.isEmpty())
        return {};
    QVariantList params{state};
    const QString condition = nameCondition(text, false, &params);
    return readAll(source,
                   QStringLiteral("select ") + kPickerColumns + QStringLiteral(" from tb_cadre where classid=? and ")
                       + condition + QStringLiteral(" order by py"),
                   params);
}

QString PersonSearch::normalizeNameList(const QString &text)
{
    QString t = text;
    // Carriage returns become breaks too, so CR LF turns into two breaks and the empty line
    // between them is dropped by the trim-and-skip loop below.
    t.replace(u'，', u'\n')
        .replace(u'、', u'\n')
        .replace(u',', u'\n')
        .replace(QStringLiteral("\r"), QStringLiteral("\n"));
    QStringList lines;
    for (const QString &line : t.split(u'\n')) {
        const QString name = line.trimmed();
        if (!name.isEmpty())
            lines << name;
    }
    return lines.join(u'\n');
}

QString PersonSearch::NameListResult::summary() const
{
    return QStringLiteral("搜索名单共%1人，找到%2人，重名%3人").arg(lineCount).arg(rows.size()).arg(duplicates);
}

PersonSearch::NameListResult PersonSearch::byNameList(const Database &source, const QString &pastedText)
{
    NameListResult result;
    const QString normalized = normalizeNameList(pastedText);
    // Splitting an empty string would give one empty line, hence the explicit empty list:
    // lineCount stays 0 and no query runs.
    const QStringList lines = normalized.isEmpty() ? QStringList() : normalized.split(u'\n');
    result.lineCount = int(lines.size());
    if (lines.isEmpty())
        return result;

    // Bound in slices so a long list stays within every engine's parameter limit.
    constexpr int kSlice = 500;
    // For 1200 names the loop runs slices of 500, 500 and 200, each with as many placeholders as
    // names, and appends each slice's rows after the earlier ones.
    for (qsizetype from = 0; from < lines.size(); from += kSlice) {
        const QStringList slice = lines.mid(from, kSlice);
        QVariantList params;
        for (const QString &name : slice)
            params << name;
        QString marks = QStringLiteral("?");
        for (qsizetype i = 1; i < slice.size(); ++i)
            marks += QStringLiteral(",?");
        result.rows +=
            readAll(source,
                    QStringLiteral("select CadreID,checked,xm,xb,zwjb,xrz,A3827,py from tb_cadre where xm in (") + marks
                        + QStringLiteral(") order by py,CadreID"),
                    params);
    }
    // First sort, stable: pinyin order across all slices, with rows of equal pinyin keeping the
    // per-slice py,CadreID order.
    std::stable_sort(result.rows.begin(), result.rows.end(), [](const QSqlRecord &a, const QSqlRecord &b) {
        return VarText(a.value(QStringLiteral("py"))) < VarText(b.value(QStringLiteral("py")));
    });
    QString previous;
    for (qsizetype i = 0; i < result.rows.size(); ++i) {
        QSqlRecord &row = result.rows[i];
        const QString name = VarText(row.value(QStringLiteral("xm")));
        // A3827 is overwritten in the record with the index of the first pasted line of this name,
        // so a name pasted twice maps to its first line; a row counts as a duplicate when its name
        // equals the row before it, so three persons of one name add two.
        row.setValue(QStringLiteral("A3827"), int(lines.indexOf(name)));
        if (i > 0 && name == previous)
            ++result.duplicates;
        previous = name;
    }
    // Second sort, also stable: rows follow the pasted order, and rows of one line keep the pinyin
    // order of the first sort.
    std::stable_sort(result.rows.begin(), result.rows.end(), [](const QSqlRecord &a, const QSqlRecord &b) {
        return VarInt(a.value(QStringLiteral("A3827"))) < VarInt(b.value(QStringLiteral("A3827")));
    });
    return result;
}

QList<QSqlRecord> PersonSearch::selectOne(const Database &source, const QString &filterText, const QList<int> &scope)
{
    QString sql = QStringLiteral("select cadreid,xm,xb,xrz,fggz from tb_cadre");
    QVariantList params;
    QStringList conditions;
    if (!filterText.isEmpty())
        conditions << QStringLiteral("(") + nameCondition(filterText, true, &params) + QStringLiteral(")");
    // Each scope id gets its own placeholder, bound after any filter pattern, matching the order
    // in which the conditions are joined.
    if (!scope.isEmpty()) {
        QString marks;
        for (int id : scope) {
            marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(",?");
            params << id;
        }
        conditions << QStringLiteral("cadreid in (") + marks + QStringLiteral(")");
    }
    // With neither filter nor scope the statement has no where clause and lists every person in
    // tb_cadre, of any state.
    if (!conditions.isEmpty())
        sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    return readAll(source, sql + QStringLiteral(" order by cadreid"), params);
}

QList<QSqlRecord> PersonSearch::cadreWindowList(const Database &source, int stateIndex, const QString &text)
{
    // stateIndex is bound directly as classid; an empty text lists the whole state by CadreID.
    QVariantList params{stateIndex};
    QString sql = QStringLiteral("select CadreID,xm,xb,csnyStr from tb_cadre where classid=?");
    if (!text.isEmpty())
        sql += QStringLiteral(" and (") + nameCondition(text, true, &params) + QStringLiteral(")");
    return readAll(source, sql + QStringLiteral(" order by CadreID"), params);
}

} // namespace quorvel
