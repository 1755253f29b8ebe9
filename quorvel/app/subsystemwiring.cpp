/*
 * Connects the subsystems to the main window once the database is open. Each wire function either
 * enables a main-window action and hooks it to code that uses the data module, or builds a page
 * and connects its signals. Several register item handlers for the event window through
 * TCpDetailForm::setItemHandler. wireSubsystems opens the database views first and then calls the
 * wire functions in a fixed order: wireResults looks up the page that wireEvaluation installed,
 * and wireRecognition the page from wireQuestionnaires. The lambdas capture the main window and
 * the data module by reference, which holds because both live on runQuorvel's stack until after
 * its event loop ends.
 */
#include "subsystemwiring.h"

#include "ballots/ui/tcpinputform.h"
#include "core/apppaths.h"
#include "database/datamodule.h"
#include "database/ui/reinitialisation.h"
#include "database/ui/tsqlform.h"
#include "database/upgrade/manualcolumnupgrade.h"
#include "evaluation/ui/evaluationpage.h"
#include "evaluation/ui/tcpdetailform.h"
#include "results/ui/resultwiring.h"
#include "forms/ui/cpbdesignpage.h"
#include "inspection/maintenancesetting.h"
#include "inspection/ui/maintenancecommands.h"
#include "inspection/ui/toutkhform.h"
#include "inspection/ui/tpyzsform.h"
#include "forms/ui/cpbformlist.h"
#include "questionnaire/ui/questionnairelist.h"
#include "questionnaire/ui/questionnairepage.h"
#include "recommendation/ui/recommendationpage.h"
#include "recognition/ui/recognisetofile.h"
#include "rewards/rewardssetting.h"
#include "rewards/ui/rewardsnavigation.h"
#include "rewards/ui/rewardspage.h"
#include "cadres/spreadsheet/ui/exportcadregrid.h"
#include "cadres/spreadsheet/ui/texcelform.h"
#include "cadres/ui/cadrepage.h"
#include "cadres/ui/linkguard.h"
#include "shell/ui/tmainform.h"
#include "core/ui/tmesbarform.h"
#include "startup.h"
#include "transfer/databaseinuse.h"
#include "transfer/ui/transfercommands.h"
#include "statistics/ui/statisticsitem.h"
#include "changelog/ui/tverifyform.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace quorvel {

namespace {

void wireDatabaseCommands(TMainForm &mainForm, TDataM &data, bool netEdition)
{
    QAction *reinit = mainForm.action(MainCommand::Reinitialise);
    reinit->setEnabled(true);
    QObject::connect(reinit, &QAction::triggered, &mainForm, [&mainForm, &data, netEdition] {
        // Handed to runReInitialisation to call when it needs the database closed; the views are
        // closed before the connections so that none is left on a closed database.
        const auto closeDatabase = [&mainForm, &data] {
            mainForm.closeDatabaseViews();
            data.closeAll();
        };
        if (runReInitialisation(&mainForm, netEdition, closeDatabase))
            // The connection is closed and the data are gone: nothing can be worked on any more,
            // so the window closes without offering to stay.
            mainForm.closeWithoutQuestion();
    });

    QAction *maintenance = mainForm.action(MainCommand::Maintenance);
    maintenance->setEnabled(true);
    QObject::connect(maintenance, &QAction::triggered, &mainForm, [&mainForm, &data] {
        // The modal maintenance dialog works on the main connection and is destroyed when the
        // lambda returns.
        TSQLForm form(data.main(), &mainForm);
        form.exec();
    });

    QAction *upgrade = mainForm.action(MainCommand::SchemaUpgrade);
    upgrade->setEnabled(true);
    QObject::connect(upgrade, &QAction::triggered, &mainForm, [&data] { runManualColumnUpgrade(data.main()); });
}

void wireCadreSpreadsheets(TMainForm &mainForm, TDataM &data)
{
    CadrePage *page = mainForm.cadrePage();
    // Without a cadre page, neither the import action nor the export action gets a handler.
    if (!page)
        return;
    {
        QAction *import = page->importAction();
        import->setEnabled(true);
        QObject::connect(import, &QAction::triggered, page, [page, &data] {
            // The import stops here when refusedWhileLinked says so.
            if (refusedWhileLinked(data, page))
                return;
            TExcelForm form(data.cadreSource(), page);
            // The grid is reread only when the import dialog was accepted.
            if (form.exec() == QDialog::Accepted)
                page->refresh();
        });
    }
    {
        QAction *exportAction = page->exportAction();
        exportAction->setEnabled(true);
        // Exports from the page's current grid, with the page as parent.
        QObject::connect(exportAction, &QAction::triggered, page, [page] { exportCadreGrid(*page->grid(), page); });
    }
}

void wireFormDesigner(TMainForm &mainForm, TDataM &data)
{
    // The designer page works on the main connection, and its list becomes the content of the
    // Forms navigation group.
    auto *page = new CpbDesignPage(data.main());
    mainForm.setPage(MainPage::Forms, page);
    mainForm.setGroupContent(NavigationGroup::Forms, page->navigationList());
}

void wireQuestionnaires(TMainForm &mainForm, TDataM &data)
{
    auto *page = new QuestionnairePage(data.main());
    mainForm.setPage(MainPage::Questionnaire, page);
    mainForm.setGroupContent(NavigationGroup::Questionnaire, page->navigationList());
    // enterPage runs each time the questionnaire group is chosen.
    QObject::connect(&mainForm, &TMainForm::groupActivated, page, [page](NavigationGroup group) {
        if (group == NavigationGroup::Questionnaire)
            page->enterPage();
    });
    // This first call prepares the page before any group has been chosen.
    page->enterPage();
}

void wireEvaluation(TMainForm &mainForm, TDataM &data)
{
    auto *page = new EvaluationPage(data);
    mainForm.setPage(MainPage::Evaluation, page);
    mainForm.setGroupContent(NavigationGroup::Evaluation, page->navigationTree());
    QObject::connect(&mainForm, &TMainForm::groupActivated, page, [page](NavigationGroup group) {
        if (group == NavigationGroup::Evaluation)
            page->activate();
    });
    // Only the home-page button captioned 民主测评 opens the evaluation page, and only if it is not
    // open yet.
    QObject::connect(&mainForm, &TMainForm::homeButtonChosen, page, [page](const QString &caption) {
        if (caption == u"民主测评")
            page->openIfNotYet();
    });
    // The evaluation page can ask to end the program; the main window then closes without asking.
    QObject::connect(page, &EvaluationPage::programEndRequested, &mainForm, &TMainForm::closeWithoutQuestion);
}

void wireBallotInput()
{
    // Registered for every event window: its 得票录入 item opens the ballot input dialog on that
    // window's database and event id.
    TCpDetailForm::setItemHandler(QStringLiteral("得票录入"), [](TCpDetailForm &form) {
        TCPInputForm input(form.database(), form.eventId(), &form);
        // The card reader menu gets an extra entry that recognises answer cards into a lines file
        // in the temporary folder.
        input.cardReaderMenu()->addAction(QStringLiteral("识别答题卡…"), &input, [&input] {
            // Ballots are read by position: one character per recognition item.
            const QString lines = recogniseToLinesFile(
                &input, QDir(AppPaths::tempFolder()).filePath(QStringLiteral("识别结果.txt")), true);
            // An empty result leaves the ballots unchanged.
            if (!lines.isEmpty())
                input.importFileFrom(lines);
        });
        input.exec();
        // The ballot labels are refreshed after the input dialog closes, whether or not anything
        // was entered.
        form.refreshBallotLabels();
    });
}

void wireRecommendation(TMainForm &mainForm, TDataM &data)
{
    auto *page = new RecommendationPage(data);
    mainForm.setPage(MainPage::Recommendation, page);
    mainForm.setGroupContent(NavigationGroup::Recommendation, page->navigationTree());
    // The year nodes are brought up to date each time the group is entered.
    QObject::connect(&mainForm, &TMainForm::groupActivated, page, [page](NavigationGroup group) {
        if (group == NavigationGroup::Recommendation)
            page->activate();
    });
}

// "操作记录" and "核对结果" of the event window.
void wireChangeLog()
{
    TCpDetailForm::setItemHandler(QStringLiteral("操作记录"), [](TCpDetailForm &form) {
        // The change log opens filtered to this event.
        openChangeLog(&form, form.database(), ChangeLogFilter{.cpid = form.eventId()});
    });
    TCpDetailForm::setItemHandler(QStringLiteral("核对结果"),
                                  [](TCpDetailForm &form) { openVerify(&form, form.database(), form.eventId()); });
}

// "得票/得分统计" of the event window.
void wireStatistics()
{
    registerStatisticsItem();
}

void wireResults(TMainForm &mainForm, TDataM &data)
{
    // The result pages are registered first; the main chart settings command then opens on the
    // main connection.
    registerResultPages();
    QAction *settings = mainForm.action(MainCommand::ChartSettings);
    settings->setEnabled(true);
    QObject::connect(settings, &QAction::triggered, &mainForm,
                     [&mainForm, &data] { openChartSettings(data.main(), &mainForm); });
    // The page's own 图形设置 action is wired only if the evaluation page is installed and has that
    // action.
    if (auto *page = qobject_cast<EvaluationPage *>(mainForm.page(MainPage::Evaluation))) {
        if (QAction *onPage = page->action(QStringLiteral("图形设置"))) {
            onPage->setEnabled(true);
            QObject::connect(onPage, &QAction::triggered, page,
                             [page, &data] { openChartSettings(data.main(), page); });
        }
    }
}

void wireInspections(TMainForm &mainForm, TDataM &data)
{
    QAction *exportAction = mainForm.action(MainCommand::ExportInspections);
    exportAction->setEnabled(true);
    QObject::connect(exportAction, &QAction::triggered, &mainForm, [&mainForm, &data] {
        // Inspections are exported to DB/khOut.db, resolved by AppPaths::file.
        TOutKhForm form(data.main(), AppPaths::file(QStringLiteral("DB/khOut.db")), &mainForm);
        form.exec();
    });

    // The maintenance commands stay out of sight unless "显示维护命令" is ticked.
    QMenu *tools = mainForm.menu(MainMenu::Tools);
    QMenu *settings = mainForm.menu(MainMenu::Settings);
    // Without either menu, neither the maintenance commands nor their toggle is added.
    if (!tools || !settings)
        return;
    QAction *separator = tools->addSeparator();
    QAction *upgrade = tools->addAction(QStringLiteral("考察数据升级"), &mainForm,
                                        [&mainForm, &data] { runInspectionDataUpgrade(data.main(), &mainForm); });
    QAction *check = tools->addAction(QStringLiteral("分析文档材料大小"), &mainForm, [&mainForm, &data] {
        runDocumentCheck(data.main(), AppPaths::file(QStringLiteral("Temp.log")), &mainForm);
    });
    QAction *phrases = tools->addAction(QStringLiteral("评语助手编辑器"), &mainForm, [&mainForm, &data] {
        TPyzsForm form(data.main(), &mainForm);
        form.exec();
    });
    // The separator belongs to the group, so hiding the commands leaves no stray line in the menu.
    const QList<QAction *> maintenance{separator, upgrade, check, phrases};
    QAction *toggle = settings->addAction(QStringLiteral("显示维护命令"));
    toggle->setCheckable(true);
    toggle->setChecked(maintenanceCommandsShown());
    // Captures the action list by value, so the copy inside the toggle handler still works after
    // this function returns.
    auto show = [maintenance](bool shown) {
        for (QAction *a : maintenance)
            a->setVisible(shown);
    };
    // The stored setting is applied once at start, before any toggle.
    show(toggle->isChecked());
    QObject::connect(toggle, &QAction::toggled, &mainForm, [show](bool shown) {
        // The choice is stored first, so it applies again at the next start.
        setMaintenanceCommandsShown(shown);
        show(shown);
    });
}

void wireTransfer(TMainForm &mainForm, TDataM &data)
{
    // Marks the database file as open here, so that a restore from the command line waits.
    auto inUse = std::make_shared<std::unique_ptr<DatabaseInUse>>(std::make_unique<DatabaseInUse>(data.main()));

    QAction *backup = mainForm.action(MainCommand::Backup);
    backup->setEnabled(true);
    QObject::connect(backup, &QAction::triggered, &mainForm, [&mainForm, &data] {
        // Backup, restore and import all use the standard file dialogs and the progress window
        // that TMesBarForm::progressOrNone gives, if any.
        runBackup(&mainForm, data, TransferFileDialogs::standard(), TMesBarForm::progressOrNone());
    });

    QAction *restore = mainForm.action(MainCommand::Restore);
    restore->setEnabled(true);
    QObject::connect(restore, &QAction::triggered, &mainForm, [&mainForm, &data, inUse] {
        const auto closeDatabase = [&mainForm, &data, inUse] {
            mainForm.closeDatabaseViews();
            data.closeAll();
            // Dropping the marker lets the restore replace the database file; inUse itself stays
            // valid and now holds nothing.
            inUse->reset();
        };
        if (runRestore(&mainForm, data, TransferFileDialogs::standard(), TMesBarForm::progressOrNone(),
                       closeDatabase)) {
            // After a successful restore the window closes without asking, and the program starts
            // again on the restored data.
            mainForm.closeWithoutQuestion();
            restartProgram();
        }
    });

    QAction *import = mainForm.action(MainCommand::ImportInspections);
    import->setEnabled(true);
    QObject::connect(import, &QAction::triggered, &mainForm, [&mainForm, &data] {
        runImport(&mainForm, data, TransferFileDialogs::standard(), TMesBarForm::progressOrNone());
    });
}

void wireRecognition(TMainForm &mainForm)
{
    auto *page = qobject_cast<QuestionnairePage *>(mainForm.page(MainPage::Questionnaire));
    // Without the questionnaire page or its scanner action, nothing is wired.
    QAction *scanner = page ? page->action(QStringLiteral("启用扫描仪识别")) : nullptr;
    if (!scanner)
        return;
    // The button still starts the outside program; its menu offers reading the scans here.
    auto *menu = new QMenu(page);
    menu->addAction(QStringLiteral("识别答题卡…"), page, [page] {
        const QString lines =
            recogniseToLinesFile(page, QDir(AppPaths::tempFolder()).filePath(QStringLiteral("识别结果.txt")));
        if (!lines.isEmpty())
            page->importAnswersFrom(lines);
    });
    menu->addAction(QStringLiteral("启动外部识别程序"), page, &QuestionnairePage::startScanner);
    scanner->setMenu(menu);
    // The split popup is set only when the action shows as a tool button on the page's toolbar;
    // otherwise the menu stays attached to the action alone.
    if (auto *button = qobject_cast<QToolButton *>(page->toolBar()->widgetForAction(scanner)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
}

void wireRewards(TMainForm &mainForm, TDataM &data)
{
    // The rewards page uses both the main connection and the cadre source.
    auto *page = new RewardsPage(data.main(), data.cadreSource());
    mainForm.setPage(MainPage::Rewards, page);
    mainForm.setGroupContent(NavigationGroup::Rewards, page->navigation());
    QObject::connect(&mainForm, &TMainForm::groupActivated, page, [page](NavigationGroup group) {
        if (group == NavigationGroup::Rewards)
            page->enterPage();
    });

    // The group stays out of the bar unless "显示奖惩管理" is ticked.
    QMenu *tools = mainForm.menu(MainMenu::Tools);
    if (!tools)
        return;
    QAction *toggle = tools->addAction(QStringLiteral("显示奖惩管理"));
    toggle->setCheckable(true);
    toggle->setChecked(rewardsGroupShown());
    // The group's visibility follows the stored setting from the start, and then each toggle.
    mainForm.setGroupShown(NavigationGroup::Rewards, toggle->isChecked());
    QObject::connect(toggle, &QAction::toggled, &mainForm, [&mainForm](bool shown) {
        setRewardsGroupShown(shown);
        mainForm.setGroupShown(NavigationGroup::Rewards, shown);
    });
}

} // namespace

void wireSubsystems(TMainForm &mainForm, TDataM &data, bool netEdition)
{
    // The database views open first, before any wire function looks up the pages in the main
    // window.
    mainForm.openDatabaseViews();
    wireDatabaseCommands(mainForm, data, netEdition);
    wireCadreSpreadsheets(mainForm, data);
    wireFormDesigner(mainForm, data);
    // wireEvaluation must stay ahead of wireResults, and wireQuestionnaires ahead of
    // wireRecognition, because the later calls look up the pages the earlier ones install.
    wireEvaluation(mainForm, data);
    wireBallotInput();
    wireStatistics();
    wireChangeLog();
    wireResults(mainForm, data);
    wireInspections(mainForm, data);
    wireQuestionnaires(mainForm, data);
    wireRewards(mainForm, data);
    wireRecognition(mainForm);
    wireTransfer(mainForm, data);
    wireRecommendation(mainForm, data);
}

} // namespace quorvel
