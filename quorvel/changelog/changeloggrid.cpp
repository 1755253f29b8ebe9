/*
 * Builds the grid that both the change-log window and its export use: ten captioned columns with
 * fixed widths, then one text row per record in column order, with the stored UTC time shown as
 * local text and the kind shown as its label.
 */
#include "changeloggrid.h"

#include "changekind.h"
#include "changelogquery.h"

namespace quorvel {

using namespace Qt::StringLiterals;

GridDescription changeLogGrid(const std::vector<ChangeLogRecord> &records)
{
    GridDescription grid;
    grid.sheetName = u"操作记录"_s;
    grid.addColumn(u"序号"_s, 8);
    grid.addColumn(u"时间"_s, 20);
    grid.addColumn(u"操作人"_s, 14);
    grid.addColumn(u"计算机"_s, 14);
    grid.addColumn(u"对象"_s, 24);
    grid.addColumn(u"操作"_s, 16);
    grid.addColumn(u"说明"_s, 40);
    grid.addColumn(u"改动前"_s, 30);
    grid.addColumn(u"改动后"_s, 30);
    grid.addColumn(u"校验值"_s, 68);
    // Index 9 is the tenth column added above, the hash, so it depends on the addColumn order; it
    // is marked text only.
    grid.columns[9].textOnly = true;
    for (const ChangeLogRecord &r : records) {
        grid.rows << QStringList{QString::number(r.seq),    localTimeText(r.time), r.user,   r.computer, r.subject,
                                 changekind::label(r.kind), r.description,         r.before, r.after,    r.hash};
    }
    return grid;
}

} // namespace quorvel
