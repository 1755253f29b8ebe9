/*
 * Runs the two maintenance commands with a TMesBarForm as the progress window and reports the
 * outcome in message boxes. On a DbError the wait window is finished before the error is shown.
 */
#include "maintenancecommands.h"

#include "core/ui/messages.h"
#include "core/ui/tmesbarform.h"
#include "database/dberror.h"
#include "inspection/inspectionmaintenance.h"

#include <QDesktopServices>
#include <QUrl>

namespace quorvel {

using namespace Qt::StringLiterals;

void runInspectionDataUpgrade(Database &db, QWidget *parent)
{
    TMesBarForm wait(parent);
    try {
        const int changed = upgradeInspectionData(db, wait);
        showInfo(parent, u"考察数据升级完成，%1 条测评结果记录已更新。"_s.arg(changed));
    } catch (const DbError &e) {
        wait.finish();
        showError(parent, e.message());
    }
}

bool runDocumentCheck(const Database &db, const QString &logPath, QWidget *parent, bool openViewer)
{
    TMesBarForm wait(parent);
    QStringList lines;
    try {
        lines = emptyDocumentReport(db, wait);
    } catch (const DbError &e) {
        wait.finish();
        showError(parent, e.message());
        // Also returns false when reading the documents failed, not only when writing the report
        // failed.
        return false;
    }
    QString error;
    if (!writeReportFile(logPath, lines, &error)) {
        showError(parent, u"无法写入 %1：%2"_s.arg(logPath, error));
        return false;
    }
    // The report file is written even when no empty document was found. Passing false for
    // openViewer skips opening the viewer.
    if (openViewer)
        QDesktopServices::openUrl(QUrl::fromLocalFile(logPath));
    return true;
}

} // namespace quorvel
