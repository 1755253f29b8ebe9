#include "subsystemwiring.h"

#include "database/datamodule.h"
#include "database/ui/reinitialisation.h"
#include "database/ui/tsqlform.h"
#include "database/upgrade/manualcolumnupgrade.h"
#include "forms/ui/cpbdesignpage.h"
#include "forms/ui/cpbformlist.h"
#include "questionnaire/ui/questionnairelist.h"
#include "questionnaire/ui/questionnairepage.h"
#include "shell/excel/ui/exportcadregrid.h"
#include "shell/excel/ui/texcelform.h"
#include "shell/ui/cadrepage.h"
#include "shell/ui/linkguard.h"
#include "shell/ui/tmainform.h"

#include <QAction>

namespace quorvel {

namespace {

void wireDatabaseCommands(TMainForm &mainForm, TDataM &data, bool netEdition)
{
    QAction *reinit = mainForm.action(QStringLiteral("重新初始化"));
    reinit->setEnabled(true);
    QObject::connect(reinit, &QAction::triggered, &mainForm, [&mainForm, &data, netEdition] {
        if (runReInitialisation(&mainForm, netEdition, [&data] { data.closeAll(); }))
            // The connection is closed and the data are gone: nothing can be worked on any more,
            // so the window closes without offering to stay.
            mainForm.closeWithoutQuestion();
    });

    QAction *maintenance = mainForm.action(QStringLiteral("数据库维护命令"));
    maintenance->setEnabled(true);
    QObject::connect(maintenance, &QAction::triggered, &mainForm, [&mainForm, &data] {
        TSQLForm form(data.main(), &mainForm);
        form.exec();
    });

    QAction *upgrade = mainForm.action(QStringLiteral("数据库升级"));
    upgrade->setEnabled(true);
    QObject::connect(upgrade, &QAction::triggered, &mainForm, [&data] { runManualColumnUpgrade(data.main()); });
}

void wireCadreSpreadsheets(TMainForm &mainForm, TDataM &data)
{
    CadrePage *page = mainForm.cadrePage();
    if (!page)
        return;
    if (QAction *import = page->action(QStringLiteral("导入Excel"))) {
        import->setEnabled(true);
        QObject::connect(import, &QAction::triggered, page, [page, &data] {
            if (refusedWhileLinked(data, page))
                return;
            TExcelForm form(data.cadreSource(), page);
            if (form.exec() == QDialog::Accepted)
                page->refresh();
        });
    }
    if (QAction *exportAction = page->action(QStringLiteral("导出Excel"))) {
        exportAction->setEnabled(true);
        QObject::connect(exportAction, &QAction::triggered, page, [page] { exportCadreGrid(*page->grid(), page); });
    }
}

void wireFormDesigner(TMainForm &mainForm, TDataM &data)
{
    auto *page = new CpbDesignPage(data.main());
    mainForm.setPage(QStringLiteral("PageCPB"), page);
    mainForm.setGroupContent(QStringLiteral("测评表设计"), page->navigationList());
}

void wireQuestionnaires(TMainForm &mainForm, TDataM &data)
{
    auto *page = new QuestionnairePage(data.main());
    mainForm.setPage(QStringLiteral("cxTabSheet1"), page);
    mainForm.setGroupContent(QStringLiteral("问卷调查"), page->navigationList());
    QObject::connect(&mainForm, &TMainForm::groupActivated, page, [page](const QString &group) {
        if (group == u"问卷调查")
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
