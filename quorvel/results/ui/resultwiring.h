#pragma once

class QWidget;

namespace quorvel {

class Database;
class TCpDetailForm;

/// Hooks the result pages ("得票汇总" … "图形分析") and "测评报告" onto the event window's items;
/// open pages are rebuilt when the window's results change.
void registerResultPages();

/// "图形设置" of the main window and the evaluation page.
void openChartSettings(Database &db, QWidget *parent);

/// "测评报告": asks for a file name and writes the event's report.
void writeReportAsked(TCpDetailForm &form);

} // namespace quorvel
