/*
 * Builds drop-down lists by reading one named column as text from every row of a statement; the
 * code-list query reads tb_DMJ rows in id order, optionally narrowed to a parent.
 */
#include "codelists.h"

#include "core/numbers.h"
#include "database/database.h"

#include <QSqlRecord>

namespace quorvel {

QStringList selectTexts(const Database &db, const QString &sql, const QString &field, const QVariantList &params)
{
    QStringList texts;
    QSqlQuery q = db.query(sql, params);
    int index = -1;
    while (q.next()) {
        // The index is looked up once, on the first row, since all rows of one result share a
        // layout; a field missing from the result gives an empty text for each row instead of
        // failing.
        if (index < 0)
            index = q.record().indexOf(field);
        texts << (index < 0 ? QString() : VarText(q.value(index)));
    }
    return texts;
}

QStringList codeListTexts(const Database &db, const QString &kind, const QString &parent)
{
    if (parent.isEmpty())
        return selectTexts(db, QStringLiteral("select DMShow from tb_DMJ where DMJMC=? order by id"),
                           QStringLiteral("DMShow"), {kind});
    return selectTexts(db, QStringLiteral("select DMShow from tb_DMJ where DMJMC=? and PDM=? order by id"),
                       QStringLiteral("DMShow"), {kind, parent});
}

} // namespace quorvel
