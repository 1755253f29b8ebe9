#pragma once

#include "core/outcome.h"

#include <QString>

#include <vector>

namespace quorvel {

class Database;

/// One candidate (推荐人选) of an event: a name and the current post.
struct Candidate
{
    QString dxName;
    QString dxXrz;

    bool operator==(const Candidate &) const = default;
};

/// The event's candidates in list order.
std::vector<Candidate> loadCandidates(const Database &db, int eventId);

/// Replaces the event's candidate list as a whole, in one transaction; rows without a name are
/// left out and the others numbered 1.. in their order. Refuses names and posts longer than
/// their columns, naming the row.
Outcome saveCandidates(Database &db, int eventId, const std::vector<Candidate> &list);

/// Appends one candidate at the end of the stored list (the quick input's typed names).
Outcome appendCandidate(Database &db, int eventId, const QString &name);

/// Appends the candidates whose names the event does not list yet (nor an earlier entry of
/// `list`), in one transaction; gives the number added and sets *skipped to the others.
/// Refuses names and posts longer than their columns, naming the entry (1-based).
Outcome addCandidates(Database &db, int eventId, const std::vector<Candidate> &list, int *added, int *skipped);

/// The candidates of a pasted list: one or more per line. A line with a tab gives the name
/// before the first tab and the post after it; a line without one is a list of names
/// separated by commas (half- or full-width) or "、", each with an empty post. Names are
/// trimmed; blank lines and empty names are skipped.
std::vector<Candidate> parsePastedCandidates(const QString &text);

} // namespace quorvel
