/*
 * Turns tb_jc records into the texts of the register's list, one row per record with a running
 * number. jcListRow reads its columns by name, so each record must carry jclb, jcmc, dxName, jcjg,
 * A14Z207 and jcsj.
 */
#include "jclistgrid.h"

#include "core/datetext.h"
#include "jccodes.h"

#include <QDate>
#include <QVariant>

namespace quorvel {

using namespace Qt::StringLiterals;

QStringList jcListCaptions()
{
    return {u"序号"_s, u"奖惩类别"_s, u"奖惩名称"_s, u"奖惩对象"_s, u"批准机关"_s, u"奖励级别"_s, u"批准时间"_s};
}

QStringList jcListRow(const QSqlRecord &record, int rowNumber)
{
    const QDate date = record.value(u"jcsj"_s).toDate();
    const QString level = record.value(u"A14Z207"_s).toString();
    return {QString::number(rowNumber),
            record.value(u"jclb"_s).toString(),
            record.value(u"jcmc"_s).toString(),
            record.value(u"dxName"_s).toString(),
            record.value(u"jcjg"_s).toString(),
            level.isEmpty() ? QString() : jccodes::levelText(level),
            dateText(date)};
}

GridDescription jcListGrid(const QList<QSqlRecord> &records)
{
    GridDescription grid;
    for (const QString &caption : jcListCaptions())
        grid.addColumn(caption);
    // Rows are numbered from 1 in the order the records are given: the third record shows "3".
    for (int i = 0; i < records.size(); ++i)
        grid.rows << jcListRow(records.at(i), i + 1);
    return grid;
}

} // namespace quorvel
