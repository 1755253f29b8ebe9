#pragma once

#include "core/outcome.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace quorvel {

class Database;

/// A recommendation event: a `tb_cp` row with `khmethod` 21.
struct TjEvent
{
    int id = 0; // 0 until first saved
    QString cpmc;
    QDate khDate;
    int outP = 0;
    int revP = 0;
    std::array<QString, 6> tbrlb;

    /// The defaults of a new event: the first two category names.
    static TjEvent fresh();
    /// Number of rater categories: the highest k whose name is not empty, 0 when all are.
    int categoryCount() const;
    /// Name of category k (1-6); empty outside that range.
    QString categoryName(int k) const;
};

/// One post of an event (`tb_tjzw`).
struct TjPost
{
    int id = 0;
    QString zwmc;
    int zwCount = 1;
    int ord = 0;
};

/// One row of the post grid as the user typed it.
struct PostRow
{
    QString zwmc;
    int zwCount = 1;
};

/// The recommendation event of that id, or nothing when there is none or it is another kind.
std::optional<TjEvent> loadTjEvent(const Database &db, int eventId);
/// The event's posts in position order.
std::vector<TjPost> loadPosts(const Database &db, int eventId);

/// Text columns of the recommendation tables hold at most this many characters.
constexpr int kTjNameLength = 50; // gbName, zwmc, dxName, tbrlb5, tbrlb6
constexpr int kTjXrzLength = 255; // dxXrz
/// Seats of one post, and lines of one ballot (the seats of all posts together).
constexpr int kMaxSeats = 999;
constexpr int kMaxPostLines = 1000;

/// What a change of the posts did, or would do.
struct PostChanges
{
    int kept = 0;     // matched by name, seats unchanged
    int added = 0;    // new names (a renamed post is a new one)
    int reseated = 0; // matched by name, seats changed
    int removed = 0;  // no longer named
    int votesDeleted = 0;
    QStringList removedWithVotes; // "name (N票)" of every removed post holding votes
};

/// What writing `grid` over the event's posts would change, without writing anything: the
/// window asks before votes go. Nothing for a grid the save would refuse.
PostChanges planPosts(const Database &db, int eventId, const std::vector<PostRow> &grid);

/// Saves the basic information and the posts in one transaction. A new event gets its id in
/// event.id. Grid row r (1-based) with a name becomes the post of that name with ord r, keeping
/// its id when it existed; two rows of one name end as one post; posts no longer named go.
///
/// Votes stay with their post: the save is refused when a post would get fewer seats than the
/// names some ballot holds for it, and when a post holding votes would go while
/// `deleteVotes` is false; with it, those votes (and their tally rows) go with the post. Names
/// longer than their columns and more than kMaxPostLines seats in all are refused too.
Outcome saveTjEvent(Database &db, TjEvent &event, const std::vector<PostRow> &grid, bool deleteVotes = false,
                    PostChanges *changes = nullptr);

/// Replaces the posts of a stored event as saveTjEvent() does, the event row untouched. *changes
/// is set once the posts have been compared, also when the save is then refused.
Outcome savePosts(Database &db, int eventId, const std::vector<PostRow> &grid, bool deleteVotes,
                  PostChanges *changes = nullptr);

/// The largest number of names one ballot holds for the post (0 without votes).
int mostNamesOnABallot(const Database &db, int eventId, int zwid);

/// Deletes the event with its candidates, posts, ballots and tally, all or nothing.
void deleteTjEvent(Database &db, int eventId);

} // namespace quorvel
