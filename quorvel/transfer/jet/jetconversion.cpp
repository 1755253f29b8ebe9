#include "jetconversion.h"

#include "jetfile.h"

#include "database/database.h"
#include "database/dberror.h"

#include <QFile>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// Names come from the file: always quoted as identifiers.
QString quoted(QString name)
{
    name.replace(u'"', u"\"\""_s);
    return u'"' + name + u'"';
}

QString declaredType(JetFile::ColumnKind kind)
{
    switch (kind) {
    case JetFile::ColumnKind::Integer:
    case JetFile::ColumnKind::Boolean:
        return u"integer"_s;
    case JetFile::ColumnKind::Real:
        return u"real"_s;
    case JetFile::ColumnKind::Bytes:
        return u"blob"_s;
    case JetFile::ColumnKind::Date:
        return u"datetime"_s;
    case JetFile::ColumnKind::Text:
        break;
    }
    return u"text"_s;
}

bool copyTables(const JetFile &jet, Database &db, QString *error)
{
    Transaction tx(db);
    for (const QString &table : jet.tables()) {
        const QList<JetFile::Column> columns = jet.columns(table);
        if (columns.isEmpty())
            continue;
        QStringList definitions, names, marks;
        for (const JetFile::Column &column : columns) {
            definitions << quoted(column.name) + u' ' + declaredType(column.kind);
            names << quoted(column.name);
            marks << u"?"_s;
        }
        db.execute(u"create table "_s + quoted(table) + u" ("_s + definitions.join(u", "_s) + u")"_s);
        const QString insert = u"insert into "_s + quoted(table) + u" ("_s + names.join(u", "_s) + u") values ("_s
                               + marks.join(u", "_s) + u")"_s;
        if (!jet.readRows(
                table, [&](const QVariantList &values) { db.execute(insert, values); }, error))
            return false;
    }
    tx.commit();
    return true;
}

} // namespace

bool convertJetToSqlite(const QString &jetPath, const QString &sqlitePath, QString *error)
{
    QFile::remove(sqlitePath);
    std::unique_ptr<JetFile> jet = JetFile::open(jetPath, error);
    if (!jet)
        return false;
    {
        QFile create(sqlitePath);
        if (!create.open(QIODevice::WriteOnly)) {
            *error = create.errorString();
            return false;
        }
    }
    bool ok = false;
    {
        std::unique_ptr<Database> db = Database::open(ConnectionSettings::sqlite(sqlitePath), error);
        if (db) {
            try {
                ok = copyTables(*jet, *db, error);
            } catch (const DbError &e) {
                *error = e.message();
            }
        }
    }
    if (!ok)
        QFile::remove(sqlitePath);
    return ok;
}

} // namespace quorvel
