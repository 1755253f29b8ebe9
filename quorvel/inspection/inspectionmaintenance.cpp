#include "inspectionmaintenance.h"

#include "core/progress.h"
#include "database/database.h"
#include "database/helpers/preparedstatement.h"

#include <QHash>
#include <QPair>
#include <QSaveFile>

#include <tuple>
#include <vector>

namespace quorvel {

using namespace Qt::StringLiterals;

int upgradeInspectionData(Database &db, Progress &progress)
{
    // The whole map is built before anything is written: applying it row by row would rewrite
    // a key that an earlier person row has just written (rows (5, dxId 2) and (6, dxId 5) would
    // merge the results of two persons under 6). Where an inspection lists one person key
    // twice, the first row in key order takes it, as the first update did.
    QHash<QPair<int, int>, int> personRow; // (khID, dxId) → tb_khDetail.id
    int personRows = 0;
    {
        QSqlQuery q = db.query(u"select id, dxId, khID from tb_khDetail where dxId is not null order by id"_s);
        while (q.next()) {
            personRow.insert({q.value(2).toInt(), q.value(1).toInt()}, q.value(0).toInt());
            ++personRows;
        }
    }
    progress.start(u"正在升级考察数据"_s, personRows);
    // The events of inspections whose result rows still hold person keys. An event whose result
    // rows all name rows of its own evaluatee list is already keyed the way this program keys
    // them, and stays as it is.
    std::vector<std::pair<int, int>> events; // tb_cp.id, khID
    {
        QSqlQuery q = db.query(u"select p.id, p.khID from tb_cp p where p.khID is not null and exists "
                               u"(select 1 from tb_CPS s where s.CPID=p.id and not exists "
                               u"(select 1 from tb_cpdx d where d.id=s.DXID and d.cpid=p.id)) order by p.id"_s);
        while (q.next())
            events.emplace_back(q.value(0).toInt(), q.value(1).toInt());
    }
    int changed = 0;
    Transaction tx(db);
    PreparedStatement update(db, u"update tb_CPS set DXID=? where id=?"_s);
    for (const auto &[eventId, khId] : events) {
        std::vector<std::pair<int, int>> rows; // tb_CPS.id, new DXID
        QSqlQuery q = db.query(u"select id, DXID from tb_CPS where CPID=? and DXID is not null"_s, {eventId});
        while (q.next()) {
            const auto found = personRow.constFind({khId, q.value(1).toInt()});
            if (found != personRow.constEnd())
                rows.emplace_back(q.value(0).toInt(), *found);
        }
        for (const auto &[rowId, dxid] : rows) {
            update.run({dxid, rowId});
            ++changed;
        }
    }
    tx.commit();
    progress.step(personRows);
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
