#include "guifixture.h"

#include "shell/ui/cadrepage.h"
#include "shell/ui/tform2.h"
#include "shell/ui/tform4.h"
#include "shell/ui/tmainform.h"
#include "shell/ui/unittreepanel.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolBar>
#include <QTreeWidget>

using namespace quorvel;
using namespace quorvel::test;

class MainWindowTest : public GuiTest
{};

TEST_F(MainWindowTest, StartsOnTheHomePageAndNavigates)
{
    TMainForm form(false, *data);
    form.openDatabaseViews();
    EXPECT_EQ(form.windowTitle(), s(u"Quorvel管理系统 "));
    EXPECT_FALSE(form.navigationVisible());
    EXPECT_EQ(form.currentPageKey(), QStringLiteral("PageFirst"));
    EXPECT_EQ(form.activeGroup(), s(u"考核对象"));
    EXPECT_EQ(form.unitName(), s(u"Corvane科技（双击修改为您单位名称）"));

    QStringList activated;
    QObject::connect(&form, &TMainForm::groupActivated, [&](const QString &g) { activated << g; });
    form.chooseHomeButton(s(u"测评表设计"));
    EXPECT_TRUE(form.navigationVisible());
    EXPECT_EQ(form.activeGroup(), s(u"测评表设计"));
    EXPECT_EQ(form.currentPageKey(), QStringLiteral("PageCPB"));
    form.chooseHomeButton(s(u"民主推荐"));
    form.chooseHomeButton(s(u"民主推荐"));
    EXPECT_EQ(activated, (QStringList{s(u"测评表设计"), s(u"民主推荐"), s(u"民主推荐")}));
    EXPECT_EQ(form.currentPageKey(), QStringLiteral("PageTJ"));
    form.chooseHomeButton(s(u"考核对象管理"));
    EXPECT_EQ(form.currentPageKey(), QStringLiteral("PageDw"));
    EXPECT_EQ(form.page(QStringLiteral("PageDw")), form.cadrePage());
    form.goHome();
    EXPECT_FALSE(form.navigationVisible());

    // A page handed in by another part replaces the placeholder.
    auto *page = new QWidget;
    form.setPage(QStringLiteral("PageKH"), page);
    form.chooseHomeButton(s(u"民主测评"));
    EXPECT_EQ(form.page(QStringLiteral("PageKH")), page);
    EXPECT_EQ(form.currentPageKey(), QStringLiteral("PageKH"));
}

TEST_F(MainWindowTest, CommandsOfOtherPartsStartDisabledAndStatusShowsVersion)
{
    TMainForm form(true, *data);
    for (const char16_t *c : {u"数据备份", u"数据恢复", u"重新初始化", u"数据库维护命令", u"数据库升级", u"图形设置",
                              u"导出考核信息", u"导入考核信息"}) {
        ASSERT_NE(form.action(s(c)), nullptr) << s(c).toStdString();
        EXPECT_FALSE(form.action(s(c))->isEnabled()) << s(c).toStdString();
    }
    EXPECT_TRUE(form.action(s(u"管理员设置"))->isEnabled());
    EXPECT_TRUE(form.customToolBar()->isHidden());
    form.setVersionText(QStringLiteral("2.27"), true);
    EXPECT_EQ(form.statusText(0), s(u"版本号:2.27 网络版"));
    form.setVersionText(QStringLiteral("2.27"), false);
    EXPECT_EQ(form.statusText(0), s(u"版本号:2.27"));
    EXPECT_EQ(TAboutForm::versionLine(), QStringLiteral("2.27 101115"));
}

TEST_F(MainWindowTest, ExitQuestionCanBeCancelled)
{
    ModalAnswerer answers;
    TMainForm form(false, *data);
    form.show();
    answers.replies = {QMessageBox::Cancel};
    EXPECT_FALSE(form.close());
    EXPECT_EQ(answers.messages, QStringList{s(u"确认退出Quorvel系统？")});
    EXPECT_TRUE(form.close()); // OK
    form.show();
    form.closeWithoutQuestion();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(answers.messages.size(), 2);
}

TEST_F(MainWindowTest, UnitNameDialogStoresTheName)
{
    TForm4 dialog(db());
    EXPECT_TRUE(dialog.nameEdit()->text().isEmpty());
    dialog.nameEdit()->setText(s(u"某某组织部"));
    dialog.confirm();
    EXPECT_EQ(dialog.storedName(), s(u"某某组织部"));
    TMainForm form(false, *data);
    form.openDatabaseViews();
    EXPECT_EQ(form.unitName(), s(u"某某组织部"));
}

TEST_F(MainWindowTest, LinkDialogWritesOnlyTheSwitchWhenCleared)
{
    ConfSet(db(), QStringLiteral("Pellmire"), s(u"数据库路径"), QStringLiteral("/old/path.db"));
    TForm2 dialog(db());
    EXPECT_FALSE(dialog.enableBox()->isChecked());
    EXPECT_TRUE(dialog.serverChoice()->isChecked());
    EXPECT_FALSE(dialog.pathEdit()->isEnabled());
    dialog.confirm();
    EXPECT_EQ(ConfGet(db(), QStringLiteral("Pellmire"), s(u"启用")), QStringLiteral("0"));
    EXPECT_EQ(ConfGet(db(), QStringLiteral("Pellmire"), s(u"数据库路径")), QStringLiteral("/old/path.db"));

    TForm2 again(db());
    again.enableBox()->setChecked(true);
    EXPECT_TRUE(again.pathEdit()->isEnabled());
    again.serverEdit()->setText(QStringLiteral("srv"));
    again.passwordEdit()->setText(QStringLiteral("secret"));
    again.confirm();
    EXPECT_EQ(ConfGet(db(), QStringLiteral("Pellmire"), s(u"服务器")), QStringLiteral("srv"));
    EXPECT_TRUE(ConfGet(db(), QStringLiteral("Pellmire"), s(u"登录口令")).isEmpty());
}

TEST_F(MainWindowTest, LinkedUnitsAndPersonsRefuseChanges)
{
    enableUnreachableLink();
    ASSERT_TRUE(data->cadreLinkEnabled());
    ModalAnswerer answers;
    TMainForm form(false, *data);
    form.openDatabaseViews();
    form.unitTree()->addUnit();
    form.cadrePage()->newPerson();
    form.cadrePage()->addPersons();
    form.cadrePage()->moveUp();
    const QString refusal = s(u"人员和单位信息基于Pellmire系统管理，请通过Pellmire系统操作.");
    EXPECT_EQ(answers.messages, (QStringList{refusal, refusal, refusal, refusal}));
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from tb_department")).toInt(), 0);
}
