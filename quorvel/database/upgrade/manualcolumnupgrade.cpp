/*
 * Adds four ballot-count columns one at a time, counting only the additions that succeeded.
 */
#include "manualcolumnupgrade.h"

#include "database/database.h"
#include "database/schema/ddlwriter.h"
#include "database/schema/schemacatalog.h"
#include "guardedstatement.h"

#include <utility>

namespace quorvel {

using namespace Qt::StringLiterals;

int runManualColumnUpgrade(Database &db)
{
    const std::pair<QString, QString> columns[] = {
        {u"tb_cp"_s, u"ValidP"_s},
        {u"tb_cpdetail"_s, u"validP"_s},
        {u"tb_cpdetail"_s, u"tValidP"_s},
        {u"tb_cp"_s, u"UnValidP"_s},
    };
    const DdlWriter ddl(db.engine());
    int added = 0;
    for (const auto &[table, column] : columns) {
        // Each column gets its own guarded statement, so an existing one fails alone; with only
        // UnValidP missing the result is 1.
        if (executeGuarded(db, ddl.addColumn(table, *schemaTable(table).column(column))))
            ++added;
    }
    return added;
}

} // namespace quorvel
