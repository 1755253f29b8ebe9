#include "inspectionlist.h"

#include "database/database.h"

namespace quorvel {

std::vector<InspectionRow> inspections(const Database &db)
{
    std::vector<InspectionRow> rows;
    QSqlQuery q = db.query(
        QStringLiteral("select id, khName, note, khsjB, khbz from tb_khManage order by khsjB desc nulls last, id"));
    while (q.next()) {
        rows.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toDate(),
                        q.value(4).toString()});
    }
    return rows;
}

} // namespace quorvel
