/*
 * Names the event window's navigation items by group and decides whether an item may be opened.
 * The basic-info item is always allowed. Any other item needs a saved event (id not 0), and vote
 * input also needs at least one evaluatee.
 */
#include "eventitems.h"

#include "cpevent.h"

namespace quorvel::EventItems {

using namespace Qt::StringLiterals;

QString basicInfo()
{
    return u"测评基本信息"_s;
}

QString input()
{
    return u"得票录入"_s;
}

QList<QPair<QString, QStringList>> groups()
{
    return {
        {u"测评信息"_s, {basicInfo()}},
        {u"录入和统计"_s, {input(), u"得票/得分统计"_s}},
        {u"测评结果"_s, {u"得票汇总"_s, u"得分汇总"_s, u"单项对比"_s, u"单人成绩"_s, u"图形分析"_s, u"测评报告"_s}},
        {u"操作记录"_s, {u"操作记录"_s, u"核对结果"_s}}};
}

Outcome mayOpen(const Database &db, int eventId, const QString &caption)
{
    if (caption == basicInfo())
        return Outcome::success();
    if (eventId == 0)
        return Outcome::refused(u"请先选择设置测评基本信息！"_s);
    if (caption == input() && evaluateeCount(db, eventId) == 0)
        return Outcome::refused(u"请先选择测评对象！"_s);
    return Outcome::success();
}

} // namespace quorvel::EventItems
