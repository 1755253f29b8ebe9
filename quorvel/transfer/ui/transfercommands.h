#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace quorvel {

class TDataM;
class Progress;

/// Where the commands ask for files; tests replace it to answer without a dialog. An empty
/// answer is a cancelled dialog.
struct TransferFileDialogs
{
    std::function<QString(QWidget *parent)> backupTarget;  // save dialog, ".khbak" appended
    std::function<QString(QWidget *parent)> restoreSource; // open dialog for backups
    std::function<QString(QWidget *parent)> exportFile;    // open dialog for export files

    /// The program's dialogs.
    static TransferFileDialogs standard();
};

/// "数据备份": the question, the save dialog, the copy (single-user) or dump (network) under the
/// wait window, and the message.
void runBackup(QWidget *parent, TDataM &data, const TransferFileDialogs &dialogs, Progress &wait);

/// "数据恢复": the question, the open dialog, the check of the chosen file; then `closeDatabase`
/// (the caller takes down its views and connections), the replacement and the message. Returns
/// true when the program must now restart (the database was closed), false when nothing
/// happened or the file was refused.
bool runRestore(QWidget *parent, TDataM &data, const TransferFileDialogs &dialogs, Progress &wait,
                const std::function<void()> &closeDatabase);

/// "导入考核信息": the open dialog, the import with the wait window, the message. True when
/// inspections were imported.
bool runImport(QWidget *parent, TDataM &data, const TransferFileDialogs &dialogs, Progress &progress);

} // namespace quorvel
