#pragma once

#include "core/outcome.h"
#include "tjevent.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quorvel {

class Database;

/// A ballot holds at most this many lines; seats beyond it are not shown.
constexpr int kMaxBallotLines = 1000;
/// Ballot numbers run 1..kMaxBallots.
constexpr int kMaxBallots = 999;

/// One line of a ballot: a seat of a post.
struct BallotLine
{
    int zwid = 0;
    QString zwmc;
};

/// The lines of a ballot: each post in order gives one line per seat.
std::vector<BallotLine> ballotLines(const std::vector<TjPost> &posts);

/// A ballot as stored: one name per line ("" for an empty line) and its rater category, when
/// the ballot has a page row (0 = none selected).
struct StoredBallot
{
    QStringList names;
    std::optional<int> category;
};
/// Loads ballot `page` onto `lines`: each post's names go onto that post's lines. Names saved
/// with the present layout stand on the lines they were typed on; after the posts changed, they
/// fill the post's seats in the order of their stored line numbers, so that they stay with their
/// post when seats of an earlier post are added or removed.
StoredBallot loadBallot(const Database &db, int eventId, int page, const std::vector<BallotLine> &lines);

/// Saves ballot `page`: the ballot's rows are replaced by one row per line with a name, keyed by
/// the line's post, and the page row keeps `category`. Runs in one transaction that holds the
/// event's input lock, so two computers saving the same ballot number leave the lines of the
/// later save, one row per line. Refuses a name longer than its column, naming the line.
Outcome saveBallot(Database &db, int eventId, int page, const std::vector<BallotLine> &lines, const QStringList &names,
                   int category);

/// Saves the same lines and category as ballots first..last (copies of one ballot).
Outcome copyBallot(Database &db, int eventId, const std::vector<BallotLine> &lines, const QStringList &names,
                   int category, int first, int last);

/// Highest ballot number with a vote, 1 when there is none.
int ballotCount(const Database &db, int eventId);
/// Highest ballot number in use (with votes or a page row), 0 when there is none.
int highestBallotInUse(const Database &db, int eventId);
/// Ballots holding at least one named vote for a post of the event (what a tally counts).
int ballotsWithVotes(const Database &db, int eventId);

/// One person of a vote list.
struct VotedPerson
{
    QString name;
    int votes = 0;
};
/// Votes per person over all posts and ballots, most first (equal counts by name); persons with
/// fewer than `minVotes` votes are left out.
std::vector<VotedPerson> votedList(const Database &db, int eventId, int minVotes = 0);
/// Votes per person for one post, most first (equal counts by name).
std::vector<VotedPerson> postVotes(const Database &db, int eventId, int zwid);

/// ">": writes the name on the first empty line; refused when it already stands on the ballot.
/// Does nothing (and succeeds) when no line is empty.
Outcome addToBallot(QStringList &names, const QString &name);

/// ">>": fills each post's seat lines with the persons most voted for that post, skipping one
/// that already stands above the next free seat and, when `minVotes` > 0, those with fewer
/// votes for the post than that.
void fillByVotes(const Database &db, int eventId, const std::vector<BallotLine> &lines, QStringList &names,
                 int minVotes = 0);

/// "删除当前页": removes the ballot's votes and page row; numbers do not move.
void deleteBallot(Database &db, int eventId, int page);

/// "删除多页": removes ballots first..last and moves the later ones down to close the gap. Nothing
/// happens when first > last. Returns the new number of ballots (ballotCount()).
int deleteBallots(Database &db, int eventId, int first, int last);

} // namespace quorvel
