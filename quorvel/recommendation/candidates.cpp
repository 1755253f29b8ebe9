/*
 * Reads, replaces and appends an event's candidate list in tb_tjdx, and turns pasted text into
 * candidates without touching the database. saveCandidates and addCandidates both run
 * checkCandidates first, so an over-long name or post is refused before any transaction starts.
 * saveCandidates then deletes and rewrites the whole list, while addCandidates keeps the stored
 * rows and numbers new ones after them. Ord carries the list order that loadCandidates reads back,
 * with id breaking ties between equal Ord values.
 */
#include "candidates.h"

#include "core/textfile.h"
#include "database/database.h"
#include "tjevent.h"

#include <QRegularExpression>
#include <QSet>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// The refusal for the first name or post longer than its column, naming its row (1-based).
Outcome checkCandidates(const std::vector<Candidate> &list)
{
    // Lengths are measured after trimming, the form in which the rows are stored, so surrounding
    // spaces alone never cause a refusal.
    for (int i = 0; i < int(list.size()); ++i) {
        if (list[i].dxName.trimmed().size() > kTjNameLength)
            return Outcome::refused(u"第%1行的姓名不能超过%2个字符。"_s.arg(i + 1).arg(kTjNameLength));
        if (list[i].dxXrz.trimmed().size() > kTjXrzLength)
            return Outcome::refused(u"第%1行的现任职务不能超过%2个字符。"_s.arg(i + 1).arg(kTjXrzLength));
    }
    return Outcome::success();
}

} // namespace

std::vector<Candidate> loadCandidates(const Database &db, int eventId)
{
    std::vector<Candidate> list;
    // Ord first, then id, so rows that share an Ord still come back in a fixed order.
    QSqlQuery q = db.query(u"select dxName, dxXrz from tb_tjdx where cpid=? order by Ord, id"_s, {eventId});
    while (q.next())
        list.push_back({q.value(0).toString(), q.value(1).toString()});
    return list;
}

Outcome saveCandidates(Database &db, int eventId, const std::vector<Candidate> &list)
{
    if (const Outcome checked = checkCandidates(list); !checked)
        return checked;
    Transaction tx(db);
    // The list is rewritten rather than compared. Ord comes from the row's index in `list`, so a
    // skipped blank row leaves a gap: rows "A", blank, "C" store Ord 1 and 3.
    db.execute(db.dialect().sqlDelete() + u"from tb_tjdx where cpid=?"_s, {eventId});
    for (int i = 0; i < int(list.size()); ++i) {
        const QString name = list[i].dxName.trimmed();
        if (name.isEmpty())
            continue;
        db.execute(u"insert into tb_tjdx (cpid, Ord, dxName, dxXrz) values (?, ?, ?, ?)"_s,
                   {eventId, i + 1, name, list[i].dxXrz.trimmed()});
    }
    tx.commit();
    return Outcome::success();
}

// The counts are thrown away, so a typed name that is already listed is skipped silently and the
// call still succeeds.
Outcome appendCandidate(Database &db, int eventId, const QString &name)
{
    int added = 0;
    int skipped = 0;
    return addCandidates(db, eventId, {{name, QString()}}, &added, &skipped);
}

// Both counters are zeroed before the check, so a refusal reports 0 added and 0 skipped.
Outcome addCandidates(Database &db, int eventId, const std::vector<Candidate> &list, int *added, int *skipped)
{
    *added = 0;
    *skipped = 0;
    if (const Outcome checked = checkCandidates(list); !checked)
        return checked;
    Transaction tx(db);
    // Stored names are trimmed by these functions, so comparing them with trimmed input works;
    // each inserted name joins the set, so a duplicate later in `list` is skipped as well.
    QSet<QString> listed;
    for (const Candidate &c : loadCandidates(db, eventId))
        listed.insert(c.dxName);
    // Numbers continue after the highest in use, so that a list saved with gaps keeps its order.
    int next = std::max(db.scalar(u"select max(Ord) from tb_tjdx where cpid=?"_s, {eventId}).toInt(),
                        db.scalar(u"select count(*) from tb_tjdx where cpid=?"_s, {eventId}).toInt());
    // Example: stored Ord 1 and 3 (count 2) give next 3, and new rows get 4, 5; with no rows, max
    // is NULL, read as 0, and the first new row gets 1.
    for (const Candidate &c : list) {
        const QString name = c.dxName.trimmed();
        if (name.isEmpty())
            continue;
        if (listed.contains(name)) {
            ++*skipped;
            continue;
        }
        listed.insert(name);
        db.execute(u"insert into tb_tjdx (dxName, dxXrz, cpid, Ord) values (?, ?, ?, ?)"_s,
                   {name, c.dxXrz.trimmed(), eventId, ++next});
        ++*added;
    }
    tx.commit();
    return Outcome::success();
}

std::vector<Candidate> parsePastedCandidates(const QString &text)
{
    static const QRegularExpression separators(u"[,，、]"_s);
    std::vector<Candidate> list;
    for (const QString &raw : TextFile::lines(text)) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        // Only the first tab splits the line; any later tabs stay inside the trimmed post. A line
        // whose part before the tab is blank is dropped, post included.
        const qsizetype tab = line.indexOf(u'\t');
        if (tab >= 0) {
            const QString name = line.left(tab).trimmed();
            if (!name.isEmpty())
                list.push_back({name, line.mid(tab + 1).trimmed()});
            continue;
        }
        // Separators apply only to lines without a tab, and every part gets an empty post.
        for (const QString &part : line.split(separators)) {
            const QString name = part.trimmed();
            if (!name.isEmpty())
                list.push_back({name, QString()});
        }
    }
    return list;
}

} // namespace quorvel
