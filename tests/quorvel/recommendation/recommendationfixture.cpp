/*
 * Builds and reads back recommendation data in a scratch database for the tests. TjDatabase
 * creates the schema as soon as it is constructed. addTjEvent and typeBallot store events and
 * ballots through the program's own save functions. storedVotes and storedTally turn the stored
 * rows into short strings that tests compare directly.
 */
#include "recommendationfixture.h"

#include "database/schema/schemacreator.h"

namespace quorvel::test {

TjDatabase::TjDatabase(DbEngine engine)
    : m_scratch(engine)
{
    // The schema is created here, so db() is usable as soon as the object exists.
    createSchema(m_scratch.db());
}

TjEvent addTjEvent(Database &db, const QStringList &categories, const std::vector<PostRow> &posts, const QString &name)
{
    TjEvent event;
    event.cpmc = name;
    event.khDate = QDate(2024, 5, 6);
    // There are six category slots; QStringList::value returns an empty string past the end, so
    // any slots without a name stay empty.
    for (int k = 0; k < 6; ++k)
        event.tbrlb[k] = categories.value(k);
    saveTjEvent(db, event, posts);
    return event;
}

void typeBallot(Database &db, int eventId, int page, const QStringList &names, int category)
{
    // The line layout is rebuilt from the event's current posts on each call, so ballots typed
    // after a post change follow the new seats.
    const std::vector<BallotLine> lines = ballotLines(loadPosts(db, eventId));
    saveBallot(db, eventId, page, lines, names, category);
}

QStringList storedVotes(Database &db, int eventId)
{
    QStringList votes;
    // Ordering by id last keeps rows that share a page and line in insertion order.
    QSqlQuery q = db.query(
        QStringLiteral("select pageOrd, LineOrd, gbName from tb_tjInput where cpid=? order by pageOrd, LineOrd, id"),
        {eventId});
    while (q.next())
        votes << QStringLiteral("%1:%2=%3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toString());
    return votes;
}

QStringList storedTally(Database &db, int eventId)
{
    QStringList rows;
    // The left join keeps tally rows whose zwid has no post, with an empty post name.
    QSqlQuery q = db.query(QStringLiteral("select p.zwmc, t.tbrlb, t.gbName, t.dps from tb_tjdptj t"
                                          " left join tb_tjzw p on p.id=t.zwid where t.cpid=?"),
                           {eventId});
    while (q.next()) {
        rows << QStringLiteral("%1/%2/%3=%4")
                    .arg(q.value(0).toString())
                    .arg(q.value(1).toInt())
                    .arg(q.value(2).toString())
                    .arg(q.value(3).toInt());
    }
    // The query has no order by, so the rows are sorted to make comparisons stable.
    rows.sort();
    return rows;
}

} // namespace quorvel::test
