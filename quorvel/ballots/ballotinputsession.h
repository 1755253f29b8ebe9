#pragma once

#include "ballotinput.h"
#include "ballotstore.h"

#include <QString>

namespace quorvel {

class Database;

/// The ballots of one sheet as the input window walks through them: which ballot is shown and
/// whether it is stored, the rater category a new ballot gets (the last one used: loaded, saved,
/// or chosen for the ballot being typed), and whether anything was changed. Every change goes
/// through the sheet's BallotStore.
class BallotInputSession
{
public:
    BallotInputSession(Database &db, int cpid, int cpbyid, int lastCategory = 1, bool changed = false);

    BallotStore &store() { return m_store; }
    int ord() const { return m_ord; }
    int lastCategory() const { return m_lastCategory; }
    bool changed() const { return m_changed; }

    /// What the sheet shows of a ballot.
    struct Shown
    {
        QString marks;
        int category = 0;
    };
    /// Goes to ballot `ord` (1 at least): the stored ballot, or an empty one with the last category.
    Shown show(int ord);

    /// What saving the current ballot did: whether it wrote, and the number another computer's
    /// ballots made it move to (0 when it kept its own); the session is then on that number, to be
    /// shown again as stored.
    struct Saved
    {
        bool written = false;
        int movedTo = 0;
    };
    Saved save(const QString &marks, int category, BallotStore::SaveMode mode);

    /// A category chosen for the ballot being typed applies to the ballots that follow as well.
    void chooseCategory(int category) { m_lastCategory = category; }

    /// The maintenance commands; each returns the ballot to show next.
    int insertHere();
    int deleteHere();
    int deleteAll(bool wholeEvent);
    int renumber();
    int copyToRange(int from, int to, const QString &marks, int category);
    /// After ballots were stored from `first` on by an import or a paste: the ballot to show.
    int stored(int first, int count);

private:
    BallotStore m_store;
    int m_ord = 1;
    qint64 m_loadedId = 0;
    int m_lastCategory = 1;
    bool m_changed = false;
};

} // namespace quorvel
