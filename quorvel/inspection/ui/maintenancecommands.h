#pragma once

#include <QString>

class QWidget;

namespace quorvel {

class Database;

/// "考察数据升级" with the wait window; shows the outcome.
void runInspectionDataUpgrade(Database &db, QWidget *parent);
/// "分析文档材料大小": writes the report to `logPath` and opens it with the system's viewer.
/// Returns false (after showing why) when the report cannot be written.
bool runDocumentCheck(const Database &db, const QString &logPath, QWidget *parent, bool openViewer = true);

} // namespace quorvel
