#include "tally.h"

#include "changelog/changelog.h"
#include "core/progress.h"
#include "database/database.h"
#include "database/helpers/bulkinsert.h"
#include "database/helpers/rowscan.h"
#include "tjevent.h"

#include <QHash>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// Hashes names by their UTF-16 text, so that a name read in place is looked up without a copy.
struct NameHash
{
    using is_transparent = void;
    std::size_t operator()(std::u16string_view name) const { return std::hash<std::u16string_view>{}(name); }
};

// Votes per post, name and category, counted in memory. Each name read gets a number the first
// time it is seen; its counts are one block of posts × (categories + 1), category 0 first.
class VoteCounts
{
public:
    VoteCounts(const std::vector<TjPost> &posts, int categories)
        : m_posts(posts)
        , m_width(categories + 1)
    {
        for (int p = 0; p < int(posts.size()); ++p)
            m_postIndex.insert(posts[p].id, p);
    }

    // One vote for `name` on post `zwid`, on a ballot of the categories in `categoryBits`
    // (bit k for category k). Votes for posts that are gone and empty names are not counted.
    void add(int zwid, QStringView name, unsigned categoryBits)
    {
        const auto post = m_postIndex.constFind(zwid);
        if (post == m_postIndex.constEnd() || name.isEmpty())
            return;
        int *counts = block(name) + *post * m_width;
        ++counts[0];
        for (int k = 1; k < m_width && categoryBits != 0; ++k) {
            if (categoryBits & (1u << k))
                ++counts[k];
        }
    }

    // Calls write(name, zwid, tbrlb, dps) for every non-zero count: names in the order first
    // seen, then posts in their order, all ballots before each category.
    template<typename Write>
    void forEachCount(Write write) const
    {
        const int postCount = int(m_posts.size());
        for (int n = 0; n < int(m_names.size()); ++n) {
            const int *counts = m_counts.data() + size_t(n) * postCount * m_width;
            for (int p = 0; p < postCount; ++p) {
                for (int k = 0; k < m_width; ++k) {
                    if (const int dps = counts[p * m_width + k])
                        write(m_names[n], m_posts[p].id, k, dps);
                }
            }
        }
    }

private:
    int *block(QStringView name)
    {
        const std::u16string_view key(name.utf16(), size_t(name.size()));
        auto found = m_nameIndex.find(key);
        if (found == m_nameIndex.end()) {
            found = m_nameIndex.emplace(std::u16string(key), int(m_names.size())).first;
            m_names.push_back(name.toString());
            m_counts.resize(m_counts.size() + m_posts.size() * m_width, 0);
        }
        return m_counts.data() + size_t(found->second) * m_posts.size() * m_width;
    }

    const std::vector<TjPost> &m_posts;
    const int m_width;
    QHash<int, int> m_postIndex;
    std::unordered_map<std::u16string, int, NameHash, std::equal_to<>> m_nameIndex;
    std::vector<QString> m_names;
    std::vector<int> m_counts;
};

} // namespace

std::vector<TallyRow> countTally(const Database &db, int eventId)
{
    const std::optional<TjEvent> event = loadTjEvent(db, eventId);
    const int n = event ? event->categoryCount() : 0;
    const std::vector<TjPost> posts = loadPosts(db, eventId);

    // The categories of each ballot: a ballot counts for every category its page rows name,
    // as a membership test on the page rows would count it.
    QHash<int, unsigned> pageCategories;
    scanRows(db, u"select PageOrd, pageTbr from tb_tjPage where cpid=? and pageTbr between 1 and ?"_s, {eventId, n},
             [&pageCategories](const ScannedRow &row) { pageCategories[int(row.integer(0))] |= 1u << row.integer(1); });
    // One pass over the votes.
    VoteCounts counts(posts, n);
    scanRows(db, u"select zwid, gbName, pageOrd from tb_tjInput where cpid=?"_s, {eventId}, [&](const ScannedRow &row) {
        counts.add(int(row.integer(0)), row.text(1), pageCategories.value(int(row.integer(2)), 0));
    });
    std::vector<TallyRow> rows;
    counts.forEachCount([&rows](const QString &name, int zwid, int tbrlb, int dps) {
        rows.push_back({name, zwid, tbrlb, dps});
    });
    return rows;
}

int runTally(Database &db, int eventId, Progress &progress)
{
    progress.start(u"正在生成统计...."_s, 1);
    Transaction tx(db);
    ChangeLog::holdForAppend(db); // no votes logged between the count and the tally's entry
    const std::vector<TallyRow> counted = countTally(db, eventId);

    db.execute(db.dialect().sqlDelete() + u"from tb_tjdptj where cpid=?"_s, {eventId});
    {
        BulkInsert rows(db, u"tb_tjdptj"_s, {u"gbName"_s, u"cpid"_s, u"zwid"_s, u"dps"_s, u"tbrlb"_s});
        for (const TallyRow &row : counted) {
            rows.add(row.name).add(eventId).add(row.zwid).add(row.dps).add(row.tbrlb);
            rows.endRow();
        }
        rows.finish();
    }
    const int written = int(counted.size());
    progress.start(u"正在生成统计...."_s, std::max(written, 1));
    progress.step(written);
    ChangeLog::recommendationChanged(db, QString::fromUtf16(changekind::RecommendationTally), eventId,
                                     u"写入%1行统计"_s.arg(written));
    tx.commit();
    progress.finish();
    return written;
}

} // namespace quorvel
