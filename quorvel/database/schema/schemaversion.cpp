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
} // namespace schemaversion

double readSchemaVersion(const Database &db)
{
    const QVariant value = db.scalar(u"select ItemV from tb_conf where GID=? and ItemID=?"_s,
                                     {schemaversion::group(), schemaversion::item()});
    if (!value.isValid() || value.isNull())
        return 0;
    bool ok = false;
    const double version = value.toString().trimmed().toDouble(&ok);
    return ok ? version : 0;
}

void writeSchemaVersion(const Database &db, const QString &versionText)
{
    const int updated = db.execute(u"update tb_conf set ItemV=? where GID=? and ItemID=?"_s,
                                   {versionText, schemaversion::group(), schemaversion::item()});
    if (updated > 0)
        return;
    db.execute(u"insert into tb_conf (GID, ItemID, ItemV) values (?, ?, ?)"_s,
               {schemaversion::group(), schemaversion::item(), versionText});
}

} // namespace quorvel
