#include "subsystemwiring.h"

#include "core/apppaths.h"
#include "database/datamodule.h"
#include "database/ui/reinitialisation.h"
#include "database/ui/tsqlform.h"
#include "database/upgrade/manualcolumnupgrade.h"
#include "evaluation/ui/evaluationpage.h"
#include "forms/ui/cpbdesignpage.h"
#include "inspection/maintenancesetting.h"
#include "inspection/ui/maintenancecommands.h"
#include "inspection/ui/toutkhform.h"
#include "inspection/ui/tpyzsform.h"
#include "forms/ui/cpbformlist.h"
#include "shell/excel/ui/exportcadregrid.h"
#include "shell/excel/ui/texcelform.h"
#include "shell/ui/cadrepage.h"
#include "shell/ui/linkguard.h"
#include "shell/ui/tmainform.h"

#include <QAction>
#include <QMenu>
#include <QTreeWidget>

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

void wireEvaluation(TMainForm &mainForm, TDataM &data)
{
    auto *page = new EvaluationPage(data);
    mainForm.setPage(QStringLiteral("PageKH"), page);
    mainForm.setGroupContent(QStringLiteral("民主测评"), page->navigationTree());
    QObject::connect(&mainForm, &TMainForm::groupActivated, page, [page](const QString &group) {
        if (group == u"民主测评")
            page->activate();
    });
    QObject::connect(&mainForm, &TMainForm::homeButtonChosen, page, [page](const QString &caption) {
        if (caption == u"民主测评")
            page->openIfNotYet();
    });
    QObject::connect(page, &EvaluationPage::programEndRequested, &mainForm, &TMainForm::closeWithoutQuestion);
}

void wireInspections(TMainForm &mainForm, TDataM &data)
{
    QAction *exportAction = mainForm.action(QStringLiteral("导出考核信息"));
    exportAction->setEnabled(true);
    QObject::connect(exportAction, &QAction::triggered, &mainForm, [&mainForm, &data] {
        TOutKhForm form(data.main(), AppPaths::file(QStringLiteral("DB/khOut.db")), &mainForm);
        form.exec();
    });

    // The maintenance commands stay out of sight unless "显示维护命令" is ticked.
    QMenu *tools = mainForm.menu(QStringLiteral("工具"));
    QMenu *settings = mainForm.menu(QStringLiteral("设置"));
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
    const QList<QAction *> maintenance{separator, upgrade, check, phrases};
    QAction *toggle = settings->addAction(QStringLiteral("显示维护命令"));
    toggle->setCheckable(true);
    toggle->setChecked(maintenanceCommandsShown());
    auto show = [maintenance](bool shown) {
        for (QAction *a : maintenance)
            a->setVisible(shown);
    };
    show(toggle->isChecked());
    QObject::connect(toggle, &QAction::toggled, &mainForm, [show](bool shown) {
        setMaintenanceCommandsShown(shown);
        show(shown);
    });
}

} // namespace

void wireSubsystems(TMainForm &mainForm, TDataM &data, bool netEdition)
{
    mainForm.openDatabaseViews();
    wireDatabaseCommands(mainForm, data, netEdition);
    wireCadreSpreadsheets(mainForm, data);
    wireFormDesigner(mainForm, data);
    wireEvaluation(mainForm, data);
    wireInspections(mainForm, data);
}

} // namespace quorvel
