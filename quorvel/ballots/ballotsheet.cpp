/*
 * Reads an event's ballot sheets from tb_cpby and derives values from them. Both loaders share one
 * column list and one row converter. The converter splits the stored names into exactly mNum
 * places. The file also counts a sheet's mark positions through a laid-out sheet model and
 * proposes an export file name.
 */
#include "ballotsheet.h"

#include "database/database.h"
#include "core/textfile.h"
#include "forms/sheetfactory.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace quorvel {

namespace {

using namespace Qt::StringLiterals;

BallotSheet sheetFrom(const QSqlQuery &q)
{
    // The names are padded or cut to mNum (column 2), so names.size() equals mNum whenever mNum is
    // positive.
    return {q.value(0).toInt(), q.value(1).toInt(),    q.value(2).toInt(),
            q.value(3).toInt(), q.value(4).toString(), sheetNames(q.value(5).toString(), q.value(2).toInt())};
}

const QString kSheetColumns = u"select cpbyid,cpid,mNum,RevP,name,xms from tb_cpby "_s;

} // namespace

std::vector<BallotSheet> loadSheets(const Database &db, int cpid)
{
    std::vector<BallotSheet> sheets;
    QSqlQuery q = db.query(kSheetColumns + u"where cpid=? order by cpbyid"_s, {cpid});
    while (q.next())
        sheets.push_back(sheetFrom(q));
    return sheets;
}

std::optional<BallotSheet> loadSheet(const Database &db, int cpbyid)
{
    QSqlQuery q = db.query(kSheetColumns + u"where cpbyid=?"_s, {cpbyid});
    if (!q.next())
        return std::nullopt;
    return sheetFrom(q);
}

QStringList sheetNames(const QString &xms, int places)
{
    QStringList names = TextFile::lines(xms);
    // Example: three lines with places 5 give those three plus two empty names; with places 2 only
    // the first two remain; places 0 keeps them as read.
    if (places > 0) {
        while (names.size() < places)
            names << QString();
        names = names.mid(0, places);
    }
    return names;
}

int sheetPositionCount(const Database &db, int formId, const QStringList &names, QString *refusal)
{
    QString why;
    const std::unique_ptr<SheetModel> sheet = createSheet(db, formId, &why);
    if (!sheet) {
        if (refusal)
            *refusal = why.isEmpty() ? u"测评表不存在或无法显示，不能读入选票。"_s : why;
        return 0;
    }
    sheet->setNames(names);
    return sheet->positionCount();
}

QString proposedExportName(const Database &db, int cpid, const std::optional<BallotSheet> &sheet)
{
    QString name;
    if (sheet)
        name = sheet->names.value(0) + u"等"_s + QString::number(sheet->mNum) + u"人"_s;
    else
        name = db.scalar(u"select cpmc from tb_cp where id=?"_s, {cpid}).toString();
    // A name is a file name here, not a path: characters that would lead elsewhere are replaced.
    static const QRegularExpression unsafe(uR"([\\/:*?"<>|])"_s);
    // Example: first name "a/b" with mNum 3 becomes "a_b等3人.txt".
    name.replace(unsafe, u"_"_s);
    return name + u".txt"_s;
}

} // namespace quorvel
