#include "formimport.h"

#include "database/database.h"

#include <QSqlQuery>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

QStringList indicatorsOf(const Database &db, const QVariant &formId)
{
    QStringList names;
    QSqlQuery q = db.query(u"select cpi from tb_cpbi where bid=? order by ord, id"_s, {formId});
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// The receiving database's form that matches the export file's form, or 0.
qint64 matchingForm(const Database &source, Database &target, const QVariant &formId)
{
    const QVariant name = source.scalar(u"select name from tb_cpb where id=?"_s, {formId});
    const QStringList indicators = indicatorsOf(source, formId);
    QSqlQuery candidates = target.query(u"select id from tb_cpb where name=? order by id"_s, {name.toString()});
    QList<qint64> ids;
    while (candidates.next())
        ids << candidates.value(0).toLongLong();
    for (const qint64 id : ids) {
        if (indicatorsOf(target, id) == indicators)
            return id;
    }
    return 0;
}

} // namespace

FormImport importReferencedForms(const Database &source, Database &target)
{
    FormImport result;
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
        if (!sourceHasForms || source.scalar(u"select count(*) from tb_cpb where id=?"_s, {formId}).toInt() == 0) {
            result.formKeys.insert(oldKey, QString());
            continue;
        }
        if (const qint64 present = matchingForm(source, target, formId)) {
            result.formKeys.insert(oldKey, QString::number(present));
            continue;
        }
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
        result.formKeys.insert(oldKey, form.value(oldKey));
        ++result.added;
    }
    return result;
}

} // namespace quorvel
