#pragma once

#include "core/office/griddescription.h"
#include "core/outcome.h"

#include <QString>

namespace quorvel {

/// "导出Excel" of the cadre page: writes the list as the grid shows it to an .xlsx file.
namespace CadreGridExport {

/// Refuses an empty list with "表格中无数据，无法导出!" (asked before the file name).
Outcome checkHasRows(const GridDescription &grid);

/// Writes the grid to `path` (given the ".xlsx" suffix) and reports "导出完成!"; refuses an empty
/// list as checkHasRows() does, and a failed write with the writer's message. `writtenPath`, when
/// given, receives the file name actually written.
Outcome write(const GridDescription &grid, const QString &path, QString *writtenPath = nullptr);

} // namespace CadreGridExport

} // namespace quorvel
