/*
 * Builds parameterised conditions on tb_cp. Each filled search field adds one parenthesised clause
 * and its value. operator&& joins the clauses with "and" and appends the values in the same order,
 * so each "?" stays paired with its value. Typed text goes only into the values, escaped by
 * containsPattern for LIKE.
 */
#include "eventcondition.h"

namespace quorvel {

using namespace Qt::StringLiterals;

EventCondition EventCondition::operator&&(const EventCondition &other) const
{
    if (other.isEmpty())
        return *this;
    if (isEmpty())
        return other;
    return {text + u" and "_s + other.text, values + other.values};
}

QString EventCondition::whereClause() const
{
    return isEmpty() ? QString() : u" where "_s + text;
}

QString containsPattern(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    // Each '!', '%' and '_' gets a '!' in front. Example: "a_b%" becomes "%a!_b!%%".
    for (const QChar c : text) {
        if (c == u'!' || c == u'%' || c == u'_')
            escaped += u'!';
        escaped += c;
    }
    return u'%' + escaped + u'%';
}

EventCondition buildEventCondition(const EventSearchFields &fields)
{
    EventCondition condition;
    if (fields.from.isValid())
        condition = condition && EventCondition{u"(khDate>=?)"_s, {fields.from}};
    if (fields.to.isValid())
        condition = condition && EventCondition{u"(khDate<=?)"_s, {fields.to}};
    if (!fields.kind.isEmpty())
        condition = condition && EventCondition{u"(cplb=?)"_s, {fields.kind}};
    if (!fields.name.isEmpty())
        condition = condition && EventCondition{u"(cpmc like ? escape '!')"_s, {containsPattern(fields.name)}};
    // Matches an event when any of its evaluatees in tb_cpdx has a dxname containing the typed
    // text.
    if (!fields.person.isEmpty()) {
        condition = condition
                    && EventCondition{u"(id in (select cpid from tb_cpdx where dxname like ? escape '!'))"_s,
                                      {containsPattern(fields.person)}};
    }
    return condition;
}

EventCondition evaluationEventsOnly()
{
    // The two restrictions split tb_cp on khmethod 21. A row whose khmethod is null matches
    // neither, because SQL compares null as unknown.
    return {u"khmethod<>21"_s, {}};
}

EventCondition recommendationEventsOnly()
{
    return {u"khmethod=21"_s, {}};
}

} // namespace quorvel
