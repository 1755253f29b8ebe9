/*
 * Asks before rerunning the vote and score statistics, runs them through runGuarded with the wait
 * window's progress, and reports the result. A refused outcome is shown as it is. A successful one
 * first tells the form its results changed, then shows the completion text with any extra message
 * appended on a new line.
 */
#include "statisticsitem.h"

#include "core/progress.h"
#include "core/ui/messages.h"
#include "core/ui/tmesbarform.h"
#include "database/ui/databaseerrors.h"
#include "evaluation/ui/tcpdetailform.h"
#include "statistics/statisticsrun.h"

namespace quorvel {

void runStatisticsItem(TCpDetailForm &form)
{
    if (!askYesNo(&form, QStringLiteral("是否重新统计得票和得分？")))
        return;
    Progress &progress = TMesBarForm::progressOrNone();
    StatisticsRunResult result;
    // A false return from runGuarded means the run did not finish, so nothing is shown or notified
    // here.
    const bool ran = runGuarded(&form, [&] { result = runStatistics(form.database(), form.eventId(), progress); });
    if (!ran)
        return;
    if (!result.outcome) {
        showInfo(&form, result.outcome.message);
        return;
    }
    form.notifyResultsChanged();
    QString message = QStringLiteral("得票和得分统计完成。");
    if (!result.outcome.message.isEmpty())
        message += u'\n' + result.outcome.message;
    showInfo(&form, message);
}

void registerStatisticsItem()
{
    TCpDetailForm::setItemHandler(kStatisticsItem, runStatisticsItem);
}

} // namespace quorvel
