/*
 * Copies each imported event's evaluatee list and result rows from an export file into the
 * receiving database. For each event it either copies the file's own tb_cpdx rows or rebuilds the
 * list from the overall result rows. Either path yields an EvaluateeKeys map from the file's
 * evaluatee keys, and for a rebuilt list from running numbers, to the new tb_cpdx rows.
 * copyResults then uses that map to rewrite DXID in tb_CPS and tb_CPS1. The event map must already
 * hold the copied events, as it supplies both the events to process and their new keys.
 */
#include "evaluateeimport.h"

#include "database/database.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

std::optional<QVariant> valueOf(const RowValues &row, const QString &column)
{
    // No such column gives nullopt, which is told apart from a column that holds a null value.
    const qsizetype i = columnIndex(row, column);
    if (i < 0)
        return std::nullopt;
    return row.values.at(i);
}

// Sets a column of a row, or clears it (a missing value) when `value` is empty.
void setColumn(RowValues &row, const QString &column, const std::optional<qint64> &value)
{
    const qsizetype i = columnIndex(row, column);
    // Without a value the column is removed, so the copied row carries nothing for it rather than
    // a stale key.
    if (!value) {
        if (i >= 0) {
            row.columns.removeAt(i);
            row.values.removeAt(i);
        }
        return;
    }
    if (i >= 0) {
        row.values[i] = *value;
    } else {
        row.columns << column;
        row.values << *value;
    }
}

std::optional<qint64> lookUp(const QHash<qint64, qint64> &map, const std::optional<QVariant> &key)
{
    // A missing column, a null value and a key absent from the map all give no match.
    if (!key || key->isNull())
        return std::nullopt;
    const auto found = map.constFind(key->toLongLong());
    if (found == map.constEnd())
        return std::nullopt;
    return *found;
}

QList<qint64> oldKeysInOrder(const KeyRewrite &map)
{
    QList<qint64> keys;
    for (auto it = map.begin(); it != map.end(); ++it) {
        // Events mapped to an empty text are skipped.
        if (!it.value().isEmpty())
            keys << it.key().toLongLong();
    }
    // Sorted as numbers, not text, so keys "10" and "9" are handled as 9 then 10.
    std::sort(keys.begin(), keys.end());
    return keys;
}

// True when every result row of the event names a row of the event's own evaluatee list in the
// file (an event without result rows fits whatever list it has).
bool listFitsResults(const Database &source, qint64 event)
{
    // Counts result rows with a null DXID or a DXID naming no tb_cpdx row of the same event; for
    // example a row with DXID 7, where row 7 belongs to another event, makes the list unfit.
    return source
               .scalar(u"select count(*) from tb_CPS s where s.CPID=? and (s.DXID is null or not exists "
                       u"(select 1 from tb_cpdx d where d.id=s.DXID and d.cpid=s.CPID))"_s,
                       {event})
               .toInt()
           == 0;
}

// The sheet number of each list position, from the event's sheets in key order: a sheet named
// "第N页" holds the next mNum evaluatees as sheet N.
QList<int> sheetNumbers(const Database &source, qint64 event, int evaluatees)
{
    QList<int> numbers;
    if (source.tableExists(u"tb_cpby"_s)) {
        static const QRegularExpression pageName(u"^第(\\d+)页$"_s);
        QSqlQuery q = source.query(u"select mNum, name from tb_cpby where cpid=? order by cpbyid"_s, {event});
        int sheet = 0;
        // Reading stops once every list position has a number.
        while (q.next() && numbers.size() < evaluatees) {
            ++sheet;
            const QRegularExpressionMatch match = pageName.match(q.value(1).toString().trimmed());
            // A sheet not named "第N页" takes its position in key order; for example "第3页" with mNum
            // 2 followed by "附表" with mNum 1 gives 3, 3, 2.
            const int number = match.hasMatch() ? match.captured(1).toInt() : sheet;
            for (int i = 0; i < q.value(0).toInt() && numbers.size() < evaluatees; ++i)
                numbers << number;
        }
    }
    // Positions beyond the sheets' mNum total repeat the last number, or 1 without a sheet table
    // or sheets; with the example above, 5 evaluatees give 3, 3, 2, 2, 2.
    const int last = numbers.isEmpty() ? 1 : numbers.last();
    while (numbers.size() < evaluatees)
        numbers << last;
    return numbers;
}

// copyList fills only byOldKey; rebuildList fills byOrd for every row and byOldKey for rows that
// had a DXID.
struct EvaluateeKeys
{
    QHash<qint64, qint64> byOldKey; // the file's DXID → the new tb_cpdx row
    QHash<qint64, qint64> byOrd;    // running number of the result rows → the new tb_cpdx row
};

// The cadre key of an evaluatee stays only when it names the same person here.
void checkCadre(const Database &target, RowValues &row)
{
    const std::optional<QVariant> cid = valueOf(row, u"cid"_s);
    // A missing, null or zero cid means no cadre, so there is nothing to check.
    if (!cid || cid->isNull() || cid->toLongLong() == 0)
        return;
    const QString name = valueOf(row, u"dxname"_s).value_or(QVariant()).toString();
    // The key is set to 0 rather than removed.
    if (!cadreHeldUnderName(target, cid->toLongLong(), name))
        setColumn(row, u"cid"_s, 0);
}

EvaluateeKeys copyList(const Database &source, Database &target, const KeyRewrite &events, qint64 event)
{
    KeyedCopy copy(source, target);
    // The copied rows' cpid takes the new event key through this registered map.
    copy.rewrite(u"tb_cpdx"_s, u"cpid"_s, &events);
    // Rows are copied in id order; the returned map takes each old id to its new one, both as
    // text, converted to integers below.
    const KeyRewrite rows = copy.copy(u"select * from tb_cpdx where cpid=? order by id"_s, {event}, u"tb_cpdx"_s,
                                      u"id"_s, [&target](RowValues &row) { checkCadre(target, row); });
    EvaluateeKeys keys;
    for (auto it = rows.begin(); it != rows.end(); ++it)
        keys.byOldKey.insert(it.key().toLongLong(), it.value().toLongLong());
    return keys;
}

EvaluateeKeys rebuildList(const Database &source, Database &target, qint64 event, qint64 newEvent)
{
    struct Row
    {
        qint64 ord;
        QString name;
        QVariant oldKey;
    };
    QList<Row> rows;
    {
        // Only rater category 0 rows give the list; ordering by ord, then id makes the first row
        // of each ord supply the name and old DXID.
        QSqlQuery q =
            source.query(u"select ord, t1, DXID from tb_CPS where CPID=? and tbr=0 order by ord, id"_s, {event});
        while (q.next()) {
            const qint64 ord = q.value(0).toLongLong();
            // Rows arrive sorted by ord, so comparing with the last kept row is enough to skip the
            // rest of an evaluatee's rows.
            if (!rows.isEmpty() && rows.last().ord == ord)
                continue;
            rows.append({ord, q.value(1).toString(), q.value(2)});
        }
    }
    const QList<int> pages = sheetNumbers(source, event, int(rows.size()));
    EvaluateeKeys keys;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // New rows get cid 0 and ord renumbered from 1 in list order; for example result ords 4,
        // 7, 9 become 1, 2, 3, while byOrd keeps 4, 7, 9 as its keys.
        const qint64 id = target.insert(u"tb_cpdx"_s, {u"dxname"_s, u"cpid"_s, u"pageNo"_s, u"cid"_s, u"ord"_s},
                                        {rows.at(i).name, newEvent, pages.at(i), 0, int(i + 1)}, u"id"_s);
        keys.byOrd.insert(rows.at(i).ord, id);
        // A null old DXID gives no byOldKey entry, so that evaluatee's tb_CPS1 rows can then be
        // found only through dxOrd.
        if (!rows.at(i).oldKey.isNull())
            keys.byOldKey.insert(rows.at(i).oldKey.toLongLong(), id);
    }
    return keys;
}

void copyResults(const Database &source, Database &target, const KeyRewrite &events, qint64 event,
                 const EvaluateeKeys &keys, bool byOrd)
{
    KeyedCopy copy(source, target);
    copy.rewrite(u"tb_CPS"_s, u"CPID"_s, &events);
    copy.rewrite(u"tb_CPS1"_s, u"CPID"_s, &events);
    // A rebuilt list is found through the running number, which all six rows of an evaluatee
    // share; the file's own list through the key the rows hold.
    copy.copy(u"select * from tb_CPS where CPID=? order by id"_s, {event}, u"tb_CPS"_s, u"id"_s,
              [&keys, byOrd](RowValues &row) {
                  // A row whose key finds no match loses its DXID altogether.
                  setColumn(row, u"DXID"_s,
                            byOrd ? lookUp(keys.byOrd, valueOf(row, u"ord"_s))
                                  : lookUp(keys.byOldKey, valueOf(row, u"DXID"_s)));
              });
    copy.copy(u"select * from tb_CPS1 where CPID=? order by id"_s, {event}, u"tb_CPS1"_s, u"id"_s,
              [&keys](RowValues &row) {
                  // The old key is tried first even for a rebuilt list, then dxOrd; for a copied
                  // list byOrd is empty, so that fallback finds nothing.
                  std::optional<qint64> dxid = lookUp(keys.byOldKey, valueOf(row, u"DXID"_s));
                  if (!dxid)
                      dxid = lookUp(keys.byOrd, valueOf(row, u"dxOrd"_s));
                  setColumn(row, u"DXID"_s, dxid);
              });
}

} // namespace

EvaluateeImport importEvaluateesAndResults(const Database &source, Database &target, const KeyRewrite &events)
{
    EvaluateeImport result;
    // Both checks hold for the whole file, so they are made once.
    const bool fileHasLists = source.tableExists(u"tb_cpdx"_s);
    const bool fileHasResults = source.tableExists(u"tb_CPS"_s);
    for (const qint64 event : oldKeysInOrder(events)) {
        // Only the rebuild path needs the new event key directly; copyList gets it through the
        // registered rewrite.
        const qint64 newEvent = events.value(QString::number(event)).toLongLong();
        // Without tb_CPS any list in the file is taken; with it, only a list that every result row
        // of the event points into.
        if (fileHasLists && (!fileHasResults || listFitsResults(source, event))) {
            const EvaluateeKeys keys = copyList(source, target, events, event);
            copyResults(source, target, events, event, keys, false);
            // An event whose list has no rows is not counted, though its results are still copied.
            if (!keys.byOldKey.isEmpty())
                ++result.listsCopied;
            continue;
        }
        const EvaluateeKeys keys = rebuildList(source, target, event, newEvent);
        copyResults(source, target, events, event, keys, true);
        if (!keys.byOrd.isEmpty())
            ++result.listsRebuilt;
    }
    return result;
}

} // namespace quorvel
