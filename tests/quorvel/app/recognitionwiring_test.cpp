/*
 * Checks that the questionnaire page's scanner action carries a menu with two entries: the
 * in-program recognition dialog and the outside program. It also checks that the action's toolbar
 * button uses MenuButtonPopup, so a plain click still triggers the action itself. The main window
 * lives in its own block, so it is destroyed before the data module closes its connections.
 */
#include "app/subsystemwiring.h"
#include "core/apppaths.h"
#include "core/credentialstore.h"
#include "core/registry.h"
#include "database/datamodule.h"
#include "questionnaire/ui/questionnairepage.h"
#include "shell/ui/tmainform.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace quorvel;

TEST(RecognitionWiring, TheScannerButtonOffersTheDialogBesideTheOutsideProgram)
{
    QTemporaryDir dir;
    AppPaths::setAppPath(dir.path());
    setRegistryFile(dir.filePath(u"registry.ini"_s));
    CredentialStore::setMemoryOnly(true);
    TDataM data(false);
    ASSERT_TRUE(data.connectSingleUser().ok);
    data.upgradeSchema();
    data.bindCadreSource();
    {
        TMainForm mainForm(false, data);
        wireSubsystems(mainForm, data, false);
        auto *page = qobject_cast<QuestionnairePage *>(mainForm.page(MainPage::Questionnaire));
        ASSERT_NE(page, nullptr);
        // The action is looked up by its caption on the page.
        QAction *scanner = page->action(u"启用扫描仪识别"_s);
        ASSERT_NE(scanner, nullptr);
        ASSERT_NE(scanner->menu(), nullptr);
        QStringList entries;
        for (QAction *a : scanner->menu()->actions())
            entries << a->text();
        // The comparison is of the captions in menu order, so reordering the entries fails it.
        EXPECT_EQ(entries, (QStringList{u"识别答题卡…"_s, u"启动外部识别程序"_s}));
        auto *button = qobject_cast<QToolButton *>(page->toolBar()->widgetForAction(scanner));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup) << "a click still starts the outside program";
        mainForm.closeWithoutQuestion();
    }
    data.closeAll();
    setRegistryFile(QString());
}
