#include "inspectionimport.h"
#include "changelog/changelog.h"

#include "evaluateeimport.h"
#include "exportfilekind.h"
#include "formimport.h"
#include "jet/jetconversion.h"
#include "keyedcopy.h"

#include "core/progress.h"
#include "database/database.h"
#include "database/dberror.h"
#include "inspection/inspectionexport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <deque>
#include <memory>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// The bar moves one step per key rewritten and per table copied, and stays full at its end.
class BoundedSteps
{
public:
    explicit BoundedSteps(Progress &progress)
        : m_progress(progress)
    {
        m_progress.start(u"正在复制考核信息"_s, kMaximum);
    }
    ~BoundedSteps() { m_progress.finish(); }
    void advance(qsizetype by)
    {
        const int steps = int(qMin<qsizetype>(by, kMaximum - m_done));
        if (steps > 0) {
            m_done += steps;
            m_progress.step(steps);
        }
    }

private:
    static constexpr int kMaximum = 50;
    Progress &m_progress;
    int m_done = 0;
};

// Makes the private copy that the import reads; false when the file cannot be read as an
// export file of either kind. The copy is made under another name first, so that choosing the
// copy of an earlier import as the file to import works too.
bool makePrivateCopy(const QString &exportFile, const QString &copyPath, QString *error)
{
    QDir().mkpath(QFileInfo(copyPath).absolutePath());
    const QString fresh = copyPath + u".new"_s;
    QFile::remove(fresh);
    bool made = false;
    switch (exportFileKind(exportFile)) {
    case ExportFileKind::Sqlite:
        made = QFile::copy(exportFile, fresh);
        if (!made)
            *error = u"cannot copy the file"_s;
        QFile::setPermissions(fresh, QFile::permissions(fresh) | QFileDevice::WriteOwner);
        break;
    case ExportFileKind::Jet:
        made = convertJetToSqlite(exportFile, fresh, error);
        break;
    case ExportFileKind::Unknown:
        *error = u"not a database file"_s;
        break;
    }
    if (!made) {
        QFile::remove(fresh);
        return false;
    }
    QFile::remove(copyPath);
    if (!QFile::rename(fresh, copyPath)) {
        *error = u"cannot replace the earlier copy"_s;
        return false;
    }
    return true;
}

// Inspection persons that are cadres keep their cadre key only when the receiving database
// has that cadre under the same name; otherwise the key would name another person or nobody.
void checkCadreReference(const Database &target, RowValues &row)
{
    const qsizetype type = columnIndex(row, u"dxType"_s);
    const qsizetype key = columnIndex(row, u"dxId"_s);
    const qsizetype name = columnIndex(row, u"dxName"_s);
    if (type < 0 || key < 0 || row.values.at(type).toInt() != 1)
        return;
    const bool known =
        name >= 0 && cadreHeldUnderName(target, row.values.at(key).toLongLong(), row.values.at(name).toString());
    if (!known) {
        row.columns.removeAt(key);
        row.values.removeAt(key);
    }
}

} // namespace

QString cannotOpenExportMessage()
{
    return u"打开指定的数据库错误，请重新接收！"_s;
}

InspectionImportResult importInspections(Database &target, const QString &exportFile, const QString &privateCopyPath,
                                         Progress &progress)
{
    InspectionImportResult result;
    QString error;
    if (!makePrivateCopy(exportFile, privateCopyPath, &error)) {
        result.outcome = Outcome::refused(cannotOpenExportMessage());
        return result;
    }
    std::unique_ptr<Database> source = Database::open(ConnectionSettings::sqlite(privateCopyPath), &error);
    if (!source) {
        result.outcome = Outcome::refused(cannotOpenExportMessage());
        return result;
    }
    try {
        const bool fromJet = exportFileKind(exportFile) == ExportFileKind::Jet;
        if (!source->tableExists(u"tb_khManage"_s) || (!fromJet && !isExportFile(*source))) {
            result.outcome = Outcome::refused(u"所选文件不是考核信息导出文件，没有导入任何数据。"_s);
            return result;
        }

        BoundedSteps steps(progress);
        // Everything the import adds, the forms included, is one transaction.
        Transaction tx(target);
        KeyedCopy copy(*source, target);

        // The key maps stay in place while later copies rewrite references with them.
        std::deque<KeyRewrite> maps;
        const auto keyed = [&](const QString &table, const QString &key, const QList<QPair<QString, QString>> &deps,
                               const std::function<void(RowValues &)> &adjust = {}) -> const KeyRewrite & {
            const KeyRewrite &map = maps.emplace_back(
                copy.copy(u"select * from "_s + table + u" order by "_s + key, {}, table, key, adjust));
            for (const auto &[depTable, depColumn] : deps)
                copy.rewrite(depTable, depColumn, &map);
            steps.advance(map.size());
            return map;
        };

        // Forms first: the events take the receiving database's form keys.
        const FormImport forms = importReferencedForms(*source, target);
        copy.rewrite(u"tb_cp"_s, u"cpbId"_s, &forms.formKeys);
        result.formsAdded = forms.added;

        const KeyRewrite &inspections = keyed(u"tb_khManage"_s, u"id"_s,
                                              {{u"tb_khDetail"_s, u"khid"_s},
                                               {u"tb_fileLink"_s, u"groupid"_s},
                                               {u"tb_cp"_s, u"khid"_s},
                                               {u"tb_kc"_s, u"khid"_s}});
        const KeyRewrite &events = keyed(u"tb_cp"_s, u"id"_s,
                                         {{u"tb_cpby"_s, u"cpid"_s},
                                          {u"tb_CPInput"_s, u"cpid"_s},
                                          {u"tb_CpDetail"_s, u"cpid"_s},
                                          {u"tb_tjDx"_s, u"cpid"_s},
                                          {u"tb_tjInput"_s, u"cpid"_s},
                                          {u"tb_tjPage"_s, u"cpid"_s},
                                          {u"tb_tjzw"_s, u"cpid"_s}});
        keyed(u"tb_cpby"_s, u"CPBYID"_s, {{u"tb_CPInput"_s, u"CPBYID"_s}});
        // The result rows (DXID) name evaluatee rows (tb_cpdx), not inspection persons: the
        // persons are copied with nothing rewritten by their keys.
        keyed(u"tb_khDetail"_s, u"id"_s, {}, [&target](RowValues &row) { checkCadreReference(target, row); });
        keyed(u"tb_file"_s, u"id"_s, {{u"tb_fileLink"_s, u"fileID"_s}});
        keyed(u"tb_tjZw"_s, u"id"_s, {{u"tb_tjInput"_s, u"zwid"_s}});

        importEvaluateesAndResults(*source, target, events);
        steps.advance(2);
        for (const QString &table : {u"tb_fileLink"_s, u"tb_kc"_s, u"tb_CPInput"_s, u"tb_CpDetail"_s, u"tb_tjDx"_s,
                                     u"tb_tjInput"_s, u"tb_tjPage"_s}) {
            copy.copy(u"select * from "_s + table + u" order by id"_s, {}, table, u"id"_s);
            steps.advance(1);
        }
        ChangeLog::databaseChanged(target, QString::fromUtf16(changekind::InspectionsImported),
                                   u"%1次考核、%2个测评（%3）"_s.arg(inspections.size())
                                       .arg(events.size())
                                       .arg(QFileInfo(exportFile).fileName()));
        tx.commit();
        result.inspections = int(inspections.size());
        result.events = int(events.size());
    } catch (const DbError &e) {
        result.outcome = Outcome::refused(u"导入失败，没有导入任何数据：\n"_s + e.message());
        return result;
    }
    result.outcome = Outcome::success(u"数据导入完成"_s);
    return result;
}

} // namespace quorvel
