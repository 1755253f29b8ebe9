/*
 * Lists every inspection in tb_khManage with the number of its tb_cp events, newest start date
 * first, undated inspections last, and ties ordered by key.
 */
#include "inspectionlist.h"

#include "database/database.h"

namespace quorvel {

std::vector<InspectionRow> inspections(const Database &db)
{
    std::vector<InspectionRow> rows;
    QSqlQuery q =
        db.query(QStringLiteral("select m.id, m.khName, m.note, m.khsjB, m.khbz, (select count(*) from tb_cp c where "
                                "c.khID=m.id) from tb_khManage m order by m.khsjB desc nulls last, m.id"));
    while (q.next()) {
        rows.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toDate(),
                        q.value(4).toString(), q.value(5).toInt()});
    }
    return rows;
}

} // namespace quorvel
