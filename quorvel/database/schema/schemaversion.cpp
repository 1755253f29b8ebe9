/*
 * Keeps the schema version and the revision counters as text rows of tb_conf under one group,
 * keyed by ("考核系统", item). Readers turn a missing, null or non-numeric value into 0. Writers first
 * update the matching rows and insert only when none matched, so writing the same item again does
 * not add a row.
 */
#include "schemaversion.h"

#include "core/appversion.h"
#include "database/database.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace schemaversion {
QString group()
{
    return u"考核系统"_s;
}
QString item()
{
    return u"Version"_s;
}
QString currentText()
{
    return QString::fromLatin1(kSchemaVersionText);
}
double current()
{
    return currentText().toDouble();
}
QString indexRevisionItem()
{
    return u"IndexRevision"_s;
}
QString codeListRevisionItem()
{
    return u"CodeListRevision"_s;
}
} // namespace schemaversion

namespace {

void writeSetting(const Database &db, const QString &item, const QString &text)
{
    const int updated =
        db.execute(u"update tb_conf set ItemV=? where GID=? and ItemID=?"_s, {text, schemaversion::group(), item});
    // A new row is inserted only when the update matched nothing. When several rows match, all of
    // them get the text.
    if (updated > 0)
        return;
    db.execute(u"insert into tb_conf (GID, ItemID, ItemV) values (?, ?, ?)"_s, {schemaversion::group(), item, text});
}

} // namespace

int readSchemaRevision(const Database &db, const QString &item)
{
    const QVariant value =
        db.scalar(u"select ItemV from tb_conf where GID=? and ItemID=?"_s, {schemaversion::group(), item});
    bool ok = false;
    // Surrounding spaces are dropped first. A missing row gives an empty string, which fails the
    // conversion and yields 0. For example, " 3 " reads as 3, while "1.5" fails toInt and reads as
    // 0.
    const int revision = value.toString().trimmed().toInt(&ok);
    return ok ? revision : 0;
}

void writeSchemaRevision(const Database &db, const QString &item, int revision)
{
    writeSetting(db, item, QString::number(revision));
}

double readSchemaVersion(const Database &db)
{
    const QVariant value = db.scalar(u"select ItemV from tb_conf where GID=? and ItemID=?"_s,
                                     {schemaversion::group(), schemaversion::item()});
    // No row (invalid variant) or a SQL NULL in ItemV gives 0 before any conversion is tried.
    if (!value.isValid() || value.isNull())
        return 0;
    bool ok = false;
    const double version = value.toString().trimmed().toDouble(&ok);
    return ok ? version : 0;
}

void writeSchemaVersion(const Database &db, const QString &versionText)
{
    writeSetting(db, schemaversion::item(), versionText);
}

} // namespace quorvel
