/*
 * Keeps the state of the ballot input window (event, ballot lines, loaded ballot number and total)
 * and passes each step to the ballot functions. Steps that leave the loaded ballot call save first
 * and stop before loading when it fails, so the window's names are never dropped. load() is the
 * only place that sets the loaded number, and it raises the total to it. BallotLinesEdit holds the
 * line-editing helpers on a plain name list.
 */
#include "ballotsession.h"

#include "tidy.h"

#include <algorithm>

namespace quorvel {

using namespace Qt::StringLiterals;

BallotSession::BallotSession(Database &db, int eventId)
    : m_db(db)
    , m_eventId(eventId)
{
}

StoredBallot BallotSession::open()
{
    // An event that cannot be read falls back to a default TjEvent.
    m_event = loadTjEvent(m_db, m_eventId).value_or(TjEvent{});
    m_lines = ballotLines(loadPosts(m_db, m_eventId));
    // Clamped so the total stays within 1..999 even when stored numbers run higher.
    m_total = std::clamp(ballotCount(m_db, m_eventId), 1, kMaxBallots);
    return load(1);
}

std::vector<std::pair<QString, int>> BallotSession::categories() const
{
    // Each entry carries its category's number, which is what a ballot stores even when a
    // category below it has no name.
    std::vector<std::pair<QString, int>> list;
    // Unnamed categories are skipped but keep their numbers: names for 1 and 3 only give (name1,
    // 1) and (name3, 3).
    for (int k = 1; k <= 6; ++k) {
        if (!m_event.categoryName(k).isEmpty())
            list.emplace_back(m_event.categoryName(k), k);
    }
    return list;
}

StoredBallot BallotSession::load(int page)
{
    StoredBallot ballot = loadBallot(m_db, m_eventId, page, m_lines);
    m_loaded = page;
    // The total only grows here; deletions and copies set it explicitly.
    m_total = std::max(m_total, page);
    return ballot;
}

Outcome BallotSession::save(const QStringList &names, int category)
{
    // Before open() nothing is loaded, so saving does nothing and succeeds.
    if (m_loaded <= 0)
        return Outcome::success();
    return saveBallot(m_db, m_eventId, m_loaded, m_lines, names, category);
}

Outcome BallotSession::moveTo(int page, const QStringList &names, int category, StoredBallot *shown)
{
    if (const Outcome saved = save(names, category); !saved)
        return saved;
    *shown = load(std::clamp(page, 1, kMaxBallots));
    return Outcome::success();
}

StoredBallot BallotSession::deleteLoaded()
{
    // Reloading the same number shows the now blank ballot; numbers and the total stay.
    deleteBallot(m_db, m_eventId, m_loaded);
    return load(m_loaded);
}

Outcome BallotSession::deleteRange(const QStringList &names, int category, int first, int last, StoredBallot *shown)
{
    // The ballot on screen is stored first, so that it moves with the others or goes with the
    // range instead of being lost or written over a moved ballot later.
    if (const Outcome saved = save(names, category); !saved)
        return saved;
    // Loaded 9 with 6 ballots left after the deletion loads 6.
    m_total = std::clamp(deleteBallots(m_db, m_eventId, first, last), 1, kMaxBallots);
    *shown = load(std::min(m_loaded, m_total));
    return Outcome::success();
}

int BallotSession::copyPreset() const
{
    // The number after the highest in use, page rows included; kept at 999 at most.
    return std::min(highestBallotInUse(m_db, m_eventId) + 1, kMaxBallots);
}

Outcome BallotSession::copy(const QStringList &names, int category, int first, int last)
{
    if (first > last)
        return Outcome::success();
    if (const Outcome copied = copyBallot(m_db, m_eventId, m_lines, names, category, first, last); !copied)
        return copied;
    // The total becomes `last`, also when it lies below the previous total; the loaded ballot is
    // not saved by this step.
    m_total = std::clamp(last, 1, kMaxBallots);
    return Outcome::success();
}

Outcome BallotSession::tidy(const QStringList &names, int category, const QString &reportPath, bool *tidied)
{
    *tidied = false;
    if (const Outcome saved = save(names, category); !saved)
        return saved;
    // *tidied is set once the ballots were tidied, even when the report cannot be written
    // afterwards; the event is reread after tidying.
    const std::vector<int> pages = tidyBallots(m_db, m_eventId);
    *tidied = true;
    m_event = loadTjEvent(m_db, m_eventId).value_or(TjEvent{});
    QString error;
    if (!writeTidyLog(reportPath, tidyLogText(m_event, pages), &error))
        return Outcome::refused(u"无法写入%1：%2"_s.arg(reportPath, error));
    return Outcome::success();
}

namespace BallotLinesEdit {

int enterFrom(QStringList &names, int from, const QString &name)
{
    // A negative start is treated as 0; a line of only spaces counts as empty.
    for (int i = std::max(from, 0); i < names.size(); ++i) {
        if (names[i].trimmed().isEmpty()) {
            names[i] = name;
            return i;
        }
    }
    return -1;
}

int backOne(QStringList &names, int focused)
{
    int row = std::max(focused, 0);
    if (row >= names.size())
        return focused;
    if (names[row].isEmpty() && row > 0)
        --row;
    names[row].clear();
    return row;
}

} // namespace BallotLinesEdit

} // namespace quorvel
