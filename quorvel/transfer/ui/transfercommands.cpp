/*
 * Wires the backup, restore and import commands to file dialogs, the wait window and messages,
 * choosing the server or file functions by data.netEdition(). Files are chosen through
 * TransferFileDialogs so that tests can answer instead of the dialogs. Busy holds the wait window
 * and cursor for exactly the span of the work. A restore checks the chosen file before calling
 * closeDatabase, so a refused file leaves the program running on its database.
 */
#include "transfercommands.h"

#include "core/apppaths.h"
#include "core/progress.h"
#include "core/ui/messages.h"
#include "core/ui/savedialogs.h"
#include "database/database.h"
#include "database/datamodule.h"
#include "transfer/filebackup.h"
#include "transfer/inspectionimport.h"
#include "transfer/serverbackup.h"

#include <QApplication>
#include <QDate>
#include <QFileDialog>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

const QString kBackupFilter = u"Corvane数据库备份 (*.khbak);;所有文件 (*)"_s;

// The wait window with its caption and a busy cursor, for the work between the dialog and the
// message.
class Busy
{
public:
    Busy(Progress &wait, const QString &caption)
        : m_wait(wait)
    {
        // The busy cursor and the wait window are shown first; processing events afterwards paints
        // them before the work blocks the thread, without acting on clicks or keys meanwhile.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_wait.start(caption, 0);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    ~Busy()
    {
        // Both are undone when the scope ends, also when the work throws.
        m_wait.finish();
        QApplication::restoreOverrideCursor();
    }

private:
    Progress &m_wait;
};

const QString kBackupCaption = u"正在备份数据库,请等待。"_s;
const QString kRestoreCaption = u"正在恢复数据库,请等待。"_s;

} // namespace

TransferFileDialogs TransferFileDialogs::standard()
{
    TransferFileDialogs dialogs;
    dialogs.backupTarget = [](QWidget *parent) {
        // The suggested name carries today's date, e.g. "cvkh-20240105.khbak" on that day.
        return askSavePath(parent, kBackupFilter, u"khbak"_s,
                           u"cvkh-"_s + QDate::currentDate().toString(u"yyyyMMdd"_s) + u".khbak"_s);
    };
    dialogs.restoreSource = [](QWidget *parent) {
        return QFileDialog::getOpenFileName(parent, u"数据恢复"_s, AppPaths::appPath(), kBackupFilter);
    };
    dialogs.exportFile = [](QWidget *parent) {
        return QFileDialog::getOpenFileName(parent, u"导入考核信息"_s, AppPaths::appPath(),
                                            u"考核导出数据库 (*.db);;Corvane数据库备份 (*.khbak);;所有文件 (*)"_s);
    };
    return dialogs;
}

void runBackup(QWidget *parent, TDataM &data, const TransferFileDialogs &dialogs, Progress &wait)
{
    if (!askYesNo(parent, u"是否进行数据库备份？"_s, u"提示"_s))
        return;
    const QString target = dialogs.backupTarget(parent);
    if (target.isEmpty())
        return;
    Outcome outcome;
    {
        // Busy is confined to this block, so the wait window is gone before the message box
        // appears.
        Busy busy(wait, kBackupCaption);
        outcome = data.netEdition() ? backupServerDatabase(data.main().settings(), target)
                                    : backupDatabaseFile(data.main(), target);
    }
    showInfo(parent, outcome.message);
}

bool runRestore(QWidget *parent, TDataM &data, const TransferFileDialogs &dialogs, Progress &wait,
                const std::function<void()> &closeDatabase)
{
    if (!askYesNo(parent, u"进行数据恢复会丢失当前的所有数据，是否进行恢复？"_s, u"提示"_s))
        return false;
    const QString source = dialogs.restoreSource(parent);
    if (source.isEmpty())
        return false;

    if (data.netEdition()) {
        const ConnectionSettings settings = data.main().settings();
        Outcome outcome = checkServerBackupFile(settings, source);
        if (!outcome) {
            // A file the server cannot restore is refused while the program still works.
            showInfo(parent, outcome.message);
            return false;
        }
        {
            Busy busy(wait, kRestoreCaption);
            // The caller's connections are closed only after the check has passed and right before
            // the server restore, which expects them closed; the safety copy goes to the program's
            // database folder.
            closeDatabase();
            outcome = restoreServerDatabase(settings, source, AppPaths::dbFolder());
        }
        showInfo(parent, outcome.message);
        // The connections are closed either way: the program starts again and reconnects.
        return true;
    }

    FileRestore restore(data.main().settings().filePath);
    Outcome outcome;
    {
        Busy busy(wait, kRestoreCaption);
        // Only preparation runs under the wait window; nothing has been closed yet, so a refusal
        // costs nothing.
        outcome = restore.prepare(source);
    }
    if (!outcome) {
        // Refused before anything was touched: the program goes on with its database.
        showInfo(parent, outcome.message);
        return false;
    }
    // The database is closed only once preparation has succeeded, and replace runs after it.
    closeDatabase();
    outcome = restore.replace();
    showInfo(parent, outcome.message);
    // True even when replace failed, since the database is closed by now and the program must
    // start again.
    return true;
}

bool runImport(QWidget *parent, TDataM &data, const TransferFileDialogs &dialogs, Progress &progress)
{
    const QString file = dialogs.exportFile(parent);
    if (file.isEmpty())
        return false;
    const InspectionImportResult result =
        importInspections(data.main(), file, AppPaths::file(u"DB/khIn.db"_s), progress);
    // The message text is compared, so only the cannot-open message appears as an error; every
    // other refusal and each success is shown as information.
    if (!result.outcome.ok && result.outcome.message == cannotOpenExportMessage())
        showError(parent, result.outcome.message);
    else
        showInfo(parent, result.outcome.message);
    return result.outcome.ok;
}

} // namespace quorvel
