/*
 * Reads and clears each event's weight-correction marker in tb_conf, matched by the group caption
 * and the event id written as text.
 */
#include "weightscorrection.h"

#include "database/database.h"

namespace quorvel {

using namespace Qt::StringLiterals;

QString WeightsCorrection::group()
{
    return u"权重更正"_s;
}

QString WeightsCorrection::notice()
{
    return u"权重已按测评表更正，请重新统计。"_s;
}

QString weightsCorrectionNotice(const Database &db, int eventId)
{
    const QVariant row = db.scalar(u"select ItemV from tb_conf where GID=? and ItemID=?"_s,
                                   {WeightsCorrection::group(), QString::number(eventId)});
    // Only whether a row exists matters; ItemV itself is never used, and an invalid result means
    // no marker.
    return row.isValid() ? WeightsCorrection::notice() : QString();
}

void clearWeightsCorrection(const Database &db, int eventId)
{
    db.execute(db.dialect().sqlDelete() + u" from tb_conf where GID=? and ItemID=?"_s,
               {WeightsCorrection::group(), QString::number(eventId)});
}

} // namespace quorvel
