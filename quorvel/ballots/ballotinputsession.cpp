/*
 * Tracks the current ballot number, the id of the stored ballot loaded at that number (0 for
 * none), the last category and a changed flag, and sends every edit through its BallotStore
 * member. save hands the store the number and loaded id that the last show() set. Each maintenance
 * command marks the session changed.
 */
#include "ballotinputsession.h"

#include <algorithm>

namespace quorvel {

BallotInputSession::BallotInputSession(Database &db, int cpid, int cpbyid, int lastCategory, bool changed)
    : m_store(db, cpid, cpbyid)
    , m_lastCategory(lastCategory)
    , m_changed(changed)
{
}

BallotInputSession::Shown BallotInputSession::show(int ord)
{
    // Any number below 1 becomes 1.
    m_ord = std::max(ord, 1);
    const std::optional<Ballot> ballot = m_store.load(m_ord);
    if (!ballot) {
        // Reset so a later save does not carry the id of the ballot shown before.
        m_loadedId = 0;
        return {QString(), m_lastCategory};
    }
    m_loadedId = ballot->id;
    // The loaded ballot's category becomes the last category, so an empty ballot shown next gets
    // it.
    m_lastCategory = ballot->tbrlb;
    return {ballot->abcd, ballot->tbrlb};
}

BallotInputSession::Saved BallotInputSession::save(const QString &marks, int category, BallotStore::SaveMode mode)
{
    const BallotStore::SaveResult saved = m_store.save(m_ord, m_loadedId, marks, category, mode);
    // When nothing was written, the number, category and changed flag stay as they were.
    if (!saved.written)
        return {};
    m_lastCategory = category;
    m_changed = true;
    // Number 5 saved as 7 gives movedTo 7 and leaves the session on 7; the same number gives 0.
    const int movedTo = saved.ord != m_ord ? saved.ord : 0;
    m_ord = saved.ord;
    return {true, movedTo};
}

int BallotInputSession::insertHere()
{
    m_store.insertAt(m_ord);
    m_changed = true;
    return m_ord;
}

int BallotInputSession::deleteHere()
{
    m_store.deleteAt(m_ord);
    m_changed = true;
    return m_ord;
}

int BallotInputSession::deleteAll(bool wholeEvent)
{
    m_store.deleteAll(wholeEvent);
    m_changed = true;
    // After deleting all ballots or renumbering, ballot 1 is shown.
    return 1;
}

int BallotInputSession::renumber()
{
    m_store.renumber();
    m_changed = true;
    return 1;
}

int BallotInputSession::copyToRange(int from, int to, const QString &marks, int category)
{
    m_store.copyToRange(from, to, marks, category);
    m_changed = true;
    return to;
}

int BallotInputSession::stored(int first, int count)
{
    // Marks the session changed even when no ballot was stored.
    m_changed = true;
    return BallotInput::ballotAfterStoring(first, count, m_ord);
}

} // namespace quorvel
