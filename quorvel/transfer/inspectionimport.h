#pragma once

#include "core/outcome.h"

#include <QString>

namespace quorvel {

class Database;
class Progress;

/// What an import of inspections added.
struct InspectionImportResult
{
    Outcome outcome;
    int inspections = 0; // tb_khManage rows added
    int events = 0;      // tb_cp rows added
    int formsAdded = 0;  // evaluation forms the receiving database lacked
};

/// "导入考核信息": adds the inspections of an export file to `target`. The file is first copied
/// to `privateCopyPath` (a Jet file of an older installation is converted there into an SQLite
/// file), and only the copy is read. Every imported row gets a new key and the references
/// between imported rows follow their rows; the evaluation forms the events use are added when
/// the receiving database has none of the same name and indicators. The whole import is one
/// transaction: a failure leaves nothing of it behind. Progress: "正在复制考核信息", 50 steps.
InspectionImportResult importInspections(Database &target, const QString &exportFile, const QString &privateCopyPath,
                                         Progress &progress);

/// The message of a file that cannot be copied or opened.
QString cannotOpenExportMessage(); // "打开指定的数据库错误，请重新接收！"

} // namespace quorvel
