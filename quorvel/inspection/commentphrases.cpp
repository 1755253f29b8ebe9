/*
 * Reads and edits the phrase tree in tb_pyj, where each row names its parent by pid and 0 marks
 * the top level. all loads every row in key order. parents turns that list into an id-to-pid map,
 * and isUnder walks the map upward so that reparent can refuse a move that would create a cycle.
 * remove first moves a phrase's direct children up to its own parent and then deletes the row.
 */
#include "commentphrases.h"

#include "database/database.h"

#include <QHash>

namespace quorvel::CommentPhrases {

using namespace Qt::StringLiterals;

std::vector<CommentPhrase> all(const Database &db)
{
    std::vector<CommentPhrase> phrases;
    QSqlQuery q = db.query(u"select id, pid, _desc, content from tb_pyj order by id"_s);
    while (q.next())
        phrases.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString()});
    return phrases;
}

CommentPhrase add(Database &db, const QString &desc, const QString &content)
{
    const int id = int(db.insert(u"tb_pyj"_s, {u"pid"_s, u"_desc"_s, u"content"_s}, {0, desc, content}, u"id"_s));
    return {id, 0, desc, content};
}

void update(Database &db, const CommentPhrase &phrase)
{
    db.execute(u"update tb_pyj set _desc=?, content=? where id=?"_s, {phrase.desc, phrase.content, phrase.id});
}

namespace {

QHash<int, int> parents(const Database &db)
{
    QHash<int, int> result;
    for (const CommentPhrase &p : all(db))
        result.insert(p.id, p.pid);
    return result;
}

bool isUnder(const QHash<int, int> &parentOf, int node, int ancestor)
{
    // The walk stops at the top level (0), at an id missing from the map (value() gives 0), or
    // after more steps than there are phrases, so a cycle already stored cannot loop forever.
    // Example: with {3→2, 2→1, 1→0}, isUnder(map, 3, 1) visits 3, 2 and 1 and returns true.
    for (int step = 0; node != 0 && step <= parentOf.size(); ++step) {
        if (node == ancestor)
            return true;
        node = parentOf.value(node);
    }
    return false;
}

} // namespace

void remove(Database &db, int id)
{
    const QVariant parent = db.scalar(u"select pid from tb_pyj where id=?"_s, {id});
    Transaction tx(db);
    // If no row has this id, the pid comes back invalid and the children go to the top level (0).
    db.execute(u"update tb_pyj set pid=? where pid=?"_s, {parent.isValid() ? parent : QVariant(0), id});
    db.execute(db.dialect().sqlDelete() + u"from tb_pyj where id=?"_s, {id});
    tx.commit();
}

bool reparent(Database &db, int id, int newParentId)
{
    if (newParentId != 0 && isUnder(parents(db), newParentId, id))
        return false;
    db.execute(u"update tb_pyj set pid=? where id=?"_s, {newParentId, id});
    return true;
}

} // namespace quorvel::CommentPhrases
