/*
 * Reads, saves and deletes single rows of tb_jc. kColumns and valuesOf list the same eleven
 * columns in the same order. saveJcRecord relies on that pairing for both its insert and its
 * update, so a new column must be added to both at the same position.
 */
#include "jcrecord.h"

#include "database/database.h"

#include <QSqlRecord>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

const QStringList kColumns{u"jclbx"_s, u"jclb"_s,    u"jcmc"_s, u"dxType"_s, u"cid"_s, u"dxName"_s,
                           u"jcjg"_s,  u"A14Z207"_s, u"jcsj"_s, u"jcyy"_s,   u"jcsm"_s};

QVariantList valuesOf(const JcRecord &r)
{
    return {r.jclbx,
            r.jclb,
            r.jcmc,
            r.dxType,
            r.cid > 0 ? QVariant(r.cid) : QVariant(),
            r.dxName,
            r.jcjg,
            r.A14Z207,
            r.jcsj.isValid() ? QVariant(r.jcsj) : QVariant(QMetaType(QMetaType::QDate)),
            r.jcyy,
            r.jcsm};
}

} // namespace

std::optional<JcRecord> readJcRecord(const Database &db, int id)
{
    QSqlQuery q = db.query(u"select * from tb_jc where id=?"_s, {id});
    if (!q.next())
        return std::nullopt;
    const QSqlRecord row = q.record();
    JcRecord r;
    r.id = id;
    r.jclbx = row.value(u"jclbx"_s).toString();
    r.jclb = row.value(u"jclb"_s).toString();
    r.jcmc = row.value(u"jcmc"_s).toString();
    r.dxType = row.value(u"dxType"_s).toInt();
    // A NULL cid reads back as 0, the same value that valuesOf turns back into NULL.
    r.cid = row.value(u"cid"_s).toInt();
    r.dxName = row.value(u"dxName"_s).toString();
    r.jcjg = row.value(u"jcjg"_s).toString();
    r.A14Z207 = row.value(u"A14Z207"_s).toString();
    r.jcsj = row.value(u"jcsj"_s).toDate();
    r.jcyy = row.value(u"jcyy"_s).toString();
    r.jcsm = row.value(u"jcsm"_s).toString();
    return r;
}

Outcome saveJcRecord(const Database &db, JcRecord &record)
{
    if (record.dxName.trimmed().isEmpty())
        return Outcome::refused(u"请选择奖惩对象!"_s);
    if (record.id <= 0) {
        // The value insert returns for the id column is written into record.id. Saving the same
        // record again therefore takes the update path.
        record.id = int(db.insert(u"tb_jc"_s, kColumns, valuesOf(record), u"id"_s));
        return Outcome::success();
    }
    QVariantList values = valuesOf(record);
    values << record.id;
    // The join gives "jclbx=?,…,jcsm", and the tail adds "=? where id=?". That makes twelve
    // placeholders, matching the eleven values plus the appended id.
    db.execute(u"update tb_jc set "_s + kColumns.join(u"=?,"_s) + u"=? where id=?"_s, values);
    return Outcome::success();
}

void deleteJcRecord(const Database &db, int id)
{
    // The delete keyword comes from the database's dialect rather than being written here.
    db.execute(db.dialect().sqlDelete() + u" from tb_jc where id=?"_s, {id});
}

} // namespace quorvel
