/*
 * Exports the chosen inspections into a standalone SQLite file. exportInspections checks the path
 * and the ids and makes sure the template is usable; createExportTemplateFile rebuilds it from the
 * schema when isCurrentExportTemplate rejects it. It then copies the template to an
 * AtomicSaveFile's temporary path and, in one transaction, writes the mark row and runs
 * exportInspection for each inspection. Only after that is the temporary file committed under the
 * target name. exportInspection drives RowCopier through the dependent tables in a fixed order,
 * keys kept, and skips documents and forms an earlier inspection already wrote.
 */
#include "inspectionexport.h"
#include "core/atomicsavefile.h"

#include "core/progress.h"
#include "database/database.h"
#include "database/dberror.h"
#include "database/helpers/confstore.h"
#include "database/helpers/rowcopy.h"
#include "database/schema/ddlwriter.h"
#include "database/schema/schemacatalog.h"
#include "database/schema/schemaversion.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>

#include <memory>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// Copies the rows of a source statement into a table of the export file, keys included.
class RowCopier
{
public:
    RowCopier(const Database &source, Database &target, Progress &progress)
        : m_source(source)
        , m_target(target)
        , m_progress(progress)
    {
    }

    // Each source row is reduced to the columns the target table has, and a row that yields no
    // columns is skipped. The insert gets one "?" per column. Progress advances once per call, not
    // once per row.
    void copy(const QString &sourceSql, const QVariantList &params, const QString &table, bool skipStoredKeys = false)
    {
        const QStringList columns = m_target.columnNames(table);
        QSqlQuery q = m_source.query(sourceSql, params);
        while (q.next()) {
            const QSqlRecord record = q.record();
            // With skipStoredKeys, a row whose id the target already holds is skipped. This costs
            // one count query per row.
            if (skipStoredKeys && isStored(table, record.value(u"id"_s)))
                continue;
            const RowValues row = CopyFieldValues(record, columns, {});
            if (row.isEmpty())
                continue;
            QStringList marks;
            for (qsizetype i = 0; i < row.columns.size(); ++i)
                marks << u"?"_s;
            m_target.execute(u"insert into "_s + table + u" ("_s + row.columns.join(u", "_s) + u") values ("_s
                                 + marks.join(u", "_s) + u")"_s,
                             row.values);
        }
        m_progress.step();
    }

    bool isStored(const QString &table, const QVariant &id) const
    {
        return m_target.scalar(u"select count(*) from "_s + table + u" where id=?"_s, {id}).toInt() > 0;
    }

private:
    const Database &m_source;
    Database &m_target;
    Progress &m_progress;
};

QList<int> idsOf(const Database &db, const QString &sql, const QVariantList &params)
{
    QList<int> ids;
    QSqlQuery q = db.query(sql, params);
    while (q.next())
        ids << q.value(0).toInt();
    return ids;
}

void exportInspection(const Database &source, Database &target, int k, Progress &progress,
                      InspectionExportCounts &counts)
{
    progress.start(u"正在导出考核信息"_s, 50);
    RowCopier copier(source, target, progress);
    copier.copy(u"select * from tb_khManage where id=?"_s, {k}, u"tb_khManage"_s);
    copier.copy(u"select * from tb_kc where khid=?"_s, {k}, u"tb_kc"_s);
    copier.copy(u"select * from tb_khDetail where khid=?"_s, {k}, u"tb_khDetail"_s);
    copier.copy(u"select * from tb_fileLink where groupType=1 and groupid=?"_s, {k}, u"tb_fileLink"_s);
    // A document linked to several exported inspections is written once.
    copier.copy(u"select * from tb_file where id in (select fileID from tb_fileLink where groupType=1 and groupid=?)"_s,
                {k}, u"tb_file"_s, true);
    copier.copy(u"select * from tb_cp where khid=?"_s, {k}, u"tb_cp"_s);
    // Counted from the source, so both evaluation and recommendation events of the inspection are
    // included.
    counts.events += source.scalar(u"select count(*) from tb_cp where khid=?"_s, {k}).toInt();
    ++counts.inspections;

    // The evaluatee list goes with its event: the result rows name its rows (DXID).
    for (const int e : idsOf(source, u"select id from tb_cp where khid=? and khmethod<20 order by id"_s, {k})) {
        for (const QString &table :
             {u"tb_cpdx"_s, u"tb_cpby"_s, u"tb_CPS"_s, u"tb_CPS1"_s, u"tb_CPInput"_s, u"tb_CpDetail"_s})
            copier.copy(u"select * from "_s + table + u" where cpid=?"_s, {e}, table);
    }
    for (const int e : idsOf(source, u"select id from tb_cp where khid=? and khmethod>20 order by id"_s, {k})) {
        for (const QString &table : {u"tb_tjDx"_s, u"tb_tjInput"_s, u"tb_tjPage"_s, u"tb_tjzw"_s})
            copier.copy(u"select * from "_s + table + u" where cpid=?"_s, {e}, table);
    }
    for (const int f : idsOf(
             source, u"select id from tb_cpb where id in (select cpbId from tb_cp where khid=?) order by id"_s, {k})) {
        // A form used by events of several exported inspections is copied and counted only the
        // first time. Its tb_cpbdoc, tb_cpbg and tb_cpbi rows are copied only together with it.
        if (copier.isStored(u"tb_cpb"_s, f))
            continue;
        copier.copy(u"select * from tb_cpb where id=?"_s, {f}, u"tb_cpb"_s);
        ++counts.forms;
        copier.copy(u"select * from tb_cpbdoc where cpbid=?"_s, {f}, u"tb_cpbdoc"_s);
        copier.copy(u"select * from tb_cpbg where bid=?"_s, {f}, u"tb_cpbg"_s);
        copier.copy(u"select * from tb_cpbi where bid=?"_s, {f}, u"tb_cpbi"_s);
    }
    progress.finish();
}

} // namespace

// The same list creates the template tables, checks a template for completeness and is the order
// in which exportInspection fills the tables.
QStringList exportTables()
{
    return {u"tb_khManage"_s, u"tb_kc"_s,       u"tb_khDetail"_s, u"tb_fileLink"_s, u"tb_file"_s,
            u"tb_cp"_s,       u"tb_cpdx"_s,     u"tb_cpby"_s,     u"tb_CPS"_s,      u"tb_CPS1"_s,
            u"tb_CPInput"_s,  u"tb_CpDetail"_s, u"tb_tjDx"_s,     u"tb_tjInput"_s,  u"tb_tjPage"_s,
            u"tb_tjzw"_s,     u"tb_cpb"_s,      u"tb_cpbdoc"_s,   u"tb_cpbg"_s,     u"tb_cpbi"_s};
}

QString exportMarkGroup()
{
    return schemaversion::group();
}

QString exportMarkItem()
{
    return u"ExportFile"_s;
}

bool isExportFile(const Database &db)
{
    // A file counts as an export only when tb_conf exists and the mark row has a non-empty value.
    return db.tableExists(u"tb_conf"_s) && !ConfGet(db, exportMarkGroup(), exportMarkItem()).isEmpty();
}

// `error` is written on every failure path, so it must not be null. The AtomicSaveFile is opened
// only to obtain a temporary path, and its device is closed so that SQLite can open that file by
// path. The Database object lives in an inner scope and is destroyed before save.commit() moves
// the file into place.
bool createExportTemplateFile(const QString &path, QString *error)
{
    const QFileInfo target(path);
    if (!QDir().mkpath(target.absolutePath())) {
        *error = u"Cannot create the folder %1."_s.arg(target.absolutePath());
        return false;
    }
    AtomicSaveFile save(target.absoluteFilePath());
    if (!save.open()) {
        *error = save.errorString();
        return false;
    }
    save.device().close();
    {
        std::unique_ptr<Database> db = Database::open(ConnectionSettings::sqlite(save.temporaryPath()), error);
        if (!db)
            return false;
        try {
            const DdlWriter ddl(db->engine());
            Transaction tx(*db);
            // tb_conf is created first so that the version row, and later the export mark, have a
            // table.
            for (const QString &table : QStringList{u"tb_conf"_s} + exportTables()) {
                for (const QString &statement : ddl.createTableWithIndexes(schemaTable(table)))
                    db->execute(statement);
            }
            writeSchemaVersion(*db, schemaversion::currentText());
            tx.commit();
        } catch (const DbError &e) {
            *error = e.message();
            return false;
        }
    }
    if (!save.commit()) {
        *error = save.errorString();
        return false;
    }
    return true;
}

// Checks only that every export table exists, not its columns or the stored version. A missing
// file, a failed open or a DbError gives false, and the caller then rebuilds the template.
bool isCurrentExportTemplate(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    QString error;
    std::unique_ptr<Database> db = Database::open(ConnectionSettings::sqlite(path), &error);
    if (!db)
        return false;
    try {
        for (const QString &table : exportTables()) {
            if (!db->tableExists(table))
                return false;
        }
    } catch (const DbError &) {
        return false;
    }
    return true;
}

namespace {

// The same file, whether or not it exists yet (a link or another spelling of the path counts).
bool sameFile(const QString &a, const QString &b)
{
    // Canonical paths, which resolve links, are compared only when both files exist. Otherwise
    // cleaned absolute paths are compared: "/d/a/../x.db" equals "/d/x.db".
    const QFileInfo first(a), second(b);
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return QDir::cleanPath(first.absoluteFilePath()) == QDir::cleanPath(second.absoluteFilePath());
}

} // namespace

Outcome exportInspections(const Database &db, const QList<int> &inspectionIds, const QString &path,
                          const QString &templatePath, Progress &progress, InspectionExportCounts *counts)
{
    if (path.trimmed().isEmpty())
        return Outcome::refused(u"请输入文件名!"_s);
    // Only a SQLite connection has a database file that the export could overwrite.
    if ((db.engine() == DbEngine::Sqlite && sameFile(path, db.settings().filePath)) || sameFile(path, templatePath))
        return Outcome::refused(
            u"导出文件不能是正在使用的数据库文件或导出模板：%1\n请另选文件。"_s.arg(QDir::toNativeSeparators(path)));
    // Duplicates are dropped and the first occurrence keeps its place: [3, 1, 3] becomes [3, 1].
    QList<int> chosen; // each inspection once, in the order given
    for (const int k : inspectionIds) {
        if (!chosen.contains(k))
            chosen << k;
    }
    // Every id is checked before anything is written, so one unknown id refuses the whole export.
    for (const int k : chosen) {
        if (db.scalar(u"select count(*) from tb_khManage where id=?"_s, {k}).toInt() == 0)
            return Outcome::refused(u"没有编号为 %1 的考核，没有导出任何数据。"_s.arg(k));
    }
    QString error;
    // A template that fails the check is rebuilt. If the rebuild fails, its error text is dropped
    // for a generic message.
    if (!isCurrentExportTemplate(templatePath) && !createExportTemplateFile(templatePath, &error))
        return Outcome::refused(u"软件安装不完整，请重新安装。"_s);

    const QFileInfo target(path);
    const QString cannotWrite = u"导出文件无法写入：%1\n%2"_s;
    // Built under a temporary name beside the target and renamed at the end: a failed export
    // leaves no half file under the chosen name.
    AtomicSaveFile save(target.absoluteFilePath());
    if (!save.open())
        return Outcome::refused(cannotWrite.arg(QDir::toNativeSeparators(path), save.errorString()));
    save.device().close();
    const QString temp = save.temporaryPath();
    // QFile::copy does not overwrite an existing file, so the placeholder left by open() is
    // removed first.
    QFile::remove(temp);
    if (!QFile::copy(templatePath, temp))
        return Outcome::refused(cannotWrite.arg(QDir::toNativeSeparators(path), u"无法复制导出模板。"_s));
    // The copied template may carry read-only permissions, and SQLite must be able to write to the
    // copy.
    QFile::setPermissions(temp, QFile::permissions(temp) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);

    // Totals are collected locally and handed to `counts` only after the file is committed, so a
    // refused export leaves the caller's counts as they were.
    InspectionExportCounts written;
    {
        std::unique_ptr<Database> file = Database::open(ConnectionSettings::sqlite(temp), &error);
        if (!file)
            return Outcome::refused(u"打开数据库失败，请重新安装软件！"_s);
        try {
            Transaction tx(*file);
            ConfSet(*file, exportMarkGroup(), exportMarkItem(),
                    QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s));
            for (const int k : chosen)
                exportInspection(db, *file, k, progress, written);
            tx.commit();
        } catch (const DbError &e) {
            // Closes the progress that exportInspection started before it threw.
            progress.finish();
            return Outcome::refused(e.message());
        }
    }
    if (!save.commit())
        return Outcome::refused(cannotWrite.arg(QDir::toNativeSeparators(path), save.errorString()));
    if (counts)
        *counts = written;
    return Outcome::success(u"导出完成!"_s);
}

} // namespace quorvel
