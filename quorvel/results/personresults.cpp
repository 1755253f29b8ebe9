/*
 * Builds one evaluatee's results table from tb_CPS1 and supplies two lookups the report uses: an
 * event's evaluatees and an evaluatee's overall score per rater kind. The table has an overall
 * block (weighted average, average and four grade columns) and one block per category in use, each
 * a score plus four grade columns. Row cells are read from columns named by category number, so
 * the header loop and the row loop must go through categories in the same order.
 */
#include "resultgrids.h"

#include "core/numbers.h"
#include "database/database.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

const QList<QChar> kGrades{u'A', u'B', u'C', u'D'};

// The "得票" / "得票%" band with its four grade columns; returns the first column.
void addGradeColumns(ResultGrid &result, bool percent, bool shade)
{
    // The grade band sits in band row 1, under the block band that the caller adds in row 0.
    const int first = result.columnCount();
    for (const QChar grade : kGrades)
        result.addColumn(QString(grade), 4, shade);
    result.grid.addBand(percent ? u"得票%"_s : u"得票"_s, 1, first, 4);
}

// A grade's share of the marked ballots of category c, in whole percent.
QStringList gradeCells(const QSqlRecord &r, int category, bool percent)
{
    std::array<int, 4> counts{};
    int marked = 0;
    for (int g = 0; g < 4; ++g) {
        // Reads columns such as I0_A or I2_C; category 0 is the overall block.
        counts[g] = r.value(u"I%1_%2"_s.arg(category).arg(kGrades[g])).toInt();
        marked += counts[g];
    }
    QStringList cells;
    for (int g = 0; g < 4; ++g) {
        // Each share is rounded half up on its own, so counts 1, 1, 1, 0 give 33, 33, 33, 0 and
        // the sum can miss 100; counts 3, 1, 0, 0 give 75, 25, 0, 0; no marked ballots give all
        // zeros.
        const int value = !percent ? counts[g] : marked == 0 ? 0 : int(RoundHalfUp(counts[g] * 100.0 / marked, 0));
        cells << countText(value);
    }
    return cells;
}

} // namespace

ResultGrid buildPersonResults(const Database &db, const ResultContext &context, int dxid, bool percent)
{
    ResultGrid result;
    result.addColumn(u"序号"_s, 4);
    result.addColumn(u"测评项"_s, 16);
    const int total = result.addColumn(u"加权平均分"_s, 8);
    result.addColumn(u"平均分"_s, 6);
    addGradeColumns(result, percent, false);
    result.grid.addBand(u"合计"_s, 0, total, result.columnCount() - total);
    const int categories = context.categoryCount();
    for (int c = 1; c <= categories; ++c) {
        // Odd categories are shaded, so neighbouring blocks alternate.
        const int first = result.addColumn(u"得分"_s, 6, c % 2 == 1);
        addGradeColumns(result, percent, c % 2 == 1);
        result.grid.addBand(context.categoryName(c), 0, first, result.columnCount() - first);
    }

    QSqlQuery q = db.query(u"select * from tb_CPS1 where CPID=? and DXID=? order by ord"_s, {context.event.id, dxid});
    while (q.next()) {
        const QSqlRecord r = q.record();
        QStringList cells{r.value(u"ord"_s).toString(), r.value(u"t1"_s).toString(),
                          scoreText(r.value(u"f01"_s).toDouble()), scoreText(r.value(u"f0"_s).toDouble())};
        cells << gradeCells(r, 0, percent);
        for (int c = 1; c <= categories; ++c) {
            // Category c's score comes from column f followed by c, for example f2.
            cells << scoreText(r.value(u"f"_s + QString::number(c)).toDouble());
            cells << gradeCells(r, c, percent);
        }
        result.grid.rows << cells;
    }
    return result;
}

QList<EvaluateeChoice> evaluateeChoices(const Database &db, int eventId)
{
    QList<EvaluateeChoice> persons;
    // Evaluatees are returned in their ord order as id and name.
    QSqlQuery q = db.query(u"select id, dxname from tb_cpdx where cpid=? order by ord"_s, {eventId});
    while (q.next())
        persons << EvaluateeChoice{q.value(0).toInt(), q.value(1).toString()};
    return persons;
}

QList<OverallScore> overallScores(const Database &db, const ResultContext &context, int ord)
{
    // The weighted kind (5) comes first, then all ballots (0), then each category; a kind whose
    // query gives no value is skipped, so the list can be shorter.
    QList<int> kinds{5, 0};
    for (int c = 1; c <= context.categoryCount(); ++c)
        kinds << c;
    QList<OverallScore> scores;
    for (const int tbr : kinds) {
        const QVariant f0 =
            db.scalar(u"select f0 from tb_CPS where CPID=? and ord=? and tbr=?"_s, {context.event.id, ord, tbr});
        if (!f0.isValid())
            continue;
        const QString kind = tbr == 5   ? u"全部填表人合计(加权)"_s
                             : tbr == 0 ? u"全部填表人合计"_s
                                        : context.categoryName(tbr);
        scores << OverallScore{kind, f0.toDouble()};
    }
    return scores;
}

} // namespace quorvel
