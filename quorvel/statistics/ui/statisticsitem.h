#pragma once

#include <QString>

namespace quorvel {

class TCpDetailForm;

/// Caption of the event window's navigation item that runs the statistics.
inline const QString kStatisticsItem = QStringLiteral("得票/得分统计");

/// "得票/得分统计" on the event window: asks "是否重新统计得票和得分？", runs the statistics with
/// the wait window, tells the outcome and lets the open result pages know.
void runStatisticsItem(TCpDetailForm &form);

/// Hands runStatisticsItem() to the event window's item.
void registerStatisticsItem();

} // namespace quorvel
