#pragma once

#include "recommendation/ballot.h"
#include "recommendation/tjevent.h"
#include "testdatabase.h"

#include <QStringList>

namespace quorvel::test {

/// A scratch database with the program's schema, for the recommendation tests.
class TjDatabase
{
public:
    explicit TjDatabase(DbEngine engine);
    Database &db() { return m_scratch.db(); }
    const ScratchDatabase &scratch() const { return m_scratch; }

private:
    ScratchDatabase m_scratch;
};

/// Saves a recommendation event with these rater category names (1..6) and posts (name, seats);
/// returns it with its id.
TjEvent addTjEvent(Database &db, const QStringList &categories, const std::vector<PostRow> &posts,
                   const QString &name = QStringLiteral("推荐"));

/// Saves one ballot of the event: the names in line order ("" for an empty line).
void typeBallot(Database &db, int eventId, int page, const QStringList &names, int category);

/// The stored ballots as "page:line=name" texts, in page and line order.
QStringList storedVotes(Database &db, int eventId);

/// The tally as "post name/tbrlb/person=dps" texts, sorted.
QStringList storedTally(Database &db, int eventId);

} // namespace quorvel::test
