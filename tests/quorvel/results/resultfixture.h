#pragma once

#include "../evaluation/eventfixture.h"
#include "results/resultcontext.h"

#include <QHash>

namespace quorvel::test {

/// A small saved event for the result tests: a three-grade form with the indicators "德", "能"
/// and "勤" and the rater categories "领导" and "群众" (weights 3 and 2), evaluatees "甲", "乙",
/// "丙", 30 ballots received of 35 issued. Result rows are filled directly with known values.
class ResultEvent
{
public:
    explicit ResultEvent(DbEngine engine,
                         const QStringList &names = {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")});
    Database &db() { return m_base.db(); }
    const ScratchDatabase &scratch() const { return m_base.scratch(); }
    int eventId() const { return m_eventId; }
    int formId() const { return m_formId; }
    ResultContext context();

    /// Sets columns of the tb_CPS row of evaluatee `ord` and kind `tbr`.
    void setCps(int ord, int tbr, const QHash<QString, QVariant> &values);
    /// Adds a tb_CPS1 row for the evaluatee with that ord.
    void addCps1(int ord, int indicatorOrd, const QString &text, const QHash<QString, QVariant> &values);
    int dxidOf(int ord);

private:
    EventDatabase m_base;
    int m_formId = 0;
    int m_eventId = 0;
};

} // namespace quorvel::test
