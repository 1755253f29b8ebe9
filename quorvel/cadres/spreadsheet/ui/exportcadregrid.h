#pragma once

class QTableView;
class QWidget;

namespace quorvel {

/// "导出Excel" of the cadre page: writes the list as `view` shows it (visible columns in their
/// shown order, header captions, the rows in the shown sorting) to an .xlsx file the user
/// names. An empty list gives "表格中无数据，无法导出!" before any file is asked for; a written
/// file gives "导出完成!".
void exportCadreGrid(QTableView &view, QWidget *parent);

} // namespace quorvel
