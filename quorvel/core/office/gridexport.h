#pragma once

#include "core/office/griddescription.h"
#include "core/outcome.h"

#include <QString>

namespace quorvel::GridExport {

/// Refuses an empty grid with "表格中无数据，无法导出!" (asked before the file name).
Outcome checkHasRows(const GridDescription &grid);

/// "导出Excel": refuses an empty grid as checkHasRows() does, writes the grid as shown to
/// `typedPath` given the ".xlsx" suffix, and reports doneMessage(); a failed write gives the
/// writer's message. `writtenPath`, when given, receives the name actually written.
Outcome write(const GridDescription &grid, const QString &typedPath, QString *writtenPath = nullptr);

/// "导出完成!", followed by the name the file got when the user typed ".xls".
QString doneMessage(const QString &typedPath);

} // namespace quorvel::GridExport
