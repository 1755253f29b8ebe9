/*
 * Wires all subsystems into a main window over a single-user database prepared by the fixture. The
 * first test checks that each subsystem's page is built, its commands are enabled, and each home
 * button reaches its page. The second test closes the database views and then the connections. It
 * checks that the pages on them are gone, the window is back on the home page, and showing it
 * again rebuilds none of them. The fixture owns the temporary folder and the data module.
 */
#include "app/subsystemwiring.h"
#include "core/apppaths.h"
#include "core/credentialstore.h"
#include "core/registry.h"
#include "database/datamodule.h"
#include "forms/ui/cpbdesignpage.h"
#include "forms/ui/cpbformlist.h"
#include "questionnaire/ui/questionnairepage.h"
#include "recommendation/ui/recommendationpage.h"
#include "cadres/ui/cadrepage.h"
#include "shell/ui/tmainform.h"

#include <QAction>
#include <QToolBox>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// Pictures of the wired window for looking at, when QUORVEL_SCREENSHOTS names a folder.
void keepPicture(QWidget &widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    // Nothing is saved when the variable is unset or empty.
    if (!folder.isEmpty())
        widget.grab().save(QDir(folder).filePath(name));
}

// A started single-user program: its data folder, settings and open database.
class SubsystemWiring : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppPaths::setAppPath(dir.path());
        setRegistryFile(dir.filePath(QStringLiteral("registry.ini")));
        CredentialStore::setMemoryOnly(true);
        // A failed ASSERT in SetUp stops the test body from running without a connection.
        ASSERT_TRUE(data.connectSingleUser().ok);
        data.upgradeSchema();
        data.bindCadreSource();
    }
    void TearDown() override
    {
        data.closeAll();
        // Clearing the registry file keeps the next test from reading this folder's settings once
        // the folder is removed.
        setRegistryFile(QString());
    }

    // Declared before data, so the folder is created first and removed only after the data module
    // is destroyed.
    QTemporaryDir dir;
    TDataM data{false};
};

} // namespace

TEST_F(SubsystemWiring, PagesAndCommandsOfTheBuiltSubsystemsAreLive)
{
    TMainForm mainForm(false, data);
    mainForm.resize(1200, 800);
    wireSubsystems(mainForm, data, false);

    EXPECT_NE(qobject_cast<CpbDesignPage *>(mainForm.page(MainPage::Forms)), nullptr);
    ASSERT_NE(mainForm.cadrePage(), nullptr);
    // Each listed command must be enabled once wired; its caption names the one that fails.
    for (MainCommand command :
         {MainCommand::Reinitialise, MainCommand::Maintenance, MainCommand::SchemaUpgrade, MainCommand::Backup,
          MainCommand::Restore, MainCommand::ImportInspections, MainCommand::ChartSettings})
        EXPECT_TRUE(mainForm.action(command)->isEnabled()) << commandCaption(command).toStdString();
    EXPECT_TRUE(mainForm.cadrePage()->importAction()->isEnabled());
    EXPECT_TRUE(mainForm.cadrePage()->exportAction()->isEnabled());

    EXPECT_NE(qobject_cast<QuestionnairePage *>(mainForm.page(MainPage::Questionnaire)), nullptr);
    EXPECT_NE(qobject_cast<RecommendationPage *>(mainForm.page(MainPage::Recommendation)), nullptr);
    mainForm.show();
    struct Visit
    {
        const char16_t *homeButton;
        MainPage page;
        const char *picture;
    };
    // Each visit gives a home button caption, the page it must open and the picture file name.
    const Visit visits[] = {{u"测评表设计", MainPage::Forms, "page-forms.png"},
                            {u"问卷调查", MainPage::Questionnaire, "page-questionnaires.png"},
                            {u"民主测评", MainPage::Evaluation, "page-evaluation.png"},
                            {u"民主推荐", MainPage::Recommendation, "page-recommendation.png"},
                            {u"考核对象管理", MainPage::Targets, "page-cadres.png"}};
    for (const Visit &visit : visits) {
        mainForm.chooseHomeButton(QString::fromUtf16(visit.homeButton));
        // Lets the page switch settle before the current page is checked.
        QApplication::processEvents();
        EXPECT_EQ(mainForm.currentPage(), visit.page) << visit.picture;
        keepPicture(mainForm, QString::fromLatin1(visit.picture));
    }
    // Every tool box caption must be non-empty; without a tool box this check is skipped.
    if (auto *box = mainForm.findChild<QToolBox *>()) {
        for (int i = 0; i < box->count(); ++i)
            EXPECT_FALSE(box->itemText(i).isEmpty()) << i;
    }
    mainForm.closeWithoutQuestion();
}

TEST_F(SubsystemWiring, ClosingTheDatabaseViewsLeavesNoPageOnTheConnections)
{
    TMainForm mainForm(false, data);
    wireSubsystems(mainForm, data, false);
    mainForm.show();
    mainForm.chooseHomeButton(QStringLiteral("考核对象管理"));

    // The views are closed before the connections they use, and processEvents lets queued work
    // from the closing run before the checks.
    mainForm.closeDatabaseViews();
    data.closeAll();
    QApplication::processEvents();
    EXPECT_EQ(mainForm.cadrePage(), nullptr);
    EXPECT_EQ(mainForm.unitTree(), nullptr);
    EXPECT_EQ(qobject_cast<CpbDesignPage *>(mainForm.page(MainPage::Forms)), nullptr);
    EXPECT_EQ(mainForm.currentPage(), MainPage::Home);
    // Showing the window again does not reopen views on the closed connection.
    mainForm.hide();
    mainForm.show();
    QApplication::processEvents();
    EXPECT_EQ(mainForm.cadrePage(), nullptr);
    mainForm.closeWithoutQuestion();
}
