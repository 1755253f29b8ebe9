#pragma once

#include <QString>

namespace quorvel {

class Database;

/// The cadre link setting of the link dialog: the rows of group "Pellmire" in `tb_conf`, with
/// the server password kept in the credential store instead of the table.
struct CadreLinkSettings
{
    bool enabled = false;
    bool fileDatabase = false; // "单机版": a database file; otherwise "网络版", a server
    QString filePath;
    QString server;
    QString user;
    QString password;

    static CadreLinkSettings read(const Database &db);
    /// Enabled: "启用" = "1" and the items of the chosen kind (the other kind's items keep
    /// their values). Disabled: only "启用" = "0". The password goes to the credential store and
    /// any clear-text copy left in `tb_conf` by older versions is emptied. One transaction.
    /// Returns false when the password could be kept for this run only (no credential store).
    bool write(Database &db) const;
};

/// The unit name of the home page (("系统信息", "注册用户")), or the default text when none is
/// stored.
QString homeUnitName(const Database &db);
QString defaultHomeUnitName();
void storeHomeUnitName(const Database &db, const QString &name);

} // namespace quorvel
