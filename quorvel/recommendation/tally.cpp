#include "tally.h"

#include "core/progress.h"
#include "database/database.h"
#include "tjevent.h"

#include <QSet>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

struct TallyRow
{
    QString name;
    int zwid = 0;
    int tbrlb = 0;
    int dps = 0;
};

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

int runTally(Database &db, int eventId, Progress &progress)
{
    const std::optional<TjEvent> event = loadTjEvent(db, eventId);
    const int n = event ? event->categoryCount() : 0;
    QSet<int> posts;
    for (const TjPost &post : loadPosts(db, eventId))
        posts.insert(post.id);

    std::vector<TallyRow> rows;
    const auto collect = [&rows, &posts](QSqlQuery q, bool byCategory) {
        while (q.next()) {
            const int zwid = q.value(0).toInt();
            const QString name = q.value(1).toString();
            if (!posts.contains(zwid) || name.isEmpty())
                continue;
            rows.push_back({name, zwid, byCategory ? q.value(3).toInt() : 0, q.value(2).toInt()});
        }
    };
    progress.start(u"正在生成统计...."_s, 1);
    Transaction tx(db);
    db.execute(db.dialect().sqlDelete() + u"from tb_tjdptj where cpid=?"_s, {eventId});
    collect(db.query(u"select zwid, gbName, count(id) from tb_tjInput where cpid=? group by zwid, gbName"_s, {eventId}),
            false);
    if (n > 0) {
        // A ballot counts for every category its page rows name, as a membership test on the
        // page rows would count it.
        collect(
            db.query(
                u"select i.zwid, i.gbName, count(i.id), p.pageTbr from tb_tjInput i"
                u" join (select distinct PageOrd, pageTbr from tb_tjPage where cpid=? and pageTbr between 1 and ?) p"
                u" on i.pageOrd=p.PageOrd where i.cpid=? group by i.zwid, i.gbName, p.pageTbr"_s,
                {eventId, n, eventId}),
            true);
    }
    progress.start(u"正在生成统计...."_s, std::max(int(rows.size()), 1));
    insertRows(db, eventId, rows, progress);
    tx.commit();
    progress.finish();
    return int(rows.size());
}

} // namespace quorvel
