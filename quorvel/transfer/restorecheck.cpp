/*
 * Gatekeeps a database chosen for restore and builds the texts around a restore.
 * checkRestorableDatabase runs its checks in a fixed order (required tables, then not an
 * inspection export, then a schema version no newer than this program's) and turns any DbError
 * raised while reading into the same refusal as a file that is not a backup, built by
 * notABackupMessage. safetyCopyPathIn picks a file name that does not exist yet for the replaced
 * database, and restoredWithSafetyCopyMessage names that file to the user.
 */
#include "restorecheck.h"

#include "database/database.h"
#include "database/dberror.h"
#include "database/schema/schemaversion.h"
#include "inspection/inspectionexport.h"

#include <QDir>
#include <QFileInfo>

namespace quorvel {

using namespace Qt::StringLiterals;

QString notABackupMessage(const QString &reason, const QString &engineDetail)
{
    QString text = u"所选文件不是本系统的数据库备份，无法恢复。"_s;
    // An empty reason adds no line; the engine detail is trimmed and added after a blank line only
    // when something remains.
    if (!reason.isEmpty())
        text += u"\n"_s + reason;
    if (!engineDetail.trimmed().isEmpty())
        text += u"\n\n详细信息：%1"_s.arg(engineDetail.trimmed());
    return text;
}

Outcome checkRestorableDatabase(const Database &db)
{
    try {
        // Tables every database of this program has had since its first version.
        for (const QString &table : {u"tb_conf"_s, u"tb_department"_s, u"tb_cadre"_s, u"tb_cp"_s}) {
            if (!db.tableExists(table))
                return Outcome::refused(notABackupMessage(u"缺少数据表 %1。"_s.arg(table)));
        }
        // Because this comes before the version check, an export file always gets the import hint,
        // whatever version it carries.
        if (isExportFile(db))
            return Outcome::refused(
                u"所选文件是考核信息导出文件，不是数据库备份。\n请用“导入考核信息”导入其中的考核信息。"_s);
        const double version = readSchemaVersion(db);
        // Only a strictly newer version is refused: with current 3.2, a file at 3.2 or 3.0 passes,
        // 3.3 does not.
        if (version > schemaversion::current())
            return Outcome::refused(
                u"所选备份来自较新版本的软件（数据库版本 %1，本软件的数据库版本为 %2），无法恢复。\n请先升级软件。"_s
                    .arg(QString::number(version), schemaversion::currentText()));
    } catch (const DbError &e) {
        return Outcome::refused(notABackupMessage(u"无法读取该文件中的数据。"_s, e.message()));
    }
    return Outcome::success();
}

QString safetyCopyPathIn(const QString &folder, const QString &base, const QString &suffix, const QDateTime &now)
{
    const QDir dir(folder);
    const QString stem = base + u"-before-restore-"_s + now.toString(u"yyyyMMdd-HHmmss"_s);
    // A second restore within the same second must not meet the first one's copy.
    QString path = dir.filePath(stem + u"."_s + suffix);
    // The counter starts at 2: when "stem.khbak" exists the next try is "stem-2.khbak", then
    // "stem-3.khbak", until a free name is found.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(stem + u"-"_s + QString::number(n) + u"."_s + suffix);
    return path;
}

QString restoredWithSafetyCopyMessage(const QString &safetyCopy)
{
    return u"恢复完成！软件将重启。\n恢复前的数据库已保存为 %1，如选错了备份，可用“数据恢复”选择该文件恢复。"_s.arg(
        QDir::toNativeSeparators(safetyCopy));
}

} // namespace quorvel
