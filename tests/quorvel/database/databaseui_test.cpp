/*
 * Exercises the database dialogs without showing them, finding buttons and radio buttons by their
 * visible text. TReInitForm's OK button follows its confirm check box. In TDbInitForm, which page
 * follows the choice page depends on the checked radio button. runGuarded passes a thrown DbError
 * to the handler installed with setDatabaseErrorHandler and reports success as a bool.
 */
#include "database/ui/databaseerrors.h"
#include "database/ui/tdbinitform.h"
#include "database/ui/treinitform.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace Qt::StringLiterals;

namespace {
// Returns the first push button at any depth whose text matches exactly, or nullptr; findChildren
// searches recursively by default.
QPushButton *buttonWithText(QWidget *parent, const QString &text)
{
    for (QPushButton *button : parent->findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

QRadioButton *radioWithText(QWidget *parent, const QString &text)
{
    for (QRadioButton *button : parent->findChildren<QRadioButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}
} // namespace

TEST(TReInitForm, OkIsEnabledOnlyWhileConfirmed)
{
    TReInitForm form;
    QPushButton *ok = buttonWithText(&form, u"确 定"_s);
    QCheckBox *confirm = form.findChild<QCheckBox *>();
    ASSERT_TRUE(ok && confirm);
    EXPECT_EQ(confirm->text(), u"确认初始化"_s);
    EXPECT_FALSE(ok->isEnabled());
    confirm->setChecked(true);
    EXPECT_TRUE(ok->isEnabled());
    confirm->setChecked(false);
    EXPECT_FALSE(ok->isEnabled());
}

TEST(TDbInitForm, FolderPageOnlyForTheLocalCadreSystem)
{
    // restart and then next move from the first page to the choice page; with the choice as it
    // starts out, the next page is the folder page.
    TDbInitForm wizard(false);
    wizard.restart();
    wizard.next();
    ASSERT_EQ(wizard.currentId(), TDbInitForm::ChoicePage);
    EXPECT_EQ(wizard.nextId(), TDbInitForm::FolderPage);

    // The test-data choice skips the folder page, and the network choice below also goes straight
    // to the finish page.
    radioWithText(&wizard, u"使用测试数据了解本软件"_s)->setChecked(true);
    EXPECT_EQ(wizard.choice(), DbInitChoice::UseTestData);
    EXPECT_EQ(wizard.nextId(), TDbInitForm::FinishPage);

    radioWithText(&wizard, u"连接《Pellmire系统》网络版"_s)->setChecked(true);
    EXPECT_EQ(wizard.choice(), DbInitChoice::LinkNetworkCadreSystem);
    wizard.next();
    EXPECT_EQ(wizard.currentId(), TDbInitForm::FinishPage);
    EXPECT_EQ(wizard.buttonText(QWizard::FinishButton), u"完成"_s);
}

TEST(DatabaseErrors, GuardedWorkReportsTheErrorThroughTheInstalledHandler)
{
    QStringList reported;
    // Work that returns normally gives true, and throwing work gives false, with its message
    // collected once by the handler. The empty handler afterwards removes the lambda, which refers
    // to a local list.
    setDatabaseErrorHandler([&](QWidget *, const DbError &error) { reported << error.message(); });
    EXPECT_TRUE(runGuarded(nullptr, [] {}));
    EXPECT_FALSE(runGuarded(nullptr, [] { throw DbError(QStringLiteral("server closed the connection"), QString()); }));
    setDatabaseErrorHandler({});
    EXPECT_EQ(reported, QStringList{QStringLiteral("server closed the connection")});
}
