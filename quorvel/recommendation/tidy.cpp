/*
 * Compacts an event's ballots after entry and writes a report about them. tidyBallots deletes the
 * page rows of ballots without votes, renumbers the ballots that have votes to 1..m in their old
 * order, and returns the category of each remaining page row; tidyLogText turns that list into the
 * report, and writeTidyLog saves it. The input lock is taken first, inside the transaction, so
 * that ballot saves from other computers wait and cannot change ballot numbers during the
 * renumbering.
 */
#include "tidy.h"

#include "changelog/changelog.h"
#include "core/atomicsavefile.h"
#include "database/database.h"
#include "inputlock.h"

namespace quorvel {

using namespace Qt::StringLiterals;

std::vector<int> tidyBallots(Database &db, int eventId)
{
    Transaction tx(db);
    // The lock must be taken inside the transaction, because it is held only until the transaction
    // ends.
    lockEventInput(db, eventId);
    std::vector<int> withVotes;
    {
        // Grouping with an order gives ascending, distinct ballot numbers, which the binary_search
        // below needs.
        QSqlQuery q =
            db.query(u"select pageOrd from tb_tjInput where cpid=? group by pageOrd order by pageOrd"_s, {eventId});
        while (q.next())
            withVotes.push_back(q.value(0).toInt());
    }
    // Page rows of blank ballots go first, so that the renumbered ballots cannot meet them.
    QSqlQuery pages = db.query(u"select distinct PageOrd from tb_tjPage where cpid=?"_s, {eventId});
    std::vector<int> blank;
    while (pages.next()) {
        const int page = pages.value(0).toInt();
        if (!std::binary_search(withVotes.begin(), withVotes.end(), page))
            blank.push_back(page);
    }
    for (const int page : blank)
        db.execute(db.dialect().sqlDelete() + u"from tb_tjPage where cpid=? and PageOrd=?"_s, {eventId, page});
    // Example: votes on ballots 2 and 5 are moved 2→1 and then 5→2. Moving in ascending order
    // means a ballot that held number k has already moved by the time k is reused, so two ballots
    // never merge.
    for (int k = 1; k <= int(withVotes.size()); ++k) {
        const int from = withVotes[k - 1];
        if (from == k)
            continue;
        db.execute(u"update tb_tjInput set pageOrd=? where cpid=? and pageOrd=?"_s, {k, eventId, from});
        db.execute(u"update tb_tjPage set PageOrd=? where cpid=? and PageOrd=?"_s, {k, eventId, from});
    }
    db.execute(db.dialect().sqlDelete() + u"from tb_tjPage where cpid=? and PageOrd>?"_s,
               {eventId, int(withVotes.size())});

    std::vector<int> categories;
    // One value per page row, in ballot order and then by id.
    QSqlQuery q = db.query(u"select pageTbr from tb_tjPage where cpid=? order by PageOrd, id"_s, {eventId});
    while (q.next())
        categories.push_back(q.value(0).toInt());
    ChangeLog::recommendationChanged(db, QString::fromUtf16(changekind::RecommendationTidied), eventId,
                                     u"删除空白票%1张，保留%2张"_s.arg(blank.size()).arg(withVotes.size()));
    tx.commit();
    return categories;
}

QString tidyLogText(const TjEvent &event, const std::vector<int> &pageCategories)
{
    QString text = u"页码\t\t\t填表人\n"_s;
    // counts[0] holds category 0 and counts[1..6] the numbered categories; other holds every value
    // outside 0 to 6.
    int counts[7] = {};
    int other = 0;
    for (int k = 0; k < int(pageCategories.size()); ++k) {
        const int category = pageCategories[k];
        const bool named = category >= 1 && category <= 6;
        // A category outside 1 to 6 prints "----"; a category in range without a name prints an
        // empty name.
        text += u"第%1页\t\t\t%2\n"_s.arg(k + 1).arg(named ? event.categoryName(category) : u"----"_s);
        if (named)
            ++counts[category];
        else if (category == 0)
            ++counts[0];
        else
            ++other;
    }
    text += u"\n\n"_s;
    text += u"合计：\t%1票\n"_s.arg(pageCategories.size());
    for (int c = 1; c <= 6; ++c) {
        // A category without a name has a line only when ballots carry its number.
        const QString name = event.categoryName(c);
        // A line is printed when the category has a name or when ballots carry it; an unnamed one
        // is shown as 类别 followed by its number.
        if (!name.isEmpty() || counts[c] > 0)
            text += u"%1\t%2票\n"_s.arg(name.isEmpty() ? u"类别%1"_s.arg(c) : name, QString::number(counts[c]));
    }
    // A stored number outside 1-6 has no category either.
    text += u"未设置填表人\t%1票\n"_s.arg(counts[0] + other);
    return text;
}

bool writeTidyLog(const QString &path, const QString &text, QString *error)
{
    AtomicSaveFile file(path);
    if (!file.open()) {
        *error = file.errorString();
        return false;
    }
    // A UTF-8 byte-order mark comes first, then the text as UTF-8.
    QByteArray bytes("\xEF\xBB\xBF");
    bytes += text.toUtf8();
    // A short write counts as a failure, just like an error.
    if (file.device().write(bytes) != bytes.size()) {
        *error = file.device().errorString();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

QString tidyLogFileName()
{
    return u"得票统计.log"_s;
}

} // namespace quorvel
