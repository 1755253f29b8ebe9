#pragma once

#include <QString>

namespace quorvel {

class Database;

/// Events whose rater-category weights an upgrade corrected (they had been stored rounded to
/// whole numbers): their stored results were computed with the wrong weights until their
/// statistics run again. Kept as `tb_conf` rows of the group weightsCorrectionGroup(), one per
/// event (item = the event's id); the upgrade step writes them, the statistics run removes them.
namespace WeightsCorrection {
/// "权重更正".
QString group();
/// "权重已按测评表更正，请重新统计。"
QString notice();
} // namespace WeightsCorrection

/// The notice the result pages show for the event, or an empty text when its results are
/// current.
QString weightsCorrectionNotice(const Database &db, int eventId);

/// Forgets the event's correction (its statistics have been run with the corrected weights).
void clearWeightsCorrection(const Database &db, int eventId);

} // namespace quorvel
