#pragma once

#include "ballots/ballotstore.h"
#include "eventfixture.h"

#include <QStringList>

#include <memory>

namespace quorvel::test {

/// A scratch database with one event: a form of `indicators` indicators (layout kind 4), and
/// evaluatees on sheets of `sheetSize`. Ballots are written through `store()` (the first sheet).
class BallotDatabase
{
public:
    BallotDatabase(DbEngine engine, int evaluatees = 2, int sheetSize = 2, int indicators = 3);
    Database &db() { return m_base.db(); }
    const ScratchDatabase &scratch() const { return m_base.scratch(); }
    int eventId() const { return m_eventId; }
    int formId() const { return m_formId; }
    /// The event's sheets in key order.
    const QList<int> &sheets() const { return m_sheets; }
    BallotStore &store() { return *m_store; }

    /// Stores ballots 1 … n of the first sheet with the given marks, category 1.
    void storeBallots(const QStringList &marks);
    /// (ord, abcd, tbrlb) of the first sheet's ballots in number order, as "ord:abcd:tbrlb".
    QStringList ballots();
    QStringList ballots(int cpbyid);

private:
    EventDatabase m_base;
    int m_formId = 0;
    int m_eventId = 0;
    QList<int> m_sheets;
    std::unique_ptr<BallotStore> m_store;
};

} // namespace quorvel::test
