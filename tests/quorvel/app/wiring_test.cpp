#include "app/subsystemwiring.h"
#include "core/apppaths.h"
#include "core/credentialstore.h"
#include "core/registry.h"
#include "database/datamodule.h"
#include "forms/ui/cpbdesignpage.h"
#include "forms/ui/cpbformlist.h"
#include "questionnaire/ui/questionnairepage.h"
#include "shell/ui/cadrepage.h"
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
    if (!folder.isEmpty())
        widget.grab().save(QDir(folder).filePath(name));
}

} // namespace

TEST(SubsystemWiring, PagesAndCommandsOfTheBuiltSubsystemsAreLive)
{
    QTemporaryDir dir;
    AppPaths::setAppPath(dir.path());
    setRegistryFile(dir.filePath(QStringLiteral("registry.ini")));
    CredentialStore::setMemoryOnly(true);
    TDataM data(false);
    ASSERT_TRUE(data.connectSingleUser().ok);
    data.upgradeSchema();
    data.bindCadreSource();

    TMainForm mainForm(false, data);
    mainForm.resize(1200, 800);
    wireSubsystems(mainForm, data, false);

    EXPECT_NE(qobject_cast<CpbDesignPage *>(mainForm.page(QStringLiteral("PageCPB"))), nullptr);
    ASSERT_NE(mainForm.cadrePage(), nullptr);
    for (const QString &caption :
         {QStringLiteral("重新初始化"), QStringLiteral("数据库维护命令"), QStringLiteral("数据库升级")})
        EXPECT_TRUE(mainForm.action(caption)->isEnabled()) << caption.toStdString();
    for (const QString &caption :
         {QStringLiteral("数据备份"), QStringLiteral("数据恢复"), QStringLiteral("导入考核信息")})
        EXPECT_FALSE(mainForm.action(caption)->isEnabled()) << caption.toStdString();
    EXPECT_TRUE(mainForm.cadrePage()->action(QStringLiteral("导入Excel"))->isEnabled());
    EXPECT_TRUE(mainForm.cadrePage()->action(QStringLiteral("导出Excel"))->isEnabled());

    mainForm.show();
    mainForm.chooseHomeButton(QStringLiteral("测评表设计"));
    QApplication::processEvents();
    EXPECT_EQ(mainForm.currentPageKey(), QStringLiteral("PageCPB"));
    keepPicture(mainForm, QStringLiteral("page-forms.png"));
    EXPECT_NE(qobject_cast<QuestionnairePage *>(mainForm.page(QStringLiteral("cxTabSheet1"))), nullptr);
    mainForm.chooseHomeButton(QStringLiteral("问卷调查"));
    QApplication::processEvents();
    EXPECT_EQ(mainForm.currentPageKey(), QStringLiteral("cxTabSheet1"));
    keepPicture(mainForm, QStringLiteral("page-questionnaires.png"));
    mainForm.chooseHomeButton(QStringLiteral("考核对象管理"));
    QApplication::processEvents();
    EXPECT_EQ(mainForm.currentPageKey(), QStringLiteral("PageDw"));
    keepPicture(mainForm, QStringLiteral("page-cadres.png"));
    if (auto *box = mainForm.findChild<QToolBox *>()) {
        for (int i = 0; i < box->count(); ++i)
            EXPECT_FALSE(box->itemText(i).isEmpty()) << i;
    }
    mainForm.closeWithoutQuestion();
    data.closeAll();
    setRegistryFile(QString());
}
