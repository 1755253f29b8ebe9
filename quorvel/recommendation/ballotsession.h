#pragma once

#include "ballot.h"
#include "core/outcome.h"
#include "tjevent.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace quorvel {

class Database;

/// The work of the ballot input window without its widgets: the event's ballot lines, the
/// ballot shown ("loaded") and the number of ballots. The window shows what a step returns and
/// hands in the names on screen; every step that leaves the loaded ballot saves it first, and a
/// failed save leaves the loaded ballot where it was.
class BallotSession
{
public:
    BallotSession(Database &db, int eventId);

    /// Reads the event, its ballot lines and the number of ballots, and loads ballot 1.
    StoredBallot open();

    int eventId() const { return m_eventId; }
    const TjEvent &event() const { return m_event; }
    const std::vector<BallotLine> &lines() const { return m_lines; }
    int loaded() const { return m_loaded; }
    /// The number of ballots shown after "/" (1..999).
    int total() const { return m_total; }
    /// The entries of "填表人类别：": each named category with its number.
    std::vector<std::pair<QString, int>> categories() const;

    /// Saves the loaded ballot with these names and category.
    Outcome save(const QStringList &names, int category);
    /// Saves the loaded ballot, then loads `page` (kept within 1..999), raising the number of
    /// ballots to it.
    Outcome moveTo(int page, const QStringList &names, int category, StoredBallot *shown);

    /// "删除当前页": the loaded ballot's votes and page row go; it is loaded again, blank.
    StoredBallot deleteLoaded();
    /// "删除多页": saves the loaded ballot, deletes ballots first..last and moves the later ones
    /// down; loads the loaded number, lowered to the new number of ballots.
    Outcome deleteRange(const QStringList &names, int category, int first, int last, StoredBallot *shown);
    /// "复制当前页": the first number preset in the dialog, the next unused one.
    int copyPreset() const;
    /// Saves the names and category as ballots first..last; the number of ballots becomes last.
    Outcome copy(const QStringList &names, int category, int first, int last);
    /// "整理录入": saves the loaded ballot, tidies and writes the report to `reportPath`; *tidied
    /// tells whether the ballots were renumbered (the window then opens afresh). A report that
    /// cannot be written is refused with its reason.
    Outcome tidy(const QStringList &names, int category, const QString &reportPath, bool *tidied);

private:
    StoredBallot load(int page);

    Database &m_db;
    int m_eventId;
    TjEvent m_event;
    std::vector<BallotLine> m_lines;
    int m_loaded = 0;
    int m_total = 1;
};

/// Line editing of the ballot on screen, shared by the window and the quick input.
namespace BallotLinesEdit {
/// Writes the name on the first empty line from `from` on; gives the line written, or -1.
int enterFrom(QStringList &names, int from, const QString &name);
/// "退回一格": clears the focused line, or the one above when it is empty; gives the line to
/// focus.
int backOne(QStringList &names, int focused);
} // namespace BallotLinesEdit

} // namespace quorvel
