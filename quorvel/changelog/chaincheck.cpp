/*
 * Walks the change log in the order readChangeLog returns it. It collects the number of every
 * entry whose own hash or whose link to the entry before it does not check out.
 */
#include "chaincheck.h"

#include "changelogquery.h"

namespace quorvel {

ChainCheck checkChangeLogChain(const Database &db)
{
    ChainCheck check;
    const std::vector<ChangeLogRecord> records = readChangeLog(db);
    QString previousHash;
    qint64 previousSeq = 0;
    for (const ChangeLogRecord &r : records) {
        const bool ownHashRight = changeLogHash(r) == r.hash;
        const bool linked = r.prevHash == previousHash && r.seq == previousSeq + 1;
        if (!ownHashRight || !linked)
            check.brokenLinks.push_back(r.seq);
        // The stored hash is carried forward, not the recomputed one, so an entry edited by hand
        // is flagged on its own and not every entry after it.
        previousHash = r.hash;
        previousSeq = r.seq;
    }
    check.entries = qint64(records.size());
    check.head = previousHash;
    return check;
}

} // namespace quorvel
