/*
 * Keeps the administrator accounts in tb_manager: listing, the login check with its optional SysR
 * column, saving with validation and hashing, and the delete check that protects the last super
 * administrator. Every method goes through the shared Database and reads fresh rows each time, so
 * nothing is cached between calls. Refusals return before any write. Passwords are compared only
 * as hashes from PasswordHash, which mixes in the user name.
 */
#include "manageraccounts.h"

#include "passwordhash.h"

#include "core/numbers.h"
#include "database/database.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace quorvel {

namespace {

// The column order fixes the indices accountFrom reads: 0 id, 1 userName, 2 ks, and 3 righ_ into
// rights.
const QString kAccountColumns = QStringLiteral("id,userName,ks,righ_");

ManagerAccount accountFrom(const QSqlQuery &q)
{
    return {VarInt(q.value(0)), VarText(q.value(1)), VarText(q.value(2)), VarText(q.value(3))};
}

} // namespace

ManagerAccounts::ManagerAccounts(Database &db)
    : m_db(db)
{
}

bool ManagerAccounts::hasAccounts() const
{
    return VarInt(m_db.scalar(QStringLiteral("select count(*) from tb_manager"))) > 0;
}

QList<ManagerAccount> ManagerAccounts::accounts() const
{
    QList<ManagerAccount> list;
    QSqlQuery q =
        m_db.query(QStringLiteral("select ") + kAccountColumns + QStringLiteral(" from tb_manager order by id"));
    while (q.next())
        list << accountFrom(q);
    return list;
}

ManagerAccount ManagerAccounts::account(int id) const
{
    QSqlQuery q =
        m_db.query(QStringLiteral("select ") + kAccountColumns + QStringLiteral(" from tb_manager where id=?"), {id});
    return q.next() ? accountFrom(q) : ManagerAccount{};
}

ManagerAccounts::LoginResult ManagerAccounts::login(const QString &userName, const QString &password) const
{
    // With no accounts at all, any name and password are accepted.
    if (!hasAccounts())
        return {Outcome::success()};
    // SysR is selected only when the column exists, and only then does it become value 1 of the
    // row.
    const bool hasSysR = m_db.columnExists(QStringLiteral("tb_manager"), QStringLiteral("SysR"));
    QSqlQuery q = m_db.query(QStringLiteral("select pw") + (hasSysR ? QStringLiteral(",SysR") : QString())
                                 + QStringLiteral(" from tb_manager where userName=? order by id"),
                             {userName});
    // Only the lowest-id row with that name is checked; a second account with the same name is
    // never tried.
    if (!q.next())
        return {Outcome::refused(QStringLiteral("用户名不存在，请重新输入")), LoginField::UserName};
    if (VarText(q.value(0)) != PasswordHash(password, userName))
        return {Outcome::refused(QStringLiteral("口令错误，请重新输入")), LoginField::Password};
    if (hasSysR) {
        // A value of 0 means no restriction; otherwise bit 2 is needed, so 3 passes and 1 is
        // refused.
        const int sysR = VarInt(q.value(1));
        if (sysR != 0 && !(sysR & 2))
            return {Outcome::refused(QStringLiteral("无使用权限!"))};
    }
    return {Outcome::success()};
}

bool ManagerAccounts::argumentLogin(const QString &userName, const QString &password) const
{
    QSqlQuery q = m_db.query(QStringLiteral("select pw from tb_manager where userName=? order by id"), {userName});
    return q.next() && VarText(q.value(0)) == PasswordHash(password, userName);
}

ManagerAccounts::SaveResult ManagerAccounts::save(const AccountInput &input, int editId) const
{
    if (input.userName.isEmpty())
        return {Outcome::refused(QStringLiteral("用户名不能为空.")), AccountField::UserName};
    if (input.password.isEmpty())
        return {Outcome::refused(QStringLiteral("口令不能为空.")), AccountField::Password};
    if (input.password != input.confirmation)
        return {Outcome::refused(QStringLiteral("两次输入的口令不一致，请重新输入")), AccountField::Password, true};
    // The first account must carry cadre editing, so its digits begin with 2, 3, 6 or 7.
    if (!hasAccounts() && !input.rights.cadreEditing)
        return {Outcome::refused(QStringLiteral("必须先设置一个超级管理员（具有添加删除其他管理员的权限）．"))};

    // The hash covers the user name, so it is always recomputed from the entered password, even
    // when only the name changes.
    const QString hash = PasswordHash(input.password, input.userName);
    const QString digits = input.rights.toDigits();
    SaveResult result{Outcome::success()};
    if (editId == 0) {
        result.id = int(m_db.insert(
            QStringLiteral("tb_manager"),
            {QStringLiteral("userName"), QStringLiteral("pw"), QStringLiteral("clew"), QStringLiteral("righ_")},
            {input.userName, hash, true, digits}, QStringLiteral("id")));
    } else {
        m_db.execute(QStringLiteral("update tb_manager set userName=?,pw=?,clew=?,righ_=? where id=?"),
                     {input.userName, hash, true, digits, editId});
        result.id = editId;
    }
    return result;
}

Outcome ManagerAccounts::checkDelete(int id) const
{
    if (id <= 0)
        return Outcome::refused(QStringLiteral("请先在表格中选择要删除的项."));
    // The check applies only while other accounts exist; a lone account may always be deleted.
    const int count = VarInt(m_db.scalar(QStringLiteral("select count(*) from tb_manager")));
    const QString digits = VarText(m_db.scalar(QStringLiteral("select righ_ from tb_manager where id=?"), {id}));
    if (count > 1 && isSuperAdministrator(digits)) {
        // These are the same leading digits isSuperAdministrator tests, counted over all rows; a
        // count of 1 means the selected account is the only super administrator.
        const int supers = VarInt(m_db.scalar(QStringLiteral(
            "select count(*) from tb_manager where (righ_ like '2%') or (righ_ like '3%') or (righ_ like '7%')")));
        if (supers == 1)
            return Outcome::refused(QStringLiteral("必须先删除其他用户，才能删除超级管理员."));
    }
    return Outcome::success();
}

void ManagerAccounts::remove(int id) const
{
    m_db.execute(QStringLiteral("delete from tb_manager where id=?"), {id});
}

bool argumentLoginSucceeds(Database &db, const QStringList &arguments)
{
    if (arguments.isEmpty())
        return false;
    // A missing second argument becomes an empty password, which is hashed like any other.
    const QString password = arguments.size() > 1 ? arguments.at(1) : QString();
    return ManagerAccounts(db).argumentLogin(arguments.at(0), password);
}

} // namespace quorvel
