#pragma once

#include "evaluation/cpevent.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace quorvel {

class Database;

/// One indicator of the event's form (a row of tb_cpbi), in the form's order.
struct ResultIndicator
{
    int ord = 0;
    QString cpi;
    std::array<QString, 4> idesc; // grade names
    int itemNum = 4;              // grades the indicator offers (1 … 4 shown in the vote summary)
    double qz = 0;
};

/// What every result page needs to know about an event: the event row, its form's indicators
/// and the form's grade settings.
struct ResultContext
{
    CpEvent event;
    QList<ResultIndicator> indicators;
    int optNum1 = 4;                      // grades of the indicators
    int optNum2 = 4;                      // grades of the overall item (ord 0)
    std::array<QString, 4> overallGrades; // azh … dzh

    int indicatorCount() const { return int(indicators.size()); }
    /// Rater categories in use (tbrlbs, kept within 0 … 4).
    int categoryCount() const;
    /// Name of rater category 1 … 4.
    QString categoryName(int category) const { return event.tbrlb.at(category - 1); }
};

/// The context of the event, or nothing when the event does not exist.
std::optional<ResultContext> loadResultContext(const Database &db, int eventId);

/// The rater chooser ("填表人："): its items and the tb_CPS row kind (tbr) each selects.
namespace RaterChoice {
/// "全部填表人合计(加权)", "全部填表人合计", then the names of the categories in use (tbrlbs of
/// them; "类型1" … for an empty name).
QStringList items(const CpEvent &event);
/// tbr of item `index` (0-based): 5, 0, then 1 … 4.
int tbrOf(int index);
/// Item index of a tbr.
int indexOf(int tbr);
} // namespace RaterChoice

/// The message of every result page before the event is saved.
QString unsavedEventMessage();

} // namespace quorvel
