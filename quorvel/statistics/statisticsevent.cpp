/*
 * Loads an event from tb_cp, its form's grade settings from tb_cpb and the form's indicators from
 * tb_cpbi into one StatisticsEvent. The queries run one after another, and the first two are
 * finished before the next begins.
 */
#include "statisticsevent.h"

#include "core/numbers.h"
#include "database/database.h"
#include "database/schema/schemacatalog.h"
#include "forms/sheetfactory.h"

#include <QSqlQuery>

namespace quorvel {

std::optional<StatisticsEvent> loadStatisticsEvent(const Database &db, int eventId)
{
    QSqlQuery e =
        db.query(QStringLiteral("select id,cpbId,tbrlbs,OutP,qz1,qz2,qz3,qz4 from tb_cp where id=?"), {eventId});
    if (!e.next())
        return std::nullopt;
    StatisticsEvent event;
    event.id = eventId;
    event.cpbId = VarInt(e.value(1));
    event.tbrlbs = VarInt(e.value(2));
    event.OutP = VarInt(e.value(3));
    // qz1 … qz4 are columns 4 … 7, the weights of rater categories 1 … 4.
    for (int c = 0; c < 4; ++c)
        event.qz[c] = e.value(4 + c).toDouble();
    e.finish(); // a server connection answers one open query at a time

    CpbRecord form;
    QSqlQuery formRow =
        db.query(QStringLiteral("select optNum1,optNum2,khmethod,btype from tb_cpb where id=?"), {event.cpbId});
    // Without a form row, optNum1 and optNum2 stay 0 and khmethod and btype keep CpbRecord's
    // defaults.
    if (formRow.next()) {
        event.optNum1 = VarInt(formRow.value(0));
        event.optNum2 = VarInt(formRow.value(1));
        form.khmethod = VarInt(formRow.value(2));
        form.btype = VarInt(formRow.value(3));
    }
    formRow.finish();
    QSqlQuery items =
        db.query(QStringLiteral("select cpi,qz,ifz1,ifz2,ifz3,ifz4,itemnum from tb_cpbi where bid=? order by ord,id"),
                 {event.cpbId});
    while (items.next()) {
        // Indicators past kCpsIndicatorGroups are counted but not kept, so the indicator list
        // never grows beyond the result rows' column groups.
        if (int(event.indicators.size()) >= kCpsIndicatorGroups) {
            ++event.indicatorsLeftOut;
            continue;
        }
        StatisticsIndicator indicator;
        indicator.text = VarText(items.value(0));
        indicator.qz = items.value(1).toDouble();
        for (int g = 0; g < 4; ++g)
            indicator.ifz[g] = VarInt(items.value(2 + g));
        // The grades offered depend on the form's khmethod and btype as well as on the item's
        // itemnum.
        indicator.grades = gradesOffered(form, VarInt(items.value(6)));
        event.indicators.push_back(indicator);
    }
    return event;
}

} // namespace quorvel
