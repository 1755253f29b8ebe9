/*
 * Brings into the receiving database every form that the export file's events refer to. It reuses
 * an existing form whose scoring signature matches and copies the form otherwise. The signature is
 * a list of canonical texts: the form's columns, then for each indicator in ord order a marker,
 * its group name and its columns. formKeys maps each used form key to the receiving key, or to an
 * empty text for forms the file lacks, and the caller applies it to tb_cp.cpbId.
 */
#include "formimport.h"

#include "database/database.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// What decides how a ballot of the form is read and scored: the layout, the rater categories
// with their weights, the grade texts and scores, and every indicator with its group, weight,
// option count, texts and scores. Keys, the "retired" flag and dates are left out.
const QStringList kFormColumns{u"name"_s,    u"khmethod"_s, u"btype"_s,   u"bzgb"_s,   u"iNum"_s, u"mNum"_s,
                               u"tbrlb1"_s,  u"tbrlb2"_s,   u"tbrlb3"_s,  u"tbrlb4"_s, u"qz1"_s,  u"qz2"_s,
                               u"qz3"_s,     u"qz4"_s,      u"a"_s,       u"b"_s,      u"c"_s,    u"d"_s,
                               u"azh"_s,     u"bzh"_s,      u"czh"_s,     u"dzh"_s,    u"av"_s,   u"bv"_s,
                               u"cv"_s,      u"dv"_s,       u"avzh"_s,    u"bvzh"_s,   u"cvzh"_s, u"dvzh"_s,
                               u"optNum1"_s, u"optNum2"_s,  u"qqItem1"_s, u"qqItem2"_s};
// Form and indicator keys are left out so the comparison works across databases; the group key
// cpgId is compared through the group's name instead.
const QStringList kIndicatorColumns{u"cpi"_s,    u"ord"_s,    u"fv"_s,     u"qz"_s,   u"itemnum"_s,
                                    u"idesc1"_s, u"ifz1"_s,   u"idesc2"_s, u"ifz2"_s, u"idesc3"_s,
                                    u"ifz3"_s,   u"idesc4"_s, u"ifz4"_s};

// One value as both engines and both kinds of export file give it: numbers by their value
// (5, 5.0 and "5" alike), a missing value as an empty text.
QString canonical(const QVariant &value)
{
    if (value.isNull())
        return QString();
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    if (isNumber)
        return QString::number(number, 'g', 15);
    return value.toString();
}

QStringList valuesOf(const QSqlRecord &record, const QStringList &columns)
{
    QStringList values;
    for (const QString &column : columns)
        values << canonical(record.value(column));
    return values;
}

QStringList signatureOf(const Database &db, const QVariant &formId)
{
    QStringList signature;
    {
        QSqlQuery q = db.query(u"select * from tb_cpb where id=?"_s, {formId});
        // A form key with no row adds nothing for the form itself.
        if (q.next())
            signature << valuesOf(q.record(), kFormColumns);
    }
    QHash<QString, QString> groupNames;
    // Without a group table every indicator's group name is empty.
    if (db.tableExists(u"tb_cpbg"_s)) {
        QSqlQuery q = db.query(u"select * from tb_cpbg where bid=?"_s, {formId});
        while (q.next())
            groupNames.insert(canonical(q.record().value(u"id"_s)), q.record().value(u"cpgName"_s).toString());
    }
    QSqlQuery q = db.query(u"select * from tb_cpbi where bid=? order by ord, id"_s, {formId});
    while (q.next()) {
        const QSqlRecord r = q.record();
        // Each indicator begins with "|" and indicators come in ord, then id order, so the same
        // indicators in another order give a different signature.
        signature << u"|"_s << groupNames.value(canonical(r.value(u"cpgId"_s))) << valuesOf(r, kIndicatorColumns);
    }
    return signature;
}

// The receiving database's form that matches the export file's form in every respect above, or 0.
qint64 matchingForm(const Database &source, Database &target, const QVariant &formId)
{
    const QVariant name = source.scalar(u"select name from tb_cpb where id=?"_s, {formId});
    const QStringList wanted = signatureOf(source, formId);
    // Only forms with the same name are candidates, lowest key first, so the first match by key
    // order wins.
    QSqlQuery candidates = target.query(u"select id from tb_cpb where name=? order by id"_s, {name.toString()});
    QList<qint64> ids;
    // The ids are gathered before signatureOf runs its own queries on the target.
    while (candidates.next())
        ids << candidates.value(0).toLongLong();
    for (const qint64 id : ids) {
        if (signatureOf(target, id) == wanted)
            return id;
    }
    return 0;
}

} // namespace

FormImport importReferencedForms(const Database &source, Database &target)
{
    FormImport result;
    // A file without an events table yields an empty result.
    if (!source.tableExists(u"tb_cp"_s))
        return result;
    const bool sourceHasForms = source.tableExists(u"tb_cpb"_s);
    QList<qint64> used;
    {
        QSqlQuery q = source.query(u"select distinct cpbId from tb_cp where cpbId is not null order by cpbId"_s);
        while (q.next())
            used << q.value(0).toLongLong();
    }
    for (const qint64 formId : used) {
        const QString oldKey = QString::number(formId);
        // A referenced form the file does not hold maps to an empty text, which clears the
        // reference.
        if (!sourceHasForms || source.scalar(u"select count(*) from tb_cpb where id=?"_s, {formId}).toInt() == 0) {
            result.formKeys.insert(oldKey, QString());
            continue;
        }
        if (const qint64 present = matchingForm(source, target, formId)) {
            result.formKeys.insert(oldKey, QString::number(present));
            continue;
        }
        // The form row is copied first so its key map can be registered for groups, indicators and
        // templates before they are copied; groups likewise precede indicators, whose cpgId is
        // rewritten with the group map.
        KeyedCopy formCopy(source, target);
        const KeyRewrite form = formCopy.copy(u"select * from tb_cpb where id=?"_s, {formId}, u"tb_cpb"_s, u"id"_s);
        formCopy.rewrite(u"tb_cpbg"_s, u"bid"_s, &form);
        formCopy.rewrite(u"tb_cpbi"_s, u"bid"_s, &form);
        formCopy.rewrite(u"tb_cpbdoc"_s, u"cpbid"_s, &form);
        const KeyRewrite groups =
            formCopy.copy(u"select * from tb_cpbg where bid=? order by id"_s, {formId}, u"tb_cpbg"_s, u"id"_s);
        formCopy.rewrite(u"tb_cpbi"_s, u"cpgId"_s, &groups);
        formCopy.copy(u"select * from tb_cpbi where bid=? order by id"_s, {formId}, u"tb_cpbi"_s, u"id"_s);
        formCopy.copy(u"select * from tb_cpbdoc where cpbid=? order by id"_s, {formId}, u"tb_cpbdoc"_s, u"id"_s);
        // The form map holds just this one old key and its new key.
        result.formKeys.insert(oldKey, form.value(oldKey));
        ++result.added;
    }
    return result;
}

} // namespace quorvel
