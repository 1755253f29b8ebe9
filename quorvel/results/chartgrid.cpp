/*
 * Builds chart grids from an event's tb_CPS scores. Indicator grids have one column per indicator
 * plus "综合评价" last, and hold rows for rater categories of one person or for compared persons. The
 * all-persons grid has one column per person and rows of overall scores by category. Comparison
 * grids keep a member-average row last; adding or removing a person strips that row and
 * updateMemberAverage appends it again, recomputed. Grids can also be described for export, and
 * both chart tables can be cleared.
 */
#include "chartgrid.h"

#include "core/numbers.h"
#include "database/database.h"
#include "resultgrid.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace quorvel {

using namespace Qt::StringLiterals;

QStringList chartKindNames()
{
    return {u"单人分析图"_s, u"多人得分对比图(按填表人类别加权)"_s, u"多人得分对比图(不加权)"_s,
            u"所有人员总分对比图"_s};
}

QString tooManyComparedMessage()
{
    return u"最多同时显示8个分析数据"_s;
}

QString memberAverageLabel()
{
    return u"成员平均分"_s;
}

namespace {

QStringList indicatorColumns(const ResultContext &context)
{
    QStringList columns;
    for (const ResultIndicator &indicator : context.indicators)
        columns << indicator.cpi;
    columns << u"综合评价"_s;
    return columns;
}

// Scores f1 … fn and f0 of the first tb_CPS row the statement finds.
std::optional<ChartRow> readScores(const Database &db, const ResultContext &context, const QString &where,
                                   const QVariantList &params, const QString &label)
{
    // Column 0 is the name and column 1 the overall score f0, so indicator i is read at 1 + i.
    // Appending f0 after the indicators puts the overall last, matching indicatorColumns.
    QStringList fields{u"t1"_s, u"f0"_s};
    for (int i = 1; i <= context.indicatorCount(); ++i)
        fields << u"f"_s + QString::number(i);
    QSqlQuery q = db.query(u"select "_s + fields.join(u',') + u" from tb_CPS where "_s + where, params);
    if (!q.next())
        return std::nullopt;
    ChartRow row;
    // Only a null label falls back to the stored name t1; addComparedPerson passes QString() for
    // that.
    row.label = label.isNull() ? q.value(0).toString() : label;
    bool anyScore = false;
    for (int i = 1; i <= context.indicatorCount(); ++i) {
        const double value = q.value(1 + i).toDouble();
        anyScore = anyScore || value != 0;
        row.values << value;
    }
    row.values << q.value(1).toDouble();
    // A row is ticked only when some indicator score is non-zero; f0 alone does not tick it.
    row.ticked = anyScore;
    return row;
}

ChartGrid indicatorGrid(const ResultContext &context)
{
    ChartGrid grid;
    grid.labelCaption = u"填表人类别"_s;
    grid.columns = indicatorColumns(context);
    grid.hasOverallColumn = true;
    return grid;
}

} // namespace

ChartGrid singlePersonChartGrid(const Database &db, const ResultContext &context, int ord, bool weightedTotal)
{
    ChartGrid grid = indicatorGrid(context);
    const int id = context.event.id;
    for (int c = 1; c <= context.categoryCount(); ++c) {
        // A category without a stored row adds nothing, so rows can be fewer than categories.
        if (auto row = readScores(db, context, u"CPID=? and ord=? and tbr=?"_s, {id, ord, c}, context.categoryName(c)))
            grid.rows << *row;
    }
    // tbr 5 holds the weighted average and tbr 0 the plain one.
    const int tbr = weightedTotal ? 5 : 0;
    const QString label = weightedTotal ? u"加权平均分"_s : u"得票平均分"_s;
    if (auto row = readScores(db, context, u"CPID=? and ord=? and tbr=?"_s, {id, ord, tbr}, label))
        grid.rows << *row;
    return grid;
}

ChartGrid comparisonChartGrid(const ResultContext &context)
{
    return indicatorGrid(context);
}

Outcome addComparedPerson(ChartGrid &grid, const Database &db, const ResultContext &context, int tbr, int ord)
{
    // The average is recognised only as a last row with that label, and it is excluded from the
    // person count. At the limit the grid is returned unchanged.
    const bool hasAverage = !grid.rows.isEmpty() && grid.rows.last().label == memberAverageLabel();
    const int persons = int(grid.rows.size()) - (hasAverage ? 1 : 0);
    if (persons >= kMaxComparedPersons)
        return Outcome::refused(tooManyComparedMessage());
    if (hasAverage)
        grid.rows.removeLast();
    // If no score row exists, no person is added, but the average is still recomputed.
    if (auto row = readScores(db, context, u"CPID=? and tbr=? and ord=?"_s, {context.event.id, tbr, ord}, QString()))
        grid.rows << *row;
    updateMemberAverage(grid);
    return Outcome::success();
}

void removeComparedPerson(ChartGrid &grid, const QString &name)
{
    // The average is stripped first so it is not matched by the loop and not counted in the new
    // average. Only the first row with the name is removed.
    if (!grid.rows.isEmpty() && grid.rows.last().label == memberAverageLabel())
        grid.rows.removeLast();
    for (qsizetype i = 0; i < grid.rows.size(); ++i) {
        if (grid.rows.at(i).label == name) {
            grid.rows.removeAt(i);
            break;
        }
    }
    // Removing the last person leaves an empty grid with no average row.
    if (!grid.rows.isEmpty())
        updateMemberAverage(grid);
}

void updateMemberAverage(ChartGrid &grid)
{
    if (!grid.rows.isEmpty() && grid.rows.last().label == memberAverageLabel())
        grid.rows.removeLast();
    ChartRow average;
    average.label = memberAverageLabel();
    const int others = int(grid.rows.size());
    for (int column = 0; column < grid.columns.size(); ++column) {
        double sum = 0;
        for (const ChartRow &row : std::as_const(grid.rows))
            sum += row.values.value(column).value_or(0);
        // Empty cells count as 0 but still count in the divisor: 80, 90 and an empty cell give 170
        // / 3 = 56.67. A zero sum gives 0.
        average.values << (sum == 0 || others == 0 ? 0 : RoundHalfUp(sum / others, 2));
    }
    grid.rows << average;
}

ChartGrid allPersonsChartGrid(const Database &db, const ResultContext &context)
{
    ChartGrid grid;
    grid.labelCaption = u"对比类型"_s;
    // One column per person with a tbr 0 row, in ord order.
    for (const ChartPerson &person : chartPersons(db, context.event.id))
        grid.columns << person.name;

    const auto addRow = [&](int tbr, const QString &label) {
        ChartRow row;
        row.label = label;
        QSqlQuery q = db.query(u"select f0 from tb_CPS where CPID=? and tbr=? order by ord"_s, {context.event.id, tbr});
        // Values are placed by position in ord order, not matched by DXID. Rows beyond the column
        // count are ignored, and missing ones stay empty.
        while (q.next() && row.values.size() < grid.columns.size())
            row.values << q.value(0).toDouble();
        while (row.values.size() < grid.columns.size())
            row.values << std::nullopt;
        grid.rows << row;
    };
    for (int c = 1; c <= context.categoryCount(); ++c)
        addRow(c, context.categoryName(c));
    addRow(5, u"加权平均分"_s);
    addRow(0, u"平均分得票"_s);
    return grid;
}

QList<ChartPerson> chartPersons(const Database &db, int eventId)
{
    QList<ChartPerson> persons;
    QSqlQuery q = db.query(u"select ord, DXID, t1 from tb_CPS where CPID=? and tbr=0 order by ord"_s, {eventId});
    while (q.next())
        persons << ChartPerson{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString()};
    return persons;
}

GridDescription chartGridExport(const ChartGrid &grid, bool overallShown)
{
    GridDescription description;
    description.addColumn(grid.labelCaption);
    const int columns = int(grid.columns.size()) - (grid.hasOverallColumn && !overallShown ? 1 : 0);
    for (int c = 0; c < columns; ++c)
        description.addColumn(grid.columns.at(c));
    for (const ChartRow &row : grid.rows) {
        QStringList cells{row.label};
        for (int c = 0; c < columns; ++c)
            cells << (row.values.value(c) ? scoreText(*row.values.value(c)) : QString());
        description.rows << cells;
    }
    return description;
}

void clearChartTables(const Database &db)
{
    // Both statements have no condition, so the rows of every event are deleted.
    db.execute(u"delete from tb_CPChart1"_s);
    db.execute(u"delete from tb_CpChart2"_s);
}

} // namespace quorvel
