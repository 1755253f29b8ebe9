#pragma once

#include <QString>

#include <vector>

namespace quorvel {

class Database;

/// What checking the whole chain of the change log found.
struct ChainCheck
{
    qint64 entries = 0;
    QString head;                    // hash of the last entry ("" for an empty log)
    std::vector<qint64> brokenLinks; // numbers of the entries that do not follow from the one before
    bool intact() const { return brokenLinks.empty(); }
};

/// Recomputes every entry's hash and follows the links from the first entry to the last. An
/// entry is a broken link when its own hash does not match its content (changed by hand), when
/// it does not name the previous entry's hash or its number does not follow the previous one
/// (an entry inserted or deleted before it). Reading stops at nothing: every break is listed.
ChainCheck checkChangeLogChain(const Database &db);

} // namespace quorvel
