/*
 * Lists the forms not marked isold, then buckets them by method code for the form list.
 */
#include "cpblist.h"

#include "core/numbers.h"
#include "database/database.h"
#include "khmethod.h"

#include <map>

namespace quorvel {

std::vector<CpbListEntry> activeForms(const Database &db)
{
    std::vector<CpbListEntry> forms;
    // The false literal comes from the dialect, so the filter matches however the backend stores a
    // false isold.
    QSqlQuery q = db.query(QStringLiteral("select id,name,khmethod from tb_cpb where isold=") + db.dialect().sqlFalse()
                           + QStringLiteral(" order by bzgb,id"));
    while (q.next())
        forms.push_back({q.value(0).toInt(), VarText(q.value(1)), VarInt(q.value(2))});
    return forms;
}

std::vector<CpbListGroup> groupByKhmethod(const std::vector<CpbListEntry> &forms)
{
    // std::map keeps the groups in ascending code order, and appending in input order keeps each
    // group's forms in the order given.
    std::map<int, CpbListGroup> byCode;
    for (const CpbListEntry &form : forms) {
        CpbListGroup &group = byCode[form.khmethod];
        group.khmethod = form.khmethod;
        group.forms.push_back(form);
    }
    std::vector<CpbListGroup> groups;
    for (auto &[code, group] : byCode) {
        group.caption = khmethodCaption(code);
        groups.push_back(std::move(group));
    }
    return groups;
}

} // namespace quorvel
