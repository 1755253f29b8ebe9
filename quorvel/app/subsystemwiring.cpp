#include "subsystemwiring.h"

#include "database/datamodule.h"
#include "database/ui/reinitialisation.h"
#include "database/ui/tsqlform.h"
#include "database/upgrade/manualcolumnupgrade.h"
#include "forms/ui/cpbdesignpage.h"
#include "forms/ui/cpbformlist.h"
#include "questionnaire/ui/questionnairelist.h"
#include "questionnaire/ui/questionnairepage.h"
#include "cadres/spreadsheet/ui/exportcadregrid.h"
#include "cadres/spreadsheet/ui/texcelform.h"
#include "cadres/ui/cadrepage.h"
#include "cadres/ui/linkguard.h"
#include "shell/ui/tmainform.h"

#include <QAction>

namespace quorvel {

namespace {

void wireDatabaseCommands(TMainForm &mainForm, TDataM &data, bool netEdition)
{
    QAction *reinit = mainForm.action(MainCommand::Reinitialise);
    reinit->setEnabled(true);
    QObject::connect(reinit, &QAction::triggered, &mainForm, [&mainForm, &data, netEdition] {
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
    if (!page)
        return;
    {
        QAction *import = page->importAction();
        import->setEnabled(true);
        QObject::connect(import, &QAction::triggered, page, [page, &data] {
            if (refusedWhileLinked(data, page))
                return;
            TExcelForm form(data.cadreSource(), page);
            if (form.exec() == QDialog::Accepted)
                page->refresh();
        });
    }
    {
        QAction *exportAction = page->exportAction();
        exportAction->setEnabled(true);
        QObject::connect(exportAction, &QAction::triggered, page, [page] { exportCadreGrid(*page->grid(), page); });
    }
}

void wireFormDesigner(TMainForm &mainForm, TDataM &data)
{
    auto *page = new CpbDesignPage(data.main());
    mainForm.setPage(MainPage::Forms, page);
    mainForm.setGroupContent(NavigationGroup::Forms, page->navigationList());
}

void wireQuestionnaires(TMainForm &mainForm, TDataM &data)
{
    auto *page = new QuestionnairePage(data.main());
    mainForm.setPage(MainPage::Questionnaire, page);
    mainForm.setGroupContent(NavigationGroup::Questionnaire, page->navigationList());
    QObject::connect(&mainForm, &TMainForm::groupActivated, page, [page](NavigationGroup group) {
        if (group == NavigationGroup::Questionnaire)
            page->enterPage();
    });
    page->enterPage();
}

} // namespace

void wireSubsystems(TMainForm &mainForm, TDataM &data, bool netEdition)
{
    mainForm.openDatabaseViews();
    wireDatabaseCommands(mainForm, data, netEdition);
    wireCadreSpreadsheets(mainForm, data);
    wireFormDesigner(mainForm, data);
    wireQuestionnaires(mainForm, data);
}

} // namespace quorvel
