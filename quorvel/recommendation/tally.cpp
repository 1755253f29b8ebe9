#include "tally.h"

#include "changelog/changelog.h"
#include "core/progress.h"
#include "database/database.h"
#include "tjevent.h"

#include <QHash>
#include <QSet>

#include <unordered_map>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// Rows per insert statement: well below either engine's limit of bound values.
constexpr int kRowsPerInsert = 150;

void insertRows(Database &db, int eventId, const std::vector<TallyRow> &rows, Progress &progress)
{
    for (int start = 0; start < int(rows.size()); start += kRowsPerInsert) {
        const int end = std::min(start + kRowsPerInsert, int(rows.size()));
        QString sql = u"insert into tb_tjdptj (gbName, cpid, zwid, dps, tbrlb) values "_s;
        QVariantList values;
        for (int i = start; i < end; ++i) {
            sql += i == start ? u"(?, ?, ?, ?, ?)"_s : u", (?, ?, ?, ?, ?)"_s;
            values << rows[i].name << eventId << rows[i].zwid << rows[i].dps << rows[i].tbrlb;
        }
        db.execute(sql, values);
        progress.step(end - start);
    }
}

} // namespace

std::vector<TallyRow> countTally(const Database &db, int eventId)
{
    const std::optional<TjEvent> event = loadTjEvent(db, eventId);
    const int n = event ? event->categoryCount() : 0;
    QSet<int> posts;
    for (const TjPost &post : loadPosts(db, eventId))
        posts.insert(post.id);

    // The categories of each ballot: a ballot counts for every category its page rows name,
    // as a membership test on the page rows would count it.
    QHash<int, QList<int>> pageCategories;
    {
        QSqlQuery q = db.query(u"select PageOrd, pageTbr from tb_tjPage where cpid=? and pageTbr between 1 and ?"_s,
                               {eventId, n});
        while (q.next()) {
            QList<int> &categories = pageCategories[q.value(0).toInt()];
            if (!categories.contains(q.value(1).toInt()))
                categories << q.value(1).toInt();
        }
    }
    // One pass over the votes; the counts are keyed by post, name and category (0 = all).
    struct Key
    {
        int zwid;
        QString name;
        int tbrlb;
        bool operator==(const Key &) const = default;
    };
    struct KeyHash
    {
        std::size_t operator()(const Key &k) const { return qHashMulti(0, k.zwid, k.name, k.tbrlb); }
    };
    std::unordered_map<Key, int, KeyHash> counts;
    std::vector<Key> order; // first-seen order, so that the rows are written in a stable order
    const auto count = [&counts, &order](Key key) {
        auto [it, inserted] = counts.try_emplace(key, 0);
        if (inserted)
            order.push_back(std::move(key));
        ++it->second;
    };
    {
        QSqlQuery q = db.query(u"select zwid, gbName, pageOrd from tb_tjInput where cpid=?"_s, {eventId});
        while (q.next()) {
            const int zwid = q.value(0).toInt();
            const QString name = q.value(1).toString();
            if (!posts.contains(zwid) || name.isEmpty())
                continue;
            count({zwid, name, 0});
            const auto categories = pageCategories.constFind(q.value(2).toInt());
            if (categories != pageCategories.constEnd()) {
                for (const int category : *categories)
                    count({zwid, name, category});
            }
        }
    }
    std::vector<TallyRow> rows;
    rows.reserve(order.size());
    for (const Key &key : order)
        rows.push_back({key.name, key.zwid, key.tbrlb, counts[key]});
    return rows;
}

int runTally(Database &db, int eventId, Progress &progress)
{
    progress.start(u"正在生成统计...."_s, 1);
    Transaction tx(db);
    ChangeLog::holdForAppend(db); // no votes logged between the count and the tally's entry
    const std::vector<TallyRow> rows = countTally(db, eventId);
    db.execute(db.dialect().sqlDelete() + u"from tb_tjdptj where cpid=?"_s, {eventId});
    progress.start(u"正在生成统计...."_s, std::max(int(rows.size()), 1));
    insertRows(db, eventId, rows, progress);
    ChangeLog::recommendationChanged(db, QString::fromUtf16(changekind::RecommendationTally), eventId,
                                     u"写入%1行统计"_s.arg(rows.size()));
    tx.commit();
    progress.finish();
    return int(rows.size());
}

} // namespace quorvel
