/*
 * Loads what the result pages need about an event: the event row, its form's grade settings from
 * tb_cpb, and the form's indicators from tb_cpbi in ord order. It also maps the rater chooser's
 * item positions to tb_CPS row kinds and back.
 */
#include "resultcontext.h"

#include "database/database.h"

#include <QSqlRecord>

#include <algorithm>

namespace quorvel {

using namespace Qt::StringLiterals;

int ResultContext::categoryCount() const
{
    // Keeps a stored count outside 0 … 4 from indexing past the four category names.
    return std::clamp(event.tbrlbs, 0, 4);
}

std::optional<ResultContext> loadResultContext(const Database &db, int eventId)
{
    std::optional<CpEvent> event = loadEvent(db, eventId);
    if (!event)
        return std::nullopt;
    ResultContext context;
    context.event = *event;

    QSqlQuery form = db.query(u"select * from tb_cpb where id=?"_s, {event->cpbId});
    // With no form row the defaults stay: four grades each and empty overall grade names.
    if (form.next()) {
        const QSqlRecord r = form.record();
        // A form that never set its grade counts offers four grades.
        const auto grades = [&r](const QString &name) {
            const int value = r.value(name).toInt();
            return value > 0 ? value : 4;
        };
        context.optNum1 = grades(u"optNum1"_s);
        context.optNum2 = grades(u"optNum2"_s);
        const QStringList names{u"azh"_s, u"bzh"_s, u"czh"_s, u"dzh"_s};
        for (int g = 0; g < 4; ++g)
            context.overallGrades[g] = r.value(names.at(g)).toString();
    }

    QSqlQuery items = db.query(u"select * from tb_cpbi where bid=? order by ord"_s, {event->cpbId});
    while (items.next()) {
        const QSqlRecord r = items.record();
        ResultIndicator indicator;
        indicator.ord = r.value(u"ord"_s).toInt();
        indicator.cpi = r.value(u"cpi"_s).toString();
        for (int g = 0; g < 4; ++g)
            indicator.idesc[g] = r.value(u"idesc"_s + QString::number(g + 1)).toString();
        indicator.itemNum = std::clamp(r.value(u"itemnum"_s).toInt(), 0, 4);
        // A null itemnum reads as 0 in the clamp above, so it is set back to four here.
        if (r.value(u"itemnum"_s).isNull())
            indicator.itemNum = 4;
        indicator.qz = r.value(u"qz"_s).toDouble();
        context.indicators << indicator;
    }
    return context;
}

namespace RaterChoice {

QStringList items(const CpEvent &event)
{
    QStringList list{u"全部填表人合计(加权)"_s, u"全部填表人合计"_s};
    for (int c = 0; c < std::clamp(event.tbrlbs, 0, 4); ++c)
        list << (event.tbrlb[c].isEmpty() ? u"类型"_s + QString::number(c + 1) : event.tbrlb[c]);
    return list;
}

int tbrOf(int index)
{
    if (index <= 0)
        return 5;
    // Index 1 gives tbr 0, indices 2 and up give 1 … 4 capped at 4, and 0 or below gives 5.
    return index == 1 ? 0 : std::min(index - 1, 4);
}

int indexOf(int tbr)
{
    if (tbr == 5)
        return 0;
    // Inverse of tbrOf for 5, 0 and 1 … 4; for example, tbr 3 gives index 4.
    return tbr == 0 ? 1 : tbr + 1;
}

} // namespace RaterChoice

QString unsavedEventMessage()
{
    return u"请先选择设置测评基本信息！"_s;
}

} // namespace quorvel
