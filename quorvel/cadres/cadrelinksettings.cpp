/*
 * Stores the cadre link settings as rows of group kGroup in tb_conf, through ConfSet and ConfGet,
 * while the server password goes to the credential store. The same file reads and stores the home
 * unit name kept under ("系统信息", "注册用户").
 */
#include "cadrelinksettings.h"

#include "core/credentialstore.h"
#include "database/database.h"
#include "database/datamodule.h"
#include "database/helpers/confstore.h"

namespace quorvel {

namespace {

const QString kGroup = QStringLiteral("Pellmire");

// Converts a UTF-16 literal into a configuration item name.
QString item(const char16_t *name)
{
    return QString::fromUtf16(name);
}

} // namespace

CadreLinkSettings CadreLinkSettings::read(const Database &db)
{
    const CadreLinkConfig config = CadreLinkConfig::read(db);
    // The fields are copied from CadreLinkConfig in the struct's declaration order.
    return {config.enabled, config.isFile, config.filePath, config.server, config.user, config.password};
}

bool CadreLinkSettings::write(Database &db) const
{
    Transaction transaction(db);
    bool passwordKept = true;
    if (!enabled) {
        ConfSet(db, kGroup, item(u"启用"), QStringLiteral("0"));
    } else if (fileDatabase) {
        ConfSet(db, kGroup, item(u"启用"), QStringLiteral("1"));
        ConfSet(db, kGroup, item(u"数据库类型"), QStringLiteral("1"));
        ConfSet(db, kGroup, item(u"数据库路径"), filePath);
    } else {
        ConfSet(db, kGroup, item(u"启用"), QStringLiteral("1"));
        ConfSet(db, kGroup, item(u"数据库类型"), QStringLiteral("2"));
        ConfSet(db, kGroup, item(u"服务器"), server);
        ConfSet(db, kGroup, item(u"登录用户"), user);
        // The stored value is cleared only when it is non-empty, which avoids a write in the usual
        // case.
        if (!ConfGet(db, kGroup, item(u"登录口令")).isEmpty())
            ConfSet(db, kGroup, item(u"登录口令"), QString());
        // The credential store is not part of the transaction. Its result becomes the return
        // value, and the table rows are committed either way.
        passwordKept = CredentialStore::write(QString::fromUtf16(credentialkeys::LinkPassword), password);
    }
    transaction.commit();
    return passwordKept;
}

QString defaultHomeUnitName()
{
    return QStringLiteral("Corvane科技（双击修改为您单位名称）");
}

QString homeUnitName(const Database &db)
{
    const QString name = ConfGet(db, QStringLiteral("系统信息"), QStringLiteral("注册用户"));
    // An empty or missing value falls back to the default text.
    return name.isEmpty() ? defaultHomeUnitName() : name;
}

void storeHomeUnitName(const Database &db, const QString &name)
{
    ConfSet(db, QStringLiteral("系统信息"), QStringLiteral("注册用户"), name);
}

} // namespace quorvel
