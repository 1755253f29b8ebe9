#pragma once

#include "core/office/griddescription.h"
#include "core/outcome.h"

namespace quorvel {

/// "导出Excel" of a result grid: refuses an empty grid ("表格中无数据，无法导出!"), writes the grid
/// as shown to an .xlsx file (a typed ".xls" becomes ".xlsx") and returns "导出完成!".
Outcome exportResultGrid(const GridDescription &grid, const QString &path, QString *writtenPath = nullptr);

} // namespace quorvel
