/*
 * Turns a ChartGrid into drawable series and derives what the chart needs from them: its title,
 * the value-axis range, the grid-line spacing and which points carry value labels. chartDataOf
 * runs first, and the other functions take its ChartData.
 */
#include "chartdata.h"

#include "core/gbk.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

using namespace Qt::StringLiterals;

ChartData chartDataOf(const ChartGrid &grid, bool overallShown)
{
    ChartData data;
    // The overall column is the grid's last one, so hiding it drops only the final column: 5
    // columns with the overall hidden give 4.
    const int columns = int(grid.columns.size()) - (grid.hasOverallColumn && !overallShown ? 1 : 0);
    for (int column = 0; column < columns; ++column)
        data.labels << cutToGbkBytes(grid.columns.at(column), 16);
    for (const ChartRow &row : grid.rows) {
        if (!row.ticked)
            continue;
        ChartSeries series{row.label, {}};
        for (int column = 0; column < columns; ++column)
            series.values << row.values.value(column).value_or(0);
        data.series << series;
    }
    return data;
}

namespace {

// Codes 1, 2, 11 and 12 have a word; any other code gives an empty word.
QString wordOf(int khmethod)
{
    switch (khmethod) {
    case 1:
        return u"同志民主测评"_s;
    case 2:
        return u"同志民意调查"_s;
    case 11:
        return u"民主测评"_s;
    case 12:
        return u"民意调查"_s;
    default:
        return {};
    }
}

} // namespace

QString singlePersonChartTitle(const QString &name, int khmethod)
{
    if (khmethod == 1)
        return name + u"同志民主测评线性分析图"_s;
    // Unlike wordOf, code 2 here gives "民意调查" without "同志", and codes other than 1, 2, 11 and 12
    // give no word.
    const QString word = khmethod == 11 ? u"民主测评"_s : (khmethod == 2 || khmethod == 12) ? u"民意调查"_s : QString();
    return name + word + u"线性分析图"_s;
}

QString comparisonChartTitle(const QStringList &seriesNames, int khmethod)
{
    if (seriesNames.isEmpty())
        return {};
    const QString word = wordOf(khmethod);
    const QString &first = seriesNames.first();
    if (seriesNames.size() == 1)
        return first + word + u"线性分析图"_s;
    if (seriesNames.size() == 2)
        return first + u"、"_s + seriesNames.at(1) + word + u"线性分析比较图"_s;
    // For three or more series with codes below 11, the title names the first and counts the rest:
    // 4 names give "…等3名…".
    if (khmethod < 11)
        return first + u"等"_s + QString::number(seriesNames.size() - 1) + u"名"_s + word + u"线性分析比较图"_s;
    // From code 11 up, the first name has "领导班子" replaced by "等领导班子". The copy is needed because
    // replace() changes the string in place.
    QString group = first;
    return group.replace(u"领导班子"_s, u"等领导班子"_s) + word + u"线性分析比较图"_s;
}

QString allPersonsChartTitle()
{
    return u"干部测评综合得分图"_s;
}

QString chartTitle(ChartKind kind, const ChartData &data, const QString &personName, int khmethod)
{
    switch (kind) {
    case ChartKind::SinglePerson:
        return singlePersonChartTitle(personName, khmethod);
    case ChartKind::WeightedComparison:
    case ChartKind::PlainComparison: {
        QStringList names;
        for (const ChartSeries &series : data.series)
            names << series.name;
        return comparisonChartTitle(names, khmethod);
    }
    case ChartKind::AllPersons:
        break;
    }
    // AllPersons leaves the switch and ends here.
    return allPersonsChartTitle();
}

ValueAxisRange valueAxisRange(double storedMin, double storedMax, const ChartData &data, bool bars)
{
    if (storedMin < storedMax)
        return {storedMin, storedMax};
    double high = 0;
    double low = 100;
    for (const ChartSeries &series : data.series) {
        for (const double value : series.values) {
            // For values 73.4 and 88.6: high = round(89.6) = 90 and low = round(72.4) = 72, giving
            // 72 to 90.
            high = std::max(high, std::round(value + 1));
            low = std::min(low, std::round(value - 1));
        }
    }
    if (high < low)
        low = high - 1;
    if (bars)
        low = std::min(low, 0.0);
    return {low, high};
}

double valueAxisStep(const ValueAxisRange &range, double storedStep, int maxLines)
{
    const double span = range.high - range.low;
    double step = storedStep > 0 ? storedStep : 2;
    if (span <= 0 || maxLines < 1)
        return step;
    // The smallest of 1, 2, 2.5, 5 × 10^k at least as wide as the stored spacing that fits.
    while (span / step > maxLines) {
        const double power = std::pow(10.0, std::floor(std::log10(step)));
        const double mantissa = step / power;
        step = power * (mantissa < 2 - 1e-9 ? 2 : mantissa < 2.5 - 1e-9 ? 2.5 : mantissa < 5 - 1e-9 ? 5 : 10);
    }
    return step;
}

QList<QList<bool>> labelledPoints(const ChartData &data, double minGap)
{
    const int count = int(data.series.size());
    QList<QList<bool>> labelled;
    for (const ChartSeries &series : data.series)
        labelled << QList<bool>(series.values.size(), false);
    QList<int> order;
    // Order is the last series first, then the rest in order: with 3 series it is 2, 0, 1.
    if (count > 0)
        order << count - 1;
    for (int s = 0; s + 1 < count; ++s)
        order << s;
    for (int point = 0; point < data.labels.size(); ++point) {
        QList<double> taken;
        for (const int s : std::as_const(order)) {
            // A series shorter than the labels has no value at this point and is passed over.
            if (point >= data.series.at(s).values.size())
                continue;
            const double value = data.series.at(s).values.at(point);
            // With minGap 3 and the last series at 80, a value of 78.5 is left unlabelled while 90
            // is labelled and becomes taken.
            const bool meets = std::any_of(taken.cbegin(), taken.cend(),
                                           [&](double other) { return std::abs(value - other) < minGap; });
            if (!meets) {
                taken << value;
                labelled[s][point] = true;
            }
        }
    }
    return labelled;
}

} // namespace quorvel
