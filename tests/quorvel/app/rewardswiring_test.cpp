/*
 * Checks the Tools-menu toggle that shows the rewards group in the navigation tool box. The group
 * starts hidden. When shown, it sits right after the questionnaire group and leaves the active
 * group alone. Selecting it opens the rewards page with the stored record. Hiding it while it is
 * shown moves away from the page. The stored setting brings it back for the next main window. Two
 * helpers find a Tools action by caption and list the tool box captions.
 */
#include "app/subsystemwiring.h"
#include "core/apppaths.h"
#include "core/credentialstore.h"
#include "core/registry.h"
#include "database/datamodule.h"
#include "rewards/jcrecord.h"
#include "rewards/ui/rewardsnavigation.h"
#include "rewards/ui/rewardspage.h"
#include "shell/ui/tmainform.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBox>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace quorvel;

namespace {

QAction *toolsAction(TMainForm &mainForm, const QString &text)
{
    // Returns the first action whose caption matches exactly, or nullptr when none does.
    for (QAction *a : mainForm.menu(MainMenu::Tools)->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

QStringList groupCaptions(TMainForm &mainForm)
{
    QStringList captions;
    // With no tool box the loop runs zero times and the list stays empty.
    auto *box = mainForm.findChild<QToolBox *>();
    for (int i = 0; box && i < box->count(); ++i)
        captions << box->itemText(i);
    return captions;
}

} // namespace

TEST(RewardsWiring, TheSettingShowsTheGroupWhichOpensThePageAndIsRemembered)
{
    QTemporaryDir dir;
    AppPaths::setAppPath(dir.path());
    setRegistryFile(dir.filePath(u"registry.ini"_s));
    CredentialStore::setMemoryOnly(true);
    TDataM data(false);
    ASSERT_TRUE(data.connectSingleUser().ok);
    data.upgradeSchema();
    data.bindCadreSource();
    JcRecord record;
    record.dxName = u"张三"_s;
    record.jcmc = u"先进工作者"_s;
    record.jcsj = QDate(2015, 4, 1);
    // One record dated 2015 gives the page one row and one year node.
    ASSERT_TRUE(saveJcRecord(data.main(), record).ok);

    {
        TMainForm mainForm(false, data);
        mainForm.resize(1200, 800);
        wireSubsystems(mainForm, data, false);
        auto *page = qobject_cast<RewardsPage *>(mainForm.page(MainPage::Rewards));
        ASSERT_NE(page, nullptr);
        QAction *toggle = toolsAction(mainForm, u"显示奖惩管理"_s);
        ASSERT_NE(toggle, nullptr);
        EXPECT_FALSE(toggle->isChecked());
        EXPECT_FALSE(groupCaptions(mainForm).contains(u"奖惩管理"_s));

        mainForm.show();
        mainForm.chooseHomeButton(u"问卷调查"_s);
        toggle->trigger();
        const QStringList captions = groupCaptions(mainForm);
        // indexOf gives -1 for a missing caption, so a missing questionnaire group and a missing
        // rewards group cannot both pass as -1 == -1 + 1 unless the rewards group is at index 0;
        // the message prints all captions on failure.
        ASSERT_EQ(captions.indexOf(u"奖惩管理"_s), captions.indexOf(u"问卷调查"_s) + 1)
            << captions.join(u' ').toStdString();
        EXPECT_EQ(mainForm.activeGroup(), NavigationGroup::Questionnaire);
        // Selecting the tool box item is the user's way into the group; the page switch is checked
        // only after processEvents.
        mainForm.findChild<QToolBox *>()->setCurrentIndex(int(captions.indexOf(u"奖惩管理"_s)));
        QApplication::processEvents();
        EXPECT_EQ(mainForm.currentPage(), MainPage::Rewards);
        EXPECT_EQ(page->list()->rowCount(), 1);
        // The first child of kindItem(false) is the year of jcsj, 2015.
        EXPECT_EQ(page->navigation()->kindItem(false)->child(0)->text(0), u"2015"_s);
        if (const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOTS"); !folder.isEmpty())
            mainForm.grab().save(QDir(folder).filePath(u"page-rewards.png"_s));

        // Hiding the group while it is shown moves to another group and page.
        toggle->trigger();
        EXPECT_FALSE(groupCaptions(mainForm).contains(u"奖惩管理"_s));
        EXPECT_NE(mainForm.currentPage(), MainPage::Rewards);
        // Turned back on before closing, so the setting left for the next window is the shown
        // state.
        toggle->trigger();
        mainForm.closeWithoutQuestion();
    }
    {
        // The next start shows the group at once.
        TMainForm mainForm(false, data);
        // This window reads the setting the first one wrote to the same registry file.
        wireSubsystems(mainForm, data, false);
        EXPECT_TRUE(toolsAction(mainForm, u"显示奖惩管理"_s)->isChecked());
        EXPECT_TRUE(groupCaptions(mainForm).contains(u"奖惩管理"_s));
        mainForm.closeWithoutQuestion();
    }
    data.closeAll();
    setRegistryFile(QString());
}
