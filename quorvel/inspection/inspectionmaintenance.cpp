#include "inspectionmaintenance.h"

#include "core/progress.h"
#include "database/database.h"

#include <QSaveFile>

#include <tuple>
#include <vector>

namespace quorvel {

using namespace Qt::StringLiterals;

int upgradeInspectionData(Database &db, Progress &progress)
{
    std::vector<std::tuple<int, int, int>> persons; // id, dxId, khID
    {
        QSqlQuery q = db.query(u"select id, dxId, khID from tb_khDetail order by id"_s);
        while (q.next())
            persons.emplace_back(q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt());
    }
    progress.start(u"正在升级考察数据"_s, int(persons.size()));
    int changed = 0;
    Transaction tx(db);
    for (const auto &[id, dxId, khId] : persons) {
        changed +=
            db.execute(u"update tb_CPS set dxid=? where dxid=? and CPID in (select id from tb_cp where khID=?)"_s,
                       {id, dxId, khId});
        progress.step();
    }
    tx.commit();
    progress.finish();
    return changed;
}

QStringList emptyDocumentReport(const Database &db, Progress &progress)
{
    // Only the keys and sizes are read first, so large documents are never loaded.
    std::vector<std::pair<int, QString>> empty;
    {
        QSqlQuery q = db.query(u"select id, fileName, coalesce(length(Binfile), 0) from tb_file order by id"_s);
        while (q.next()) {
            if (q.value(2).toLongLong() == 0)
                empty.emplace_back(q.value(0).toInt(), q.value(1).toString());
        }
    }
    progress.start(u"正在检查文档材料完整性..."_s, int(empty.size()));
    QStringList lines;
    for (const auto &[id, fileName] : empty) {
        QSqlQuery owner = db.query(
            u"select khName, khbz from tb_khManage where id in (select groupid from tb_fileLink where fileID=?)"_s,
            {id});
        lines << (owner.next() ? owner.value(0).toString() + u"   "_s + owner.value(1).toString() : u"   "_s);
        lines << fileName;
        lines << u"------------------------------------------------------"_s;
        progress.step();
    }
    progress.finish();
    return lines;
}

bool writeReportFile(const QString &path, const QStringList &lines, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        *error = file.errorString();
        return false;
    }
    for (const QString &line : lines)
        file.write((line + u'\n').toUtf8());
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace quorvel
