#pragma once

#include "core/office/griddescription.h"

#include <QList>
#include <QSqlRecord>
#include <QStringList>

namespace quorvel {

/// The captions of the register's list: "序号", "奖惩类别", "奖惩名称", "奖惩对象", "批准机关",
/// "奖励级别", "批准时间".
QStringList jcListCaptions();

/// The shown texts of one record of the list (row number counted from 1, the level by its
/// text, the date as yyyy-mm-dd).
QStringList jcListRow(const QSqlRecord &record, int rowNumber);

/// The list as it shows, for the .xlsx export.
GridDescription jcListGrid(const QList<QSqlRecord> &records);

} // namespace quorvel
