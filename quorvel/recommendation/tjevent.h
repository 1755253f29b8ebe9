#pragma once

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

/// Saves the basic information and the posts in one transaction. A new event gets its id in
/// event.id. Grid row r (1-based) with a name becomes the post of that name with ord r, keeping
/// its id when it existed; two rows of one name end as one post; posts no longer named go.
void saveTjEvent(Database &db, TjEvent &event, const std::vector<PostRow> &grid);

/// Deletes the event with its candidates, posts, ballots and tally, all or nothing.
void deleteTjEvent(Database &db, int eventId);

} // namespace quorvel
