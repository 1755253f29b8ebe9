/*
 * Counts the events whose ballots use a form, and from that count either deletes the form with its
 * child rows or marks it retired.
 */
#include "cpbremoval.h"

#include "database/database.h"

namespace quorvel {

int evaluationsWithBallots(const Database &db, int formId)
{
    // Grouping by CPID makes each event with at least one ballot a single row, so the loop counts
    // events, not ballots.
    QSqlQuery q = db.query(
        QStringLiteral("select CPID from tb_CPInput where CPID in (select id from tb_cp where cpbid=?) group by CPID"),
        {formId});
    int count = 0;
    while (q.next())
        ++count;
    return count;
}

FormRemoval deleteOrRetireForm(Database &db, int formId, const QDateTime &now)
{
    Transaction tx(db);
    FormRemoval result;
    if (evaluationsWithBallots(db, formId) == 0) {
        const QString del = db.dialect().sqlDelete();
        // Groups and indicators are removed before the form row they belong to.
        db.execute(del + QStringLiteral(" from tb_cpbg where bid=?"), {formId});
        db.execute(del + QStringLiteral(" from tb_cpbi where bid=?"), {formId});
        db.execute(del + QStringLiteral(" from tb_cpb where id=?"), {formId});
        result = FormRemoval::Deleted;
    } else {
        db.execute(QStringLiteral("update tb_cpb set isold=?, LastTime=? where id=?"), {true, now, formId});
        result = FormRemoval::Retired;
    }
    tx.commit();
    return result;
}

} // namespace quorvel
