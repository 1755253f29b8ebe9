/*
 * Builds a single-user program in a temporary folder and stores one evaluation event for a form.
 * It then wires the main window and checks three things: the evaluation page lists the event, the
 * page files the event in its tree under year and category, and the export command is enabled. It
 * also checks that the Tools menu's maintenance command stays hidden until the Settings toggle is
 * checked, and that checking the toggle writes "1" to its registry key.
 */
#include "app/subsystemwiring.h"
#include "core/apppaths.h"
#include "core/credentialstore.h"
#include "core/registry.h"
#include "database/datamodule.h"
#include "evaluation/eventsave.h"
#include "evaluation/ui/evaluationpage.h"
#include "shell/ui/tmainform.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace quorvel;

TEST(EvaluationWiring, TheEvaluationPageListsEventsAndMaintenanceCommandsFollowTheirSetting)
{
    QTemporaryDir dir;
    // Paths, the registry file and the credential store are pointed at the temporary folder before
    // the data module exists, so the data module reads and writes only there.
    AppPaths::setAppPath(dir.path());
    setRegistryFile(dir.filePath(QStringLiteral("registry.ini")));
    CredentialStore::setMemoryOnly(true);
    TDataM data(false);
    ASSERT_TRUE(data.connectSingleUser().ok);
    data.upgradeSchema();
    data.bindCadreSource();
    // The draft below names this form through formName; the bound parameter sets isold to false.
    data.main().execute(QStringLiteral("insert into tb_cpb (name, khmethod, mNum, isold) values ('干部表', 1, 10, ?)"),
                        {false});
    EventDraft draft;
    draft.event.cpmc = QStringLiteral("2010年度考核");
    draft.event.cplb = QStringLiteral("干部测评");
    draft.event.khDate = QDate(2010, 12, 1);
    draft.formName = QStringLiteral("干部表");
    ASSERT_TRUE(saveEvent(data.main(), draft).outcome.ok);

    TMainForm mainForm(false, data);
    mainForm.resize(1200, 800);
    wireSubsystems(mainForm, data, false);
    auto *page = qobject_cast<EvaluationPage *>(mainForm.page(MainPage::Evaluation));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(mainForm.action(MainCommand::ExportInspections)->isEnabled());

    mainForm.show();
    mainForm.chooseHomeButton(QStringLiteral("民主测评"));
    // Lets queued events run after the home button is chosen, so the page switch and the list are
    // settled before they are checked.
    QApplication::processEvents();
    EXPECT_EQ(mainForm.currentPage(), MainPage::Evaluation);
    EXPECT_EQ(page->list()->rowCount(), 1);
    // The tree path is the root caption, then the year of khDate (2010), then the event's cplb.
    EXPECT_NE(page->node({QStringLiteral("历史考核"), QStringLiteral("2010"), QStringLiteral("干部测评")}), nullptr);
    if (const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOTS"); !folder.isEmpty())
        mainForm.grab().save(QDir(folder).filePath(QStringLiteral("page-evaluation.png")));

    // The command is found by its exact menu caption, so changing the caption breaks this lookup.
    QAction *upgrade = nullptr;
    for (QAction *a : mainForm.menu(MainMenu::Tools)->actions()) {
        if (a->text() == u"考察数据升级")
            upgrade = a;
    }
    ASSERT_NE(upgrade, nullptr);
    EXPECT_FALSE(upgrade->isVisible());
    QAction *toggle = nullptr;
    for (QAction *a : mainForm.menu(MainMenu::Settings)->actions()) {
        if (a->text() == u"显示维护命令")
            toggle = a;
    }
    ASSERT_NE(toggle, nullptr);
    // No processEvents follows, so the visibility and the stored setting must change during
    // setChecked itself.
    toggle->setChecked(true);
    EXPECT_TRUE(upgrade->isVisible());
    EXPECT_EQ(RegRead(QStringLiteral("ShowMaintenanceCommands")), QStringLiteral("1"));

    mainForm.closeWithoutQuestion();
    data.closeAll();
    // Clearing the registry file keeps later tests from reading this folder's settings.
    setRegistryFile(QString());
}
