/*
 * Exercises the main window and its small dialogs over the GuiTest database. It covers the home
 * page and navigation groups, the commands that start disabled, the status text, the exit
 * question, the unit name dialog, the link settings dialog, the refusals made while the cadre link
 * is enabled, and how the cadre page follows the unit tree. ModalAnswerer stands in for message
 * boxes and modal dialogs, recording the texts it was shown and giving the replies or callbacks it
 * was set up with. Most tests call openDatabaseViews on a TMainForm before reading state that
 * comes from the database, such as the unit name.
 */
#include "guifixture.h"

#include "cadres/ui/cadrepage.h"
#include "cadres/ui/tform2.h"
#include "shell/ui/tform4.h"
#include "shell/ui/tmainform.h"
#include "core/credentialstore.h"
#include "cadres/ui/unittreepanel.h"
#include "cadres/ui/tdepforms.h"
#include "cadres/unitstore.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolBar>
#include <QTreeWidget>

using namespace quorvel;
using namespace quorvel::test;

// Adds nothing to GuiTest, which provides db() and data.
class MainWindowTest : public GuiTest
{};

TEST_F(MainWindowTest, StartsOnTheHomePageAndNavigates)
{
    TMainForm form(false, *data);
    // Must run before unitName, which shows the stored name, or the default text when none is
    // stored.
    form.openDatabaseViews();
    EXPECT_EQ(form.windowTitle(), s(u"Quorvel管理系统 "));
    EXPECT_FALSE(form.navigationVisible());
    EXPECT_EQ(form.currentPage(), MainPage::Home);
    EXPECT_EQ(form.activeGroup(), NavigationGroup::Targets);
    EXPECT_EQ(form.unitName(), s(u"Corvane科技（双击修改为您单位名称）"));

    QStringList activated;
    // groupActivated is emitted on every home button choice, even a repeated one, which is why
    // 民主推荐 appears twice.
    QObject::connect(&form, &TMainForm::groupActivated, [&](NavigationGroup g) { activated << groupCaption(g); });
    form.chooseHomeButton(s(u"测评表设计"));
    EXPECT_TRUE(form.navigationVisible());
    EXPECT_EQ(form.activeGroup(), NavigationGroup::Forms);
    EXPECT_EQ(form.currentPage(), MainPage::Forms);
    form.chooseHomeButton(s(u"民主推荐"));
    form.chooseHomeButton(s(u"民主推荐"));
    EXPECT_EQ(activated, (QStringList{s(u"测评表设计"), s(u"民主推荐"), s(u"民主推荐")}));
    EXPECT_EQ(form.currentPage(), MainPage::Recommendation);
    form.chooseHomeButton(s(u"考核对象管理"));
    EXPECT_EQ(form.currentPage(), MainPage::Targets);
    EXPECT_EQ(form.page(MainPage::Targets), form.cadrePage());
    // Going home hides the navigation again.
    form.goHome();
    EXPECT_FALSE(form.navigationVisible());

    // A page handed in by another part replaces the placeholder.
    auto *page = new QWidget;
    // After setPage, page() returns this widget for the Evaluation slot.
    form.setPage(MainPage::Evaluation, page);
    form.chooseHomeButton(s(u"民主测评"));
    EXPECT_EQ(form.page(MainPage::Evaluation), page);

    // Pages whose work is not in this version say what they will hold.
    auto *note = form.page(MainPage::Recommendation)->findChild<QLabel *>(QStringLiteral("placeholderNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->text().startsWith(s(u"民主推荐")));
    // Looking up another page with page() does not switch the current page.
    EXPECT_EQ(form.currentPage(), MainPage::Evaluation);
}

TEST_F(MainWindowTest, CommandsOfOtherPartsStartDisabledAndStatusShowsVersion)
{
    TMainForm form(true, *data);
    // Each listed command must exist and start disabled. Streaming the caption names the failing
    // one.
    for (MainCommand c : {MainCommand::Backup, MainCommand::Restore, MainCommand::Reinitialise,
                          MainCommand::Maintenance, MainCommand::SchemaUpgrade, MainCommand::ChartSettings,
                          MainCommand::ExportInspections, MainCommand::ImportInspections}) {
        ASSERT_NE(form.action(c), nullptr) << commandCaption(c).toStdString();
        EXPECT_FALSE(form.action(c)->isEnabled()) << commandCaption(c).toStdString();
    }
    EXPECT_TRUE(form.action(MainCommand::Managers)->isEnabled());
    const QList<QPair<MainCommand, QString>> captions{{MainCommand::Backup, s(u"数据备份")},
                                                      {MainCommand::CadreLink, s(u"与Pellmire系统配套使用")},
                                                      {MainCommand::Maintenance, s(u"数据库维护命令")},
                                                      {MainCommand::ImportInspections, s(u"导入考核信息")}};
    for (const auto &[command, caption] : captions)
        EXPECT_EQ(form.action(command)->text(), caption);
    EXPECT_TRUE(form.customToolBar()->isHidden());
    // The second argument adds the network suffix to the status text.
    form.setVersionText(QStringLiteral("2.27"), true);
    EXPECT_EQ(form.statusText(0), s(u"版本号:2.27 网络版"));
    form.setVersionText(QStringLiteral("2.27"), false);
    EXPECT_EQ(form.statusText(0), s(u"版本号:2.27"));
    EXPECT_EQ(TAboutForm::versionLine(), QStringLiteral("2.29 101115"));
}

TEST_F(MainWindowTest, ExitQuestionCanBeCancelled)
{
    ModalAnswerer answers;
    TMainForm form(false, *data);
    form.show();
    // The first close gets Cancel and is refused. The second has no reply queued and goes ahead.
    answers.replies = {QMessageBox::Cancel};
    EXPECT_FALSE(form.close());
    EXPECT_EQ(answers.messages, QStringList{s(u"确认退出Quorvel系统？")});
    EXPECT_TRUE(form.close()); // OK
    form.show();
    // Closes without asking, so the count of questions stays at two.
    form.closeWithoutQuestion();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(answers.messages.size(), 2);
}

TEST_F(MainWindowTest, UnitNameDialogStoresTheName)
{
    TForm4 dialog(db());
    EXPECT_TRUE(dialog.nameEdit()->text().isEmpty());
    dialog.nameEdit()->setText(s(u"某某组织部"));
    // confirm stores the name, and a main form built afterwards reads it once its database views
    // are open.
    dialog.confirm();
    EXPECT_EQ(dialog.storedName(), s(u"某某组织部"));
    TMainForm form(false, *data);
    form.openDatabaseViews();
    EXPECT_EQ(form.unitName(), s(u"某某组织部"));
}

TEST_F(MainWindowTest, LinkDialogWritesOnlyTheSwitchWhenCleared)
{
    ModalAnswerer answers;
    // A path stored before the dialog opens must survive a confirm while the link is off.
    ConfSet(db(), QStringLiteral("Pellmire"), s(u"数据库路径"), QStringLiteral("/old/path.db"));
    TForm2 dialog(db());
    EXPECT_FALSE(dialog.enableBox()->isChecked());
    EXPECT_TRUE(dialog.serverChoice()->isChecked());
    EXPECT_FALSE(dialog.pathEdit()->isEnabled());
    // With the enable box unchecked, confirm writes only the switch value "0".
    dialog.confirm();
    EXPECT_EQ(ConfGet(db(), QStringLiteral("Pellmire"), s(u"启用")), QStringLiteral("0"));
    EXPECT_EQ(ConfGet(db(), QStringLiteral("Pellmire"), s(u"数据库路径")), QStringLiteral("/old/path.db"));

    TForm2 again(db());
    again.enableBox()->setChecked(true);
    EXPECT_TRUE(again.pathEdit()->isEnabled());
    again.serverEdit()->setText(QStringLiteral("srv"));
    // The password is not written to the configuration: it stays empty there, and the last message
    // explains it lasts for this run only.
    again.passwordEdit()->setText(QStringLiteral("secret"));
    again.confirm();
    EXPECT_EQ(ConfGet(db(), QStringLiteral("Pellmire"), s(u"服务器")), QStringLiteral("srv"));
    EXPECT_TRUE(ConfGet(db(), QStringLiteral("Pellmire"), s(u"登录口令")).isEmpty());
    // No credential store here: the user is told the password lasts for this run only.
    EXPECT_EQ(answers.messages.value(answers.messages.size() - 1), sessionOnlyPasswordMessage());
}

TEST_F(MainWindowTest, LinkedUnitsAndPersonsRefuseChanges)
{
    // Turns the link on with a target that cannot be reached. The four edit commands below must
    // each refuse with the same text and write no department row.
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

TEST_F(MainWindowTest, TheCadrePageFollowsTheHighlightedUnitAndItsName)
{
    // Saves a top-level unit. The tree is then reloaded with it selected, and the cadre page is
    // set to it.
    const int top = UnitStore::save(db(), {0, s(u"甲局"), 0}).id;
    TMainForm form(false, *data);
    form.openDatabaseViews();
    UnitTreePanel *tree = form.unitTree();
    tree->reload(top);
    form.cadrePage()->setUnit(top);

    // The unit dialog is one window reused by both commands: each gets an answerer of its own.
    {
        ModalAnswerer answers;
        answers.onDialog = [&](QDialog *dialog) {
            auto *unitDialog = qobject_cast<TDepFormS *>(dialog);
            ASSERT_NE(unitDialog, nullptr);
            unitDialog->setParentUnit(top, s(u"甲局"));
            unitDialog->nameEdit()->setText(s(u"办公室"));
            // Saves and accepts inside the callback, so addUnit returns with the new unit
            // selected.
            unitDialog->save();
            dialog->accept();
        };
        tree->addUnit();
    }
    const int added = tree->selectedUnitId();
    ASSERT_NE(added, top);
    // The cadre page follows the selected unit, both its id and its name.
    EXPECT_EQ(form.cadrePage()->unitId(), added);
    EXPECT_EQ(form.cadrePage()->unitName(), s(u"办公室"));

    {
        ModalAnswerer answers;
        answers.onDialog = [&](QDialog *dialog) {
            auto *unitDialog = qobject_cast<TDepFormS *>(dialog);
            ASSERT_NE(unitDialog, nullptr);
            unitDialog->nameEdit()->setText(s(u"综合办"));
            unitDialog->save();
            dialog->accept();
        };
        // Renaming keeps the same unit id on the cadre page and updates only its name.
        tree->editUnit();
    }
    EXPECT_EQ(form.cadrePage()->unitId(), added);
    EXPECT_EQ(form.cadrePage()->unitName(), s(u"综合办"));
}
