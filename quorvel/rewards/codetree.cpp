/*
 * Reads one code list from tb_DMJ and turns its flat rows into a forest by each row's parent code.
 * readCodeTree gathers the rows, decides which are tops, and indexes the rest by parent code in a
 * multi-hash. build then recurses from each top, taking a node's children from that index.
 */
#include "codetree.h"

#include "database/database.h"

#include <QHash>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

struct FlatCode
{
    QString shown, code, parent;
    int id = 0;
};

CodeTreeNode build(const FlatCode &code, const QMultiHash<QString, int> &childrenOf, const QList<FlatCode> &all,
                   int depth)
{
    CodeTreeNode node{code.shown, code.code, code.id, {}};
    // A list whose codes name each other as parents must not recurse for ever.
    if (depth > 16)
        return node;
    QList<int> children = childrenOf.values(code.code);
    // Indices follow the query order, level then id, so sorting them keeps siblings in that order.
    std::sort(children.begin(), children.end());
    for (int index : children)
        node.children << build(all.at(index), childrenOf, all, depth + 1);
    return node;
}

} // namespace

QList<CodeTreeNode> readCodeTree(const Database &db, const QString &list, const QString &codePrefix)
{
    QString sql = u"select DMShow, DM, PDM, id from tb_DMJ where DMJMC=? and DMLevel>0"_s;
    QVariantList params{list};
    if (!codePrefix.isEmpty()) {
        sql += u" and DM like ?"_s;
        // The prefix is not escaped, so a % or _ inside it also works as a wildcard.
        params << codePrefix + u'%';
    }
    QSqlQuery q = db.query(sql + u" order by DMLevel, id"_s, params);
    QList<FlatCode> all;
    QSet<QString> codes;
    while (q.next()) {
        all << FlatCode{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt()};
        codes.insert(all.last().code);
    }
    QMultiHash<QString, int> childrenOf;
    QList<int> tops;
    for (int i = 0; i < all.size(); ++i) {
        const FlatCode &code = all.at(i);
        // A code that names itself becomes a top, so it is not its own child. When a parent code
        // appears on several rows, its children are built under each of them, because lookups go
        // by code.
        if (code.parent.isEmpty() || !codes.contains(code.parent) || code.parent == code.code)
            tops << i;
        else
            childrenOf.insert(code.parent, i);
    }
    QList<CodeTreeNode> forest;
    for (int index : tops)
        forest << build(all.at(index), childrenOf, all, 0);
    return forest;
}

} // namespace quorvel
