#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

namespace quorvel {

/// A condition on the event table `tb_cp`: SQL text with "?" placeholders and the values bound
/// to them, in order. Only the code writes the text; whatever a user typed is among the values.
struct EventCondition
{
    QString text; // without "where"; empty for no condition
    QVariantList values;

    bool isEmpty() const { return text.isEmpty(); }
    /// Both conditions together ("a and b"); an empty side leaves the other as it is.
    EventCondition operator&&(const EventCondition &other) const;
    /// " where " + text, or empty text when there is no condition.
    QString whereClause() const;
};

/// The fields of the search dialog "查找考察考核"; an invalid date or empty text is not filled.
struct EventSearchFields
{
    QDate from;
    QDate to;
    QString kind;   // "类型"
    QString name;   // "考核名称", contained in cpmc
    QString person; // "包含考察对象", contained in the name of one of the event's evaluatees
};

/// The condition of the filled fields: date range, kind, name and evaluatee name, each typed
/// text matched literally (a "%" or "_" in it means itself). Empty when nothing is filled.
EventCondition buildEventCondition(const EventSearchFields &fields);

/// `text` as a LIKE pattern that finds it anywhere, with '!' as the escape character (write
/// the comparison as "like ? escape '!'").
QString containsPattern(const QString &text);

/// The restriction of the evaluation lists (every kind but recommendations) and of the
/// recommendation lists.
EventCondition evaluationEventsOnly();
EventCondition recommendationEventsOnly();

} // namespace quorvel
