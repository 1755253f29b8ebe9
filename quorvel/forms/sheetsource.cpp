/*
 * Builds a SheetSource for one form from three reads: the form row through readCpb, then its
 * groups and its indicators, each query ordered by ord. The result is empty only when readCpb
 * finds no form. A form with no groups or no indicators gives empty vectors.
 */
#include "sheetsource.h"

#include "core/numbers.h"
#include "database/database.h"

#include <QSqlRecord>

namespace quorvel {

std::optional<SheetSource> loadSheetSource(const Database &db, int formId)
{
    std::optional<CpbRecord> form = readCpb(db, formId);
    if (!form)
        return std::nullopt;
    SheetSource source;
    source.form = *form;
    QSqlQuery groups =
        db.query(QStringLiteral("select id,cpgName,iNum from tb_cpbg where bid=? order by ord"), {formId});
    while (groups.next())
        source.groups.push_back({groups.value(0).toInt(), VarText(groups.value(1)), VarInt(groups.value(2))});
    // With select *, columns are read by name, so their order in the table does not matter.
    // Columns idesc1…idesc4 fill idesc[0…3].
    QSqlQuery items = db.query(QStringLiteral("select * from tb_cpbi where bid=? order by ord"), {formId});
    while (items.next()) {
        const QSqlRecord row = items.record();
        SheetIndicator indicator;
        indicator.id = VarInt(row.value(QStringLiteral("id")));
        indicator.cpgId = VarInt(row.value(QStringLiteral("cpgId")));
        indicator.cpi = VarText(row.value(QStringLiteral("cpi")));
        indicator.itemnum = VarInt(row.value(QStringLiteral("itemnum")));
        for (int k = 0; k < 4; ++k)
            indicator.idesc[k] = VarText(row.value(QStringLiteral("idesc%1").arg(k + 1)));
        source.indicators.push_back(indicator);
    }
    return source;
}

} // namespace quorvel
