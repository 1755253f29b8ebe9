/*
 * Tests ManagerAccounts on each available database engine. It covers the first-account rule, the
 * order of save refusals, login messages, the optional SysR column, duplicate names, editing and
 * deletion. SetUp gives every test a fresh ScratchDatabase with the schema created, so rows never
 * carry over between tests or engines. Rows inserted by plain SQL with known hashes show that the
 * stored form is exactly what PasswordHash yields.
 */
#include "accounts/manageraccounts.h"
#include "accounts/passwordhash.h"

#include "database/database.h"
#include "database/schema/schemacreator.h"
#include "testdatabase.h"

#include <gtest/gtest.h>

using namespace quorvel;
using quorvel::test::ScratchDatabase;

namespace {

// Builds QStrings from UTF-16 literals so the Chinese names and messages compare exactly.
QString s(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// The password is passed as both password and confirmation, so the mismatch check never fires.
// Rights default to all.
AccountInput input(const QString &user, const QString &password, ManagerRights rights = ManagerRights::all())
{
    return {user, password, password, rights};
}

} // namespace

// Each test runs once per DbEngine listed by availableEngines(); see the INSTANTIATE line at the
// end.
class ManagerAccountsTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    void SetUp() override
    {
        scratch = std::make_unique<ScratchDatabase>(GetParam());
        createSchema(scratch->db());
    }
    Database &db() { return scratch->db(); }
    std::unique_ptr<ScratchDatabase> scratch;
};

TEST_P(ManagerAccountsTest, FirstAccountNeedsCadreEditingAndIsStoredHashed)
{
    ManagerAccounts accounts(db());
    EXPECT_FALSE(accounts.hasAccounts());
    // With an empty table any name and password log in.
    EXPECT_TRUE(accounts.login(s(u"谁"), s(u"x")).outcome.ok); // nobody to check against

    ManagerRights noCadre = ManagerRights::all();
    noCadre.cadreEditing = false;
    // Id 0 means a new row.
    auto refused = accounts.save(input(s(u"管理员"), s(u"密码123"), noCadre), 0);
    EXPECT_FALSE(refused.outcome.ok);
    EXPECT_EQ(refused.outcome.message, s(u"必须先设置一个超级管理员（具有添加删除其他管理员的权限）．"));
    EXPECT_FALSE(accounts.hasAccounts());

    auto saved = accounts.save(input(s(u"管理员"), s(u"密码123")), 0);
    ASSERT_TRUE(saved.outcome.ok);
    const QString pw = db().scalar(QStringLiteral("select pw from tb_manager where id=?"), {saved.id}).toString();
    // This is the same hash passwordhash_test expects for this password and name, so the column
    // holds the hash, not the password.
    EXPECT_EQ(pw, QStringLiteral("6353c72a1237c6c2f41dcfda174b82f1"));
    EXPECT_EQ(db().scalar(QStringLiteral("select righ_ from tb_manager")).toString(), QStringLiteral("733333"));

    // Once an account exists, later ones need not have the right.
    EXPECT_TRUE(accounts.save(input(QStringLiteral("clerk"), QStringLiteral("p"), noCadre), 0).outcome.ok);
}

TEST_P(ManagerAccountsTest, SaveRefusalsInOrder)
{
    ManagerAccounts accounts(db());
    struct Case
    {
        AccountInput in;
        const char16_t *message;
        ManagerAccounts::AccountField focus;
        bool clear;
    };
    // Each case passes every earlier check and fails exactly one. So an empty name is reported
    // before an empty password, and that before a mismatch. Only the mismatch asks for both
    // password edits to be cleared.
    const Case cases[] = {
        {{QString(), QStringLiteral("p"), QStringLiteral("p"), ManagerRights::all()},
         u"用户名不能为空.",
         ManagerAccounts::AccountField::UserName,
         false},
        {{QStringLiteral("a"), QString(), QString(), ManagerRights::all()},
         u"口令不能为空.",
         ManagerAccounts::AccountField::Password,
         false},
        {{QStringLiteral("a"), QStringLiteral("p"), QStringLiteral("q"), ManagerRights::all()},
         u"两次输入的口令不一致，请重新输入",
         ManagerAccounts::AccountField::Password,
         true},
    };
    for (const Case &c : cases) {
        auto r = accounts.save(c.in, 0);
        EXPECT_FALSE(r.outcome.ok);
        EXPECT_EQ(r.outcome.message, s(c.message));
        EXPECT_EQ(r.focus, c.focus);
        EXPECT_EQ(r.clearPasswords, c.clear);
    }
    // None of the refused saves wrote a row.
    EXPECT_FALSE(accounts.hasAccounts());
}

TEST_P(ManagerAccountsTest, LoginMessagesAndIndependentHashRow)
{
    // A row written by another program: the hash computed outside this code base.
    db().execute(QStringLiteral("insert into tb_manager (userName,pw,righ_,clew) values (?,?,?,?)"),
                 {s(u"管理员"), QStringLiteral("6353c72a1237c6c2f41dcfda174b82f1"), QStringLiteral("733333"), true});
    ManagerAccounts accounts(db());
    EXPECT_TRUE(accounts.login(s(u"管理员"), s(u"密码123")).outcome.ok);

    // An unknown name asks for the user-name edit to be cleared, and a wrong password for the
    // password edit.
    auto unknown = accounts.login(s(u"无此人"), s(u"密码123"));
    EXPECT_FALSE(unknown.outcome.ok);
    EXPECT_EQ(unknown.outcome.message, s(u"用户名不存在，请重新输入"));
    EXPECT_EQ(unknown.clear, ManagerAccounts::LoginField::UserName);

    auto wrong = accounts.login(s(u"管理员"), s(u"密码124"));
    EXPECT_FALSE(wrong.outcome.ok);
    EXPECT_EQ(wrong.outcome.message, s(u"口令错误，请重新输入"));
    EXPECT_EQ(wrong.clear, ManagerAccounts::LoginField::Password);

    // Arguments are user then password. A lone user name here means the empty password, which does
    // not match this row, and an empty list fails.
    EXPECT_TRUE(argumentLoginSucceeds(db(), {s(u"管理员"), s(u"密码123")}));
    EXPECT_FALSE(argumentLoginSucceeds(db(), {s(u"管理员"), s(u"x")}));
    EXPECT_FALSE(argumentLoginSucceeds(db(), {s(u"管理员")}));
    EXPECT_FALSE(argumentLoginSucceeds(db(), {}));
}

TEST_P(ManagerAccountsTest, ArgumentLoginWithoutPasswordUsesTheEmptyPassword)
{
    // The stored hash is the one passwordhash_test gives for an empty password with this name.
    db().execute(QStringLiteral("insert into tb_manager (userName,pw,righ_) values (?,?,?)"),
                 {s(u"张三"), QStringLiteral("35df5633a0edbdf743a35730b7aeb080"), QStringLiteral("733333")});
    EXPECT_TRUE(argumentLoginSucceeds(db(), {s(u"张三")}));
}

TEST_P(ManagerAccountsTest, SysRColumnLimitsTheDialogLoginOnly)
{
    // SysR exists only when this test adds it, so the other tests cover tables without it.
    db().execute(QStringLiteral("alter table tb_manager add SysR integer"));
    ManagerAccounts accounts(db());
    struct Case
    {
        const char *user;
        QVariant sysR;
        bool allowed;
    };
    // SysR values 0, null, 2 and 6 allow the dialog login; 1 and 4 refuse it.
    const Case cases[] = {{"zero", 0, true}, {"null", QVariant(), true}, {"two", 2, true},
                          {"six", 6, true},  {"one", 1, false},          {"four", 4, false}};
    for (const Case &c : cases) {
        const QString user = QString::fromLatin1(c.user);
        db().execute(QStringLiteral("insert into tb_manager (userName,pw,righ_,SysR) values (?,?,?,?)"),
                     {user, PasswordHash(QStringLiteral("pw"), user), QStringLiteral("733333"), c.sysR});
        auto r = accounts.login(user, QStringLiteral("pw"));
        EXPECT_EQ(r.outcome.ok, c.allowed) << c.user;
        if (!c.allowed) {
            EXPECT_EQ(r.outcome.message, s(u"无使用权限!"));
            // A refused dialog login still passes through argumentLoginSucceeds.
            EXPECT_TRUE(argumentLoginSucceeds(db(), {user, QStringLiteral("pw")})) << c.user;
        }
    }
}

TEST_P(ManagerAccountsTest, DuplicateNamesLogInWithTheFirstAccount)
{
    ManagerAccounts accounts(db());
    ASSERT_TRUE(accounts.save(input(QStringLiteral("dup"), QStringLiteral("first")), 0).outcome.ok);
    // A second account with the same name is saved without complaint. Login then checks only the
    // first row's password.
    ASSERT_TRUE(accounts.save(input(QStringLiteral("dup"), QStringLiteral("second")), 0).outcome.ok);
    EXPECT_TRUE(accounts.login(QStringLiteral("dup"), QStringLiteral("first")).outcome.ok);
    EXPECT_FALSE(accounts.login(QStringLiteral("dup"), QStringLiteral("second")).outcome.ok);
}

TEST_P(ManagerAccountsTest, EditRewritesPasswordAndRights)
{
    ManagerAccounts accounts(db());
    const int id = accounts.save(input(QStringLiteral("a"), QStringLiteral("old")), 0).id;
    ManagerRights rights;
    rights.systemSettings = true;
    // Saving with an existing id rewrites that row's name, password and rights instead of adding
    // one, so the list stays at one row.
    ASSERT_TRUE(accounts.save(input(QStringLiteral("b"), QStringLiteral("new"), rights), id).outcome.ok);
    const auto list = accounts.accounts();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.at(0).userName, QStringLiteral("b"));
    // Only systemSettings set gives "100000".
    EXPECT_EQ(list.at(0).rights, QStringLiteral("100000"));
    EXPECT_TRUE(accounts.login(QStringLiteral("b"), QStringLiteral("new")).outcome.ok);
}

TEST_P(ManagerAccountsTest, OnlySuperAdministratorGoesLast)
{
    ManagerAccounts accounts(db());
    ManagerRights plain;
    plain.systemSettings = true;
    const int boss = accounts.save(input(QStringLiteral("boss"), QStringLiteral("p")), 0).id;
    const int clerk = accounts.save(input(QStringLiteral("clerk"), QStringLiteral("p"), plain), 0).id;

    // The account with all rights cannot be deleted while another account exists. Id 0 stands for
    // no selection.
    const Outcome refused = accounts.checkDelete(boss);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, s(u"必须先删除其他用户，才能删除超级管理员."));
    EXPECT_FALSE(accounts.checkDelete(0).ok);
    EXPECT_EQ(accounts.checkDelete(0).message, s(u"请先在表格中选择要删除的项."));

    EXPECT_TRUE(accounts.checkDelete(clerk).ok);
    accounts.remove(clerk);
    EXPECT_TRUE(accounts.checkDelete(boss).ok); // the last account may go
    accounts.remove(boss);
    // Removing the last account returns the table to the empty state, in which any login passes.
    EXPECT_FALSE(accounts.hasAccounts());
}

// engineName labels each instance by its engine.
INSTANTIATE_TEST_SUITE_P(Engines, ManagerAccountsTest, ::testing::ValuesIn(quorvel::test::availableEngines()),
                         quorvel::test::engineName);
