/*
 * Builds one evaluatee's tb_CPS1 rows, one per indicator, from its tb_CPS result rows.
 * buildSinglePerson first reads the stored tb_CPS1 rows into a map keyed by indicator number. It
 * then overlays the counts and scores of each tb_CPS row, one per rater kind tbr. Finally it
 * writes each entry back, as an update when it came from storage and as an insert otherwise.
 * personColumns, valuesOf and the stored-row reader share one column order, so a change to one
 * must be made in all three.
 */
#include "singlepersonbuild.h"

#include "core/numbers.h"
#include "core/progress.h"
#include "database/database.h"
#include "database/helpers/preparedstatement.h"
#include "statisticsevent.h"

#include <QSqlQuery>

#include <array>
#include <map>
#include <optional>

namespace quorvel {

namespace {

using namespace Qt::StringLiterals;

// One tb_CPS1 row: the grade counts I{c}_A … I{c}_D and the score f{c} of each category c
// (0 = all ballots) and the weighted score f01. An empty optional is a null score.
struct PersonRow
{
    qint64 id = 0; // 0 for a row still to be added
    // counts[c][g] is category c (0 … 4) and grade A … D as g = 0 … 3; f[c] uses the same
    // categories.
    std::array<std::array<int, 4>, 5> counts{};
    std::array<std::optional<double>, 5> f{};
    std::optional<double> f01;
};

// Order: I0_A … I0_D through I4_A … I4_D, then f0 … f4, then f01, 26 names in all.
QStringList personColumns()
{
    QStringList columns;
    for (int c = 0; c <= 4; ++c) {
        for (const char16_t grade : {u'A', u'B', u'C', u'D'})
            columns << u"I%1_%2"_s.arg(c).arg(QChar(grade));
    }
    for (int c = 0; c <= 4; ++c)
        columns << u"f%1"_s.arg(c);
    columns << u"f01"_s;
    return columns;
}

QVariant nullable(const std::optional<double> &value)
{
    // A missing score becomes a null QVariant typed as Double, not an invalid one.
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Double));
}

QVariantList valuesOf(const PersonRow &row)
{
    QVariantList values;
    for (const auto &category : row.counts) {
        for (const int count : category)
            values << count;
    }
    for (const auto &score : row.f)
        values << nullable(score);
    values << nullable(row.f01);
    return values;
}

std::optional<double> optionalOf(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toDouble();
}

} // namespace

bool hasSinglePersonRows(const Database &db, int eventId, int dxid)
{
    // tb_CPS1 keeps the event id in CPID, so this counts the evaluatee's rows of that event only.
    return db.scalar(u"select count(*) from tb_CPS1 where CPID=? and DXID=?"_s, {eventId, dxid}).toInt() > 0;
}

Outcome buildSinglePerson(Database &db, int eventId, int dxid, Progress &progress)
{
    // Reads and writes share this transaction; the refusals below return before commit is reached.
    Transaction transaction(db);
    const std::optional<StatisticsEvent> event = loadStatisticsEvent(db, eventId);
    if (!event)
        return Outcome::refused(u"请先选择设置测评基本信息！"_s);
    const int n = int(event->indicators.size());

    QString scoreColumns;
    for (int i = 1; i <= n; ++i) {
        // For indicator i the source query gets f{i} and then I{i}_1 … I{i}_4, five columns, the
        // stride used when reading them back.
        scoreColumns += u",f%1"_s.arg(i);
        for (int g = 1; g <= 4; ++g)
            scoreColumns += u",I%1_%2"_s.arg(i).arg(g);
    }
    const QStringList columns = personColumns();
    std::map<int, PersonRow> rows; // by ord, the indicator's number
    {
        QSqlQuery stored = db.query(u"select id,ord,"_s + columns.join(u',')
                                        + u" from tb_CPS1 where CPID=? and DXID=? order by ord,id"_s,
                                    {eventId, dxid});
        while (stored.next()) {
            const int ord = VarInt(stored.value(1));
            if (rows.count(ord))
                continue; // the first row of an ord is the one that is kept up to date
            PersonRow row;
            row.id = stored.value(0).toLongLong();
            int column = 2;
            for (auto &category : row.counts) {
                for (int &count : category)
                    count = VarInt(stored.value(column++));
            }
            for (auto &score : row.f)
                score = optionalOf(stored.value(column++));
            row.f01 = optionalOf(stored.value(column));
            rows.emplace(ord, row);
        }
    }

    // Read after the stored rows: a server connection answers one open query at a time.
    QSqlQuery source = db.query(
        u"select tbr,ord"_s + scoreColumns + u" from tb_CPS where CPID=? and DXID=? order by tbr"_s, {eventId, dxid});
    progress.start(u"正在进行单项成绩汇总，请等待..."_s, 6);
    // The ord of the last source row read becomes dxOrd of any inserted row.
    int evaluateeOrd = 0;
    bool found = false;
    while (source.next()) {
        found = true;
        const int tbr = VarInt(source.value(0));
        evaluateeOrd = VarInt(source.value(1));
        progress.step();
        // Same filter as the run: tbr 0 … tbrlbs for the categories in use, plus the weighted row
        // 5.
        if (tbr < 0 || tbr > 5 || (tbr > event->tbrlbs && tbr != 5))
            continue;
        for (int i = 1; i <= n; ++i) {
            // operator[] creates an empty PersonRow with id 0 for an indicator that has no stored
            // row, so it is inserted later.
            PersonRow &row = rows[i];
            // Example: indicator 3 starts at column 2 + 2·5 = 12 (f3), and its counts sit in
            // columns 13 … 16.
            const int first = 2 + (i - 1) * 5;
            const double score = source.value(first).toDouble();
            // The weighted row sets only f01, and a score of 0 keeps whatever f01 the row already
            // had.
            if (tbr == 5) {
                if (score != 0)
                    row.f01 = score;
                continue;
            }
            for (int g = 0; g < 4; ++g)
                row.counts[tbr][g] = VarInt(source.value(first + 1 + g));
            // A zero category score is stored as null, while the counts are copied as they are.
            row.f[tbr] = score != 0 ? std::optional<double>(score) : std::nullopt;
        }
    }
    // Finished so that the updates and inserts below do not run while this query is still open.
    source.finish();
    progress.finish();
    // An evaluatee without tb_CPS rows is refused after the scan, and nothing is written.
    if (!found)
        return Outcome::refused(u"没有找到该测评对象的统计结果。"_s);

    // Joining with "=?," and appending "=?" gives "I0_A=?,…,f01=?"; valuesOf follows the same
    // order, and the id goes last.
    PreparedStatement update(db, u"update tb_CPS1 set "_s + columns.join(u"=?,"_s) + u"=? where id=?"_s);
    QStringList insertColumns{u"CPID"_s, u"DXID"_s, u"dxOrd"_s, u"ord"_s, u"t1"_s};
    insertColumns << columns;
    QStringList marks;
    for (qsizetype i = 0; i < insertColumns.size(); ++i)
        marks << u"?"_s;
    PreparedStatement insert(db, u"insert into tb_CPS1 ("_s + insertColumns.join(u',') + u") values ("_s
                                     + marks.join(u',') + u')');
    for (auto &[ord, row] : rows) {
        if (ord < 1 || ord > n)
            continue; // rows of indicators the form no longer has are left as they are
        if (row.id != 0) {
            update.run(valuesOf(row) << row.id);
        } else {
            // ord is 1 … n here, so ord - 1 indexes the loaded indicators for t1.
            insert.run(QVariantList{eventId, dxid, evaluateeOrd, ord, event->indicators[size_t(ord) - 1].text}
                       + valuesOf(row));
        }
    }
    transaction.commit();
    return Outcome::success();
}

} // namespace quorvel
