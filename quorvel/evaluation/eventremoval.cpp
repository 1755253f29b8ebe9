/*
 * Removes or renumbers evaluation data, with each function inside one Transaction that is
 * committed only at its end. deleteEvent removes one event and every row that names it,
 * clearEvaluationData empties the whole set of tables, and renumberInspectionPersons rewrites the
 * person numbers of each inspection.
 */
#include "eventremoval.h"

#include "changelog/eventchangewatch.h"

#include "database/database.h"

#include <utility>
#include <vector>

namespace quorvel {

using namespace Qt::StringLiterals;

void deleteEvent(Database &db, int eventId)
{
    // The dialect's delete prefix, to which each table clause is appended.
    const QString del = db.dialect().sqlDelete();
    Transaction tx(db);
    // The deletion is logged inside the same transaction, so the log entry and the deletion are
    // committed together.
    logEventDeleted(db, eventId);
    db.execute(del + u"from tb_cp where id=?"_s, {eventId});
    db.execute(del + u"from tb_cpdx where cpid=?"_s, {eventId});
    // The work tables go too, so that no rows are left that name a deleted event.
    for (const QString &table :
         {u"tb_cpby"_s, u"tb_CPInput"_s, u"tb_CPS"_s, u"tb_CPS1"_s, u"tb_CPSX"_s, u"tb_CpDetail"_s})
        db.execute(del + u"from "_s + table + u" where CPID=?"_s, {eventId});
    tx.commit();
}

void clearEvaluationData(Database &db)
{
    Transaction tx(db);
    logDataCleared(db, u"测评、干部、单位、选票和结果"_s); // first: the log's lock before the rows' locks
    for (const QString &table : {u"tb_cp"_s, u"tb_Cadre"_s, u"tb_Cadre_node"_s, u"tb_department"_s, u"tb_cpby"_s,
                                 u"tb_CPInput"_s, u"tb_CPDetail"_s, u"tb_CPS"_s, u"tb_CPS1"_s, u"tb_CPSX"_s})
        db.execute(db.dialect().sqlDelete() + u"from "_s + table);
    tx.commit();
}

int renumberInspectionPersons(Database &db)
{
    // Changes are collected while the query is read and written once it is done, so no update runs
    // during the read.
    std::vector<std::pair<int, int>> changes; // id, new ord
    {
        QSqlQuery q = db.query(u"select id, khId, ord from tb_khDetail order by khId, ord, id"_s);
        bool first = true;
        int inspection = 0;
        int ord = 0;
        while (q.next()) {
            const int khId = q.value(1).toInt();
            // Numbering restarts at 1 for each khId. Example: ords 2, 2, 7 under one khId become
            // 1, 2, 3, and only the first and third rows are recorded.
            if (first || khId != inspection) {
                inspection = khId;
                ord = 0;
                first = false;
            }
            ++ord;
            // A null ord is always rewritten.
            if (q.value(2).isNull() || q.value(2).toInt() != ord)
                changes.emplace_back(q.value(0).toInt(), ord);
        }
    }
    Transaction tx(db);
    for (const auto &[id, ord] : changes)
        db.execute(u"update tb_khDetail set ord=? where id=?"_s, {ord, id});
    tx.commit();
    return int(changes.size());
}

} // namespace quorvel
