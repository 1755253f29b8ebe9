/*
 * Checks that no stored sheet of an event lists more evaluatees than the ballot of the event's
 * form has places. It reads each sheet's stored count from tb_cpby and compares it with the form's
 * sheet size.
 */
#include "sheetfit.h"

#include "cpevent.h"
#include "database/database.h"

#include <QSqlQuery>

namespace quorvel {

using namespace Qt::StringLiterals;

QString sheetOverflowMessage(const QString &sheetName, int evaluatees, int places)
{
    return u"%1的测评对象多于选票位置（%2个测评对象，选票只有%3个位置），请调整“分页”后重新保存测评对象。"_s
        .arg(sheetName)
        .arg(evaluatees)
        .arg(places);
}

Outcome checkSheetsFitBallot(const Database &db, int eventId)
{
    const int formId = db.scalar(u"select cpbId from tb_cp where id=?"_s, {eventId}).toInt();
    // A form key of 0 means the event has no form, and there is no ballot to check against.
    if (formId == 0)
        return Outcome::success();
    const int places = sheetSizeOfFormId(db, formId);
    QSqlQuery q = db.query(u"select name, mNum from tb_cpby where cpid=? order by cpbyid"_s, {eventId});
    while (q.next()) {
        const int members = q.value(1).toInt();
        // A count equal to the places fits. With 12 evaluatees and 10 places, the first such sheet
        // in key order is refused.
        if (members > places)
            return Outcome::refused(sheetOverflowMessage(q.value(0).toString(), members, places));
    }
    return Outcome::success();
}

} // namespace quorvel
