/*
 * Writes an event's report as a landscape A4 PDF. It loads the result context and builds any
 * missing single-person rows. It then draws the basic information, the vote and score summaries
 * for each rater kind, the all-persons chart, and a page per evaluatee with a score line, table
 * and chart. The PDF is rendered into an in-memory buffer, which is copied to the path through an
 * atomic save file only after rendering succeeds. Progress takes one step per evaluatee plus two.
 */
#include "evaluationreport.h"
#include "changelog/staleresults.h"

#include "core/atomicsavefile.h"
#include "core/datetext.h"
#include "core/numbers.h"
#include "core/progress.h"
#include "database/database.h"
#include "reportcanvas.h"
#include "reportchart.h"
#include "results/chartdata.h"
#include "results/chartsettings.h"
#include "results/resultgrids.h"
#include "statistics/singlepersonbuild.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QSqlQuery>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

QString ballotsValid(const Database &db, const CpEvent &event)
{
    // A nonzero typed count wins; zero falls back to counting the event's tb_CPInput rows.
    if (event.validP != 0)
        return QString::number(event.validP);
    // No valid count typed in: the ballots stored for the event.
    return QString::number(db.scalar(u"select count(*) from tb_CPInput where CPID=?"_s, {event.id}).toInt());
}

QString raterKindName(const ResultContext &context, int tbr)
{
    if (tbr == 0)
        return u"全部填表人合计"_s;
    if (tbr == 5)
        return u"全部填表人合计(加权)"_s;
    return context.categoryName(tbr);
}

QList<int> raterKinds(const ResultContext &context)
{
    // Summaries go in the order all ballots (0), categories 1 to n, weighted (5). This differs
    // from overallScores, which lists 5 first.
    QList<int> kinds{0};
    for (int c = 1; c <= context.categoryCount(); ++c)
        kinds << c;
    kinds << 5;
    return kinds;
}

void writeBasicInformation(ReportCanvas &canvas, const Database &db, const ResultContext &context)
{
    const CpEvent &event = context.event;
    canvas.text(event.cpmc, 20, true, true);
    canvas.text(u"测评报告"_s, 14, false, true);
    canvas.skip(4);
    canvas.fields({{u"考核名称"_s, event.cpmc},
                   {u"考核时间"_s, dateText(event.khDate)},
                   {u"类型"_s, event.cplb},
                   {u"所在班子"_s, event.dw},
                   {u"考察机构"_s, event.khzz},
                   {u"考核组成员"_s, event.khz},
                   {u"测评表"_s, formName(db, event.cpbId)},
                   {u"发出总票数"_s, QString::number(event.OutP)},
                   {u"收回票数"_s, QString::number(event.RevP)},
                   {u"有效票数"_s, ballotsValid(db, event)},
                   {u"测评对象"_s, QString::number(evaluateeCount(db, event.id))}});
    canvas.skip(4);
    // The warning line is drawn only when the event's results are marked stale.
    if (StaleResults::evaluation(db, event.id))
        canvas.text(StaleResults::warning(), 14, true, true);
}

// "总分：" with the overall score under each rater kind, zeros written out.
QString overallScoreLine(const QList<OverallScore> &scores)
{
    QStringList parts;
    for (const OverallScore &score : scores)
        parts << score.kind + u" "_s + QString::number(RoundHalfUp(score.score, 2));
    return u"总分："_s + parts.join(u"；"_s);
}

} // namespace

ReportResult writeEvaluationReport(Database &db, int eventId, const QString &path, Progress &progress)
{
    ReportResult result;
    const std::optional<ResultContext> loaded = loadResultContext(db, eventId);
    if (!loaded) {
        result.outcome = Outcome::refused(u"请先选择设置测评基本信息！"_s);
        return result;
    }
    const ResultContext &context = *loaded;
    const QList<ChartPerson> persons = chartPersons(db, eventId);
    // Two steps beyond the evaluatees: one after the summaries, one after the all-persons chart.
    progress.start(u"正在生成测评报告，请等待..."_s, int(persons.size()) + 2);

    // Single-person rows first, so the report reads a finished set of rows.
    for (const ChartPerson &person : persons) {
        // Only evaluatees without rows are built. NullProgress keeps each inner build from driving
        // the outer progress, and the first failure ends the report with that build's outcome.
        if (!hasSinglePersonRows(db, eventId, person.dxid)) {
            NullProgress quiet;
            const Outcome built = buildSinglePerson(db, eventId, person.dxid, quiet);
            if (!built) {
                result.outcome = built;
                progress.finish();
                return result;
            }
        }
    }

    // Rendering into memory means nothing reaches `path` unless the whole report is drawn.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Landscape);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(300);
    writer.setTitle(context.event.cpmc + u" 测评报告"_s);
    writer.setCreator(u"Quorvel"_s);
    // Device pixels per millimetre at 300 dpi, about 11.81, which the chart drawing uses.
    const double unit = 300 / 25.4;
    const ChartSettings settings = ChartSettings::load(db);
    {
        ReportCanvas canvas(writer);
        if (!canvas.isActive()) {
            result.outcome = Outcome::refused(u"无法生成测评报告。"_s);
            progress.finish();
            return result;
        }
        writeBasicInformation(canvas, db, context);
        for (const int tbr : raterKinds(context)) {
            // Needs 40 mm left for a heading and the start of its table, so a heading never sits
            // alone at a page bottom.
            canvas.keepRoom(40);
            canvas.text(u"得票汇总（"_s + raterKindName(context, tbr) + u"）"_s, 12, true);
            canvas.table(buildVoteSummary(db, context, tbr));
        }
        for (const int tbr : raterKinds(context)) {
            canvas.keepRoom(40);
            canvas.text(u"得分汇总（"_s + raterKindName(context, tbr) + u"）"_s, 12, true);
            canvas.table(buildScoreSummary(db, context, tbr));
        }
        progress.step();

        canvas.newPage();
        const ChartData overall = chartDataOf(allPersonsChartGrid(db, context), false);
        // Reserving the full area height gives the overall chart a page of its own.
        drawReportChart(canvas.painter(), canvas.reserve(canvas.area().height()), unit, allPersonsChartTitle(), overall,
                        settings, true);
        progress.step();

        for (const ChartPerson &person : persons) {
            canvas.newPage();
            canvas.text(person.name, 16, true, true);
            canvas.text(overallScoreLine(overallScores(db, context, person.ord)), 11, false, true);
            canvas.table(buildPersonResults(db, context, person.dxid, false));
            if (context.indicatorCount() > 0) {
                const ChartData data = chartDataOf(singlePersonChartGrid(db, context, person.ord, true), false);
                // The chart gets the rest of the page but at least 90 mm; if less remains, reserve
                // starts a new page.
                const double height = std::max(canvas.remaining(), 90.0);
                drawReportChart(canvas.painter(), canvas.reserve(height), unit,
                                singlePersonChartTitle(person.name, context.event.khmethod), data, settings, false);
            }
            progress.step();
        }
        result.pages = canvas.pageCount();
        if (!canvas.finish()) {
            result.outcome = Outcome::refused(u"无法生成测评报告。"_s);
            progress.finish();
            return result;
        }
    }
    progress.finish();

    AtomicSaveFile file(path);
    // A failed open, a short write or a failed commit all lead to one refusal carrying the file's
    // error text.
    if (!file.open() || file.device().write(buffer.data()) != buffer.size() || !file.commit()) {
        result.outcome = Outcome::refused(u"测评报告无法保存到 "_s + path + u"："_s + file.errorString());
        return result;
    }
    result.outcome = Outcome::success(u"测评报告已生成，共 %1 页。"_s.arg(result.pages));
    return result;
}

QString proposedReportName(const QString &eventName)
{
    const QString name = eventName.trimmed();
    // The name is trimmed first; one ending in "测评" only gains "报告.pdf".
    return name + (name.endsWith(u"测评"_s) ? u"报告.pdf"_s : u"测评报告.pdf"_s);
}

} // namespace quorvel
