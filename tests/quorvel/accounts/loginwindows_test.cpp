/*
 * Drives the login dialog, the startup login, the account dialog and the account list over a test
 * database. ModalAnswerer takes the message boxes and dialogs they raise, so each step's message
 * and the edits it clears can be checked. addAccount writes a row straight into tb_manager with
 * the PasswordHash of password and user name, so logins with that password succeed.
 */
#include "guifixture.h"

#include "accounts/manageraccounts.h"
#include "accounts/passwordhash.h"
#include "accounts/ui/tloginform.h"
#include "accounts/ui/tmanagerform.h"
#include "accounts/ui/tmansetform.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTableWidget>

using namespace quorvel;
using namespace quorvel::test;

class LoginWindowsTest : public GuiTest
{
protected:
    // "733333" is what ManagerRights::all() writes, the full set of rights.
    void addAccount(const QString &user, const QString &password, const QString &rights = QStringLiteral("733333"))
    {
        db().execute(QStringLiteral("insert into tb_manager (userName,pw,righ_) values (?,?,?)"),
                     {user, PasswordHash(password, user), rights});
    }
};

TEST_F(LoginWindowsTest, LoginDialogMessagesClearTheRightEdits)
{
    addAccount(s(u"管理员"), QStringLiteral("secret"));
    ModalAnswerer answers;
    TLoginForm form(db());
    form.userNameEdit()->setText(s(u"管理员"));
    form.passwordEdit()->setText(QStringLiteral("wrong"));
    // A wrong password clears only the password edit and keeps the user name for retyping.
    form.login();
    EXPECT_EQ(answers.messages, QStringList{s(u"口令错误，请重新输入")});
    EXPECT_TRUE(form.passwordEdit()->text().isEmpty());
    EXPECT_EQ(form.userNameEdit()->text(), s(u"管理员"));

    form.userNameEdit()->setText(s(u"无此人"));
    form.passwordEdit()->setText(QStringLiteral("secret"));
    // An unknown user clears both edits.
    form.login();
    EXPECT_EQ(answers.messages.last(), s(u"用户名不存在，请重新输入"));
    EXPECT_TRUE(form.userNameEdit()->text().isEmpty());
    EXPECT_TRUE(form.passwordEdit()->text().isEmpty());

    form.userNameEdit()->setText(s(u"管理员"));
    form.passwordEdit()->setText(QStringLiteral("secret"));
    form.login();
    // The two earlier failures do not block the right pair from being accepted.
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(LoginWindowsTest, StartupLoginPaths)
{
    ModalAnswerer answers;
    int dialogs = 0;
    // Every dialog is counted and rejected, so any login dialog that appears counts as cancelled.
    answers.onDialog = [&](QDialog *d) {
        ++dialogs;
        d->reject();
    };
    // With no accounts the startup login passes without a dialog, even with no arguments.
    EXPECT_TRUE(runStartupLogin(db(), {})); // no accounts: no login
    EXPECT_EQ(dialogs, 0);
    addAccount(QStringLiteral("boss"), QStringLiteral("pw"));
    // A matching user and password given as arguments log in without a dialog.
    EXPECT_TRUE(runStartupLogin(db(), {QStringLiteral("boss"), QStringLiteral("pw")}));
    EXPECT_EQ(dialogs, 0);
    // A wrong argument password falls back to the dialog, whose rejection makes the login fail.
    EXPECT_FALSE(runStartupLogin(db(), {QStringLiteral("boss"), QStringLiteral("bad")})); // dialog, cancelled
    EXPECT_EQ(dialogs, 1);
}

TEST_F(LoginWindowsTest, AccountDialogShowsRightsAndRefusesFirstAccountWithoutCadreEditing)
{
    ModalAnswerer answers;
    {
        // Id 0 opens the form for a new account, which starts with all rights checked.
        TManSetForm form(db(), true, 0);
        EXPECT_EQ(form.rights().toDigits(), QStringLiteral("733333"));
        form.userNameEdit()->setText(QStringLiteral("a"));
        form.passwordEdit()->setText(QStringLiteral("p"));
        form.confirmationEdit()->setText(QStringLiteral("q"));
        form.confirm();
        EXPECT_EQ(answers.messages.last(), s(u"两次输入的口令不一致，请重新输入"));
        EXPECT_TRUE(form.passwordEdit()->text().isEmpty());
        form.passwordEdit()->setText(QStringLiteral("p"));
        form.confirmationEdit()->setText(QStringLiteral("p"));
        // The first account without cadre editing is refused and nothing is stored, as the
        // hasAccounts check after it shows.
        form.cadreEditingBox()->setChecked(false);
        form.confirm();
        EXPECT_EQ(answers.messages.last(), s(u"必须先设置一个超级管理员（具有添加删除其他管理员的权限）．"));
        EXPECT_FALSE(ManagerAccounts(db()).hasAccounts());
        form.cadreEditingBox()->setChecked(true);
        form.confirm();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    addAccount(QStringLiteral("clerk"), QStringLiteral("p"), QStringLiteral("100000"));
    const int clerk = db().scalar(QStringLiteral("select id from tb_manager where userName='clerk'")).toInt();
    // An existing id fills the name and rights from its row but leaves the password empty.
    TManSetForm edit(db(), true, clerk);
    EXPECT_EQ(edit.userNameEdit()->text(), QStringLiteral("clerk"));
    EXPECT_TRUE(edit.passwordEdit()->text().isEmpty());
    EXPECT_EQ(edit.rights().toDigits(), QStringLiteral("100000"));
}

TEST_F(LoginWindowsTest, ManagerWindowListsAndDeletes)
{
    addAccount(QStringLiteral("boss"), QStringLiteral("p"));
    addAccount(QStringLiteral("clerk"), QStringLiteral("p"), QStringLiteral("100000"));
    ModalAnswerer answers;
    TManagerForm form(db(), false);
    form.refresh();
    ASSERT_EQ(form.list()->rowCount(), 2);
    // With no row selected, the delete is refused with the selection message.
    form.deleteAccount();
    EXPECT_EQ(answers.messages.last(), s(u"请先在表格中选择要删除的项."));
    // Row 0 holds the super administrator, who cannot go while another account remains.
    form.list()->selectRow(0);
    form.deleteAccount();
    EXPECT_EQ(answers.messages.last(), s(u"必须先删除其他用户，才能删除超级管理员."));
    form.list()->selectRow(1);
    // The confirmation asked here is answered with OK, and the list refreshes to one row.
    form.deleteAccount(); // confirmed with OK
    EXPECT_EQ(answers.messages.last(), s(u"确认删除此用户?"));
    EXPECT_EQ(form.list()->rowCount(), 1);
}
