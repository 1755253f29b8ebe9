#pragma once

#include "core/outcome.h"
#include "candidates.h"
#include "tjevent.h"

#include <QStringList>

#include <vector>

namespace quorvel {

class Database;

/// A post list as a file gives it: one post a line, "post name<TAB>seats" (seats 1–999). Blank
/// lines are skipped; the others become grid rows 1.. in their order. A missing or bad seat
/// number, a name too long, or a post named twice refuses the list, naming the line (1-based
/// over all lines of the file).
Outcome parsePostList(const QStringList &lines, std::vector<PostRow> *posts);

/// The candidates of a list file: one a line, the name, optionally a tab and the current post
/// (as "粘贴列表" reads a line with a tab). A blank line gives an entry without a name, which
/// addCandidates() skips, so that entry i is line i.
std::vector<Candidate> parseCandidateList(const QStringList &lines);

/// Ballots typed elsewhere, one a line: fields separated by tabs, "," "，" or "、" fill the
/// ballot's lines in order (posts in their order, each with its seats); an empty field leaves
/// its line blank and empty fields at the end of a line are dropped. A line empty after trimming
/// is no ballot. A line with more fields than the ballot has lines, a name twice on one ballot
/// or a name too long refuses the whole list, naming the line.
struct VoteImport
{
    Outcome outcome;
    int stored = 0; // ballots stored
    int first = 0;  // their numbers first..last
    int last = 0;
    int candidatesAdded = 0;
};

/// Stores the ballots after the event's highest ballot number in use, each with rater category
/// `category` (0 = none, 1–6), in one transaction under the event's input lock. Names that are
/// not yet candidates are appended to the candidate list, as the quick input adds a typed name.
VoteImport importVotes(Database &db, int eventId, const QStringList &lines, int category);

} // namespace quorvel
