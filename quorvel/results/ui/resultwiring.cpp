/*
 * Registers the detail window's item handlers that open the result pages and the chart page and
 * write the report. showResultPage creates each page once per window. It refreshes the page when
 * it is shown again and whenever the window reports changed results, and it ends each showing with
 * any weights-correction notice.
 */
#include "core/ui/tmesbarform.h"
#include "resultwiring.h"

#include "chartpage.h"
#include "core/ui/messages.h"
#include "core/ui/savedialogs.h"
#include "evaluation/ui/tcpdetailform.h"
#include "evaluation/weightscorrection.h"
#include "resultpages.h"
#include "results/report/evaluationreport.h"
#include "tzbsetform.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// Shows the page of `caption`, made on first use; refreshes it whenever it is shown and whenever
// the window's results change while it exists.
template<typename MakePage>
void showResultPage(TCpDetailForm &form, const QString &caption, MakePage make)
{
    // Existence is checked before showPage, which creates the page on first use. Only a page that
    // already existed is refreshed here, because new pages refresh in their factory or their
    // constructor.
    const bool existed = form.page(caption) != nullptr;
    QWidget *shown = form.showPage(caption, [&](TCpDetailForm &window) -> QWidget * {
        auto *page = make(window);
        // With the page as the context object, the connection ends when the page is destroyed.
        QObject::connect(&window, &TCpDetailForm::resultsChanged, page, [page] { page->refresh(); });
        return page;
    });
    if (existed)
        static_cast<decltype(make(form))>(shown)->refresh();
    if (const QString notice = weightsCorrectionNotice(form.database(), form.eventId()); !notice.isEmpty())
        form.inform(notice);
}

} // namespace

void registerResultPages()
{
    TCpDetailForm::setItemHandler(u"得票汇总"_s, [](TCpDetailForm &form) {
        showResultPage(form, u"得票汇总"_s, [](TCpDetailForm &w) {
            auto *page = new SummaryPage(w.database(), w.eventId(), SummaryPage::Kind::Votes);
            page->refresh();
            return page;
        });
    });
    TCpDetailForm::setItemHandler(u"得分汇总"_s, [](TCpDetailForm &form) {
        showResultPage(form, u"得分汇总"_s, [](TCpDetailForm &w) {
            auto *page = new SummaryPage(w.database(), w.eventId(), SummaryPage::Kind::Scores);
            page->refresh();
            return page;
        });
    });
    TCpDetailForm::setItemHandler(u"单项对比"_s, [](TCpDetailForm &form) {
        showResultPage(form, u"单项对比"_s, [](TCpDetailForm &w) {
            auto *page = new IndicatorPage(w.database(), w.eventId());
            page->refresh();
            return page;
        });
    });
    TCpDetailForm::setItemHandler(u"单人成绩"_s, [](TCpDetailForm &form) {
        showResultPage(form, u"单人成绩"_s, [](TCpDetailForm &w) {
            auto *page = new PersonPage(w.database(), w.eventId());
            page->refresh();
            return page;
        });
    });
    TCpDetailForm::setItemHandler(u"图形分析"_s, [](TCpDetailForm &form) {
        // ChartPage needs no refresh here because its constructor already calls refresh().
        showResultPage(form, u"图形分析"_s, [](TCpDetailForm &w) { return new ChartPage(w.database(), w.eventId()); });
    });
    // The report opens no page; it asks for a path and writes straight away.
    TCpDetailForm::setItemHandler(u"测评报告"_s, [](TCpDetailForm &form) { writeReportAsked(form); });
}

void openChartSettings(Database &db, QWidget *parent)
{
    TZbSetForm form(db, parent);
    // The form's result is not used here.
    form.exec();
}

void writeReportAsked(TCpDetailForm &form)
{
    // The event's cpmc proposes the file name, and Cancel returns without writing.
    const QString path = askSavePath(&form, u"PDF文件 (*.pdf)"_s, u"pdf"_s, proposedReportName(form.event().cpmc));
    if (path.isEmpty())
        return;
    const ReportResult result =
        writeEvaluationReport(form.database(), form.eventId(), path, TMesBarForm::progressOrNone());
    // The outcome message is shown whether the write succeeded or failed.
    form.inform(result.outcome.message);
}

} // namespace quorvel
