#include "tmainform.h"

#include "cadrepage.h"
#include "homepage.h"
#include "tform2.h"
#include "tform4.h"
#include "tloginform.h"
#include "tmanagerform.h"
#include "unittreepanel.h"

#include "core/apppaths.h"
#include "core/ui/messages.h"
#include "database/datamodule.h"
#include "shell/cadrelinksettings.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace quorvel {

namespace {

const QString kGroupTargets = QStringLiteral("考核对象");
const QString kGroupForms = QStringLiteral("测评表设计");
const QString kGroupEvaluation = QStringLiteral("民主测评");
const QString kGroupQuestionnaire = QStringLiteral("问卷调查");
const QString kGroupRewards = QStringLiteral("奖惩管理");
const QString kGroupAnalysis = QStringLiteral("综合分析");
const QString kGroupRecommendation = QStringLiteral("民主推荐");

// The page each navigation group shows.
QString pageOfGroup(const QString &group)
{
    static const QHash<QString, QString> pages{
        {kGroupTargets, QStringLiteral("PageDw")},    {kGroupForms, QStringLiteral("PageCPB")},
        {kGroupEvaluation, QStringLiteral("PageKH")}, {kGroupQuestionnaire, QStringLiteral("cxTabSheet1")},
        {kGroupRewards, QStringLiteral("PageJC")},    {kGroupRecommendation, QStringLiteral("PageTJ")}};
    return pages.value(group);
}

// Menu and tool-bar commands whose work belongs to other parts of the program.
const QStringList &commandsOwnedElsewhere()
{
    static const QStringList commands{QStringLiteral("数据备份"),     QStringLiteral("数据恢复"),
                                      QStringLiteral("重新初始化"),   QStringLiteral("数据库维护命令"),
                                      QStringLiteral("数据库升级"),   QStringLiteral("图形设置"),
                                      QStringLiteral("导出考核信息"), QStringLiteral("导入考核信息")};
    return commands;
}

} // namespace

TMainForm::TMainForm(bool netEdition, TDataM &data, QWidget *parent)
    : QMainWindow(parent)
    , m_netEdition(netEdition)
    , m_data(data)
    , m_splitter(new QSplitter(this))
    , m_navigation(new QToolBox(m_splitter))
    , m_pages(new QStackedWidget(m_splitter))
    , m_home(new HomePage(m_pages))
{
    setWindowTitle(QStringLiteral("Quorvel管理系统 "));
    buildMenus();
    buildPages();
    buildNavigation();
    m_splitter->addWidget(m_navigation);
    m_splitter->addWidget(m_pages);
    m_splitter->setStretchFactor(1, 1);
    setCentralWidget(m_splitter);
    for (int i = 0; i < 3; ++i) {
        auto *panel = new QLabel(this);
        panel->setStyleSheet(QStringLiteral("color: black"));
        statusBar()->addWidget(panel, i == 2 ? 1 : 0);
        m_statusPanels << panel;
    }
    m_home->unitLabel()->installEventFilter(this);
    connect(m_home, &HomePage::buttonChosen, this, &TMainForm::chooseHomeButton);
    setUnitName(defaultHomeUnitName());
    goHome();
}

TMainForm::~TMainForm() = default;

QStringList TMainForm::pageKeys()
{
    return {QStringLiteral("PageFirst"), QStringLiteral("PageDw"),      QStringLiteral("PageCPB"),
            QStringLiteral("PageKH"),    QStringLiteral("cxTabSheet1"), QStringLiteral("PageTJ"),
            QStringLiteral("PageJC")};
}

QStringList TMainForm::groupCaptions()
{
    return {kGroupTargets, kGroupForms,    kGroupEvaluation,    kGroupQuestionnaire,
            kGroupRewards, kGroupAnalysis, kGroupRecommendation};
}

QAction *TMainForm::addCommand(QMenu *menu, const QString &caption, bool ownedElsewhere)
{
    QAction *action = menu->addAction(caption);
    if (ownedElsewhere)
        action->setEnabled(false);
    m_actions.insert(caption, action);
    return action;
}

void TMainForm::buildMenus()
{
    const auto owned = [](const QString &c) { return commandsOwnedElsewhere().contains(c); };
    QMenu *file = menuBar()->addMenu(QStringLiteral("文件"));
    for (const QString &c : {QStringLiteral("数据备份"), QStringLiteral("数据恢复"), QStringLiteral("重新初始化"),
                             QStringLiteral("与Pellmire系统配套使用")})
        addCommand(file, c, owned(c));
    file->addSeparator();
    connect(addCommand(file, QStringLiteral("退出"), false), &QAction::triggered, this, &QWidget::close);
    connect(m_actions.value(QStringLiteral("与Pellmire系统配套使用")), &QAction::triggered, this, [this] {
        if (m_data.hasMain())
            runCadreLinkDialog(m_data.main(), this);
    });

    QMenu *settings = menuBar()->addMenu(QStringLiteral("设置"));
    connect(addCommand(settings, QStringLiteral("管理员设置"), false), &QAction::triggered, this,
            &TMainForm::showManagers);
    addCommand(settings, QStringLiteral("图形设置"), true);

    QMenu *tools = menuBar()->addMenu(QStringLiteral("工具"));
    addCommand(tools, QStringLiteral("数据库维护命令"), true);
    addCommand(tools, QStringLiteral("数据库升级"), true);

    QMenu *help = menuBar()->addMenu(QStringLiteral("帮助"));
    connect(addCommand(help, QStringLiteral("帮助手册"), false), &QAction::triggered, this, [this] {
        const QString manual = AppPaths::file(QStringLiteral("Quorvel系统用户手册.doc"));
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(manual)))
            showInfo(this, QStringLiteral("无法打开 ") + manual);
    });
    connect(addCommand(help, QStringLiteral("演示动画"), false), &QAction::triggered, this, [this] {
        const QString folder = AppPaths::file(QStringLiteral("演示动画"));
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
            showInfo(this, QStringLiteral("无法打开 ") + folder);
    });
    addCommand(help, QStringLiteral("新功能提示"), false); // has no effect by design
    connect(addCommand(help, QStringLiteral("关于"), false), &QAction::triggered, this, &TMainForm::showAbout);
    m_menus.insert(QStringLiteral("文件"), file);
    m_menus.insert(QStringLiteral("设置"), settings);
    m_menus.insert(QStringLiteral("工具"), tools);
    m_menus.insert(QStringLiteral("帮助"), help);

    // "定制 5": hidden at start; the tool-bar list of the menu area (right click) shows it.
    m_customBar = new QToolBar(QStringLiteral("定制 5"), this);
    m_customBar->setObjectName(QStringLiteral("定制 5"));
    connect(m_customBar->addAction(QStringLiteral("首页")), &QAction::triggered, this, &TMainForm::goHome);
    auto *exportAction = m_customBar->addAction(QStringLiteral("导出考核信息"));
    auto *importAction = m_customBar->addAction(QStringLiteral("导入考核信息"));
    exportAction->setEnabled(false);
    importAction->setEnabled(false);
    m_actions.insert(QStringLiteral("导出考核信息"), exportAction);
    m_actions.insert(QStringLiteral("导入考核信息"), importAction);
    m_actions.insert(QStringLiteral("首页"), m_customBar->actions().constFirst());
    // These two buttons never act.
    m_customBar->addAction(QStringLiteral("帮助"))->setEnabled(false);
    m_customBar->addAction(QStringLiteral("退出"))->setEnabled(false);
    addToolBar(m_customBar);
    m_customBar->hide();
}

QWidget *TMainForm::placeholderPage(const QStringList &buttons)
{
    auto *page = new QWidget(m_pages);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QToolBar(page);
    for (const QString &caption : buttons) {
        if (caption.isEmpty()) {
            bar->addSeparator();
        } else if (caption == u"删除…") {
            auto *button = new QToolButton(bar);
            button->setText(QStringLiteral("删除"));
            button->setPopupMode(QToolButton::InstantPopup);
            auto *menu = new QMenu(button);
            menu->addAction(QStringLiteral("删除本调查"))->setEnabled(false);
            menu->addAction(QStringLiteral("删除本调查数据"))->setEnabled(false);
            button->setMenu(menu);
            button->setEnabled(false);
            bar->addWidget(button);
        } else {
            bar->addAction(caption)->setEnabled(false);
        }
    }
    layout->addWidget(bar);
    layout->addStretch();
    return page;
}

void TMainForm::buildPages()
{
    m_pages->addWidget(m_home);
    m_pageByKey.insert(QStringLiteral("PageFirst"), m_home);
    const QList<QPair<QString, QStringList>> placeholders{
        {QStringLiteral("PageDw"), {}},
        {QStringLiteral("PageCPB"),
         {QStringLiteral("添加"), QStringLiteral("删除"), QStringLiteral("修改"), QStringLiteral("套打设置")}},
        {QStringLiteral("PageKH"),
         {QStringLiteral("添加"), QStringLiteral("删除"), QString(), QStringLiteral("详细信息")}},
        {QStringLiteral("cxTabSheet1"),
         {QStringLiteral("新建问卷"), QStringLiteral("启用扫描仪识别"), QStringLiteral("数据导入"),
          QStringLiteral("条件筛选"), QStringLiteral("关闭筛选"), QStringLiteral("导出Excel"),
          QStringLiteral("删除…")}},
        {QStringLiteral("PageTJ"), {QStringLiteral("添加"), QStringLiteral("删除"), QStringLiteral("详细")}},
        {QStringLiteral("PageJC"),
         {QStringLiteral("添加"), QStringLiteral("删除"), QString(), QStringLiteral("查看详细")}},
    };
    for (const auto &[key, buttons] : placeholders) {
        QWidget *page = placeholderPage(buttons);
        m_pages->addWidget(page);
        m_pageByKey.insert(key, page);
    }
}

void TMainForm::buildNavigation()
{
    for (const QString &group : groupCaptions()) {
        if (group == kGroupRewards || group == kGroupAnalysis)
            continue; // never made visible
        auto *empty = new QWidget(m_navigation);
        m_navigation->addItem(empty, group);
    }
    m_navigation->setCurrentIndex(0);
    connect(m_navigation, &QToolBox::currentChanged, this, &TMainForm::groupChanged);
}

void TMainForm::setPage(const QString &pageKey, QWidget *page)
{
    QWidget *old = m_pageByKey.value(pageKey);
    if (!old || old == page || pageKey == u"PageFirst")
        return;
    const int index = m_pages->indexOf(old);
    const bool wasCurrent = m_pages->currentWidget() == old;
    m_pages->insertWidget(index, page);
    m_pages->removeWidget(old);
    old->hide();
    old->deleteLater();
    m_pageByKey.insert(pageKey, page);
    if (wasCurrent)
        m_pages->setCurrentWidget(page);
}

QWidget *TMainForm::page(const QString &pageKey) const
{
    return m_pageByKey.value(pageKey);
}

void TMainForm::showPage(const QString &pageKey)
{
    if (QWidget *p = m_pageByKey.value(pageKey))
        m_pages->setCurrentWidget(p);
}

QString TMainForm::currentPageKey() const
{
    return m_pageByKey.key(m_pages->currentWidget());
}

void TMainForm::setGroupContent(const QString &groupCaption, QWidget *content)
{
    if (groupCaption == kGroupRewards || groupCaption == kGroupAnalysis) {
        if (QWidget *old = m_hiddenGroups.value(groupCaption))
            old->deleteLater();
        content->setParent(this);
        content->hide();
        m_hiddenGroups.insert(groupCaption, content);
        return;
    }
    for (int i = 0; i < m_navigation->count(); ++i) {
        if (m_navigation->itemText(i) != groupCaption)
            continue;
        const bool current = m_navigation->currentIndex() == i;
        m_navigation->blockSignals(true);
        QWidget *old = m_navigation->widget(i);
        m_navigation->removeItem(i);
        old->hide();
        old->deleteLater();
        m_navigation->insertItem(i, content, groupCaption);
        if (current)
            m_navigation->setCurrentIndex(i);
        m_navigation->blockSignals(false);
        return;
    }
}

void TMainForm::activateGroup(const QString &groupCaption)
{
    for (int i = 0; i < m_navigation->count(); ++i) {
        if (m_navigation->itemText(i) == groupCaption)
            m_navigation->setCurrentIndex(i); // emits currentChanged only on a change
    }
}

QString TMainForm::activeGroup() const
{
    return m_navigation->itemText(m_navigation->currentIndex());
}

void TMainForm::groupChanged(int index)
{
    const QString group = m_navigation->itemText(index);
    showPage(pageOfGroup(group));
    emit groupActivated(group);
}

bool TMainForm::navigationVisible() const
{
    return !m_navigation->isHidden();
}

void TMainForm::setNavigationVisible(bool visible)
{
    m_navigation->setVisible(visible);
}

void TMainForm::goHome()
{
    setNavigationVisible(false);
    showPage(QStringLiteral("PageFirst"));
}

void TMainForm::chooseHomeButton(const QString &caption)
{
    static const QHash<QString, QString> groups{{QStringLiteral("考核对象管理"), kGroupTargets},
                                                {QStringLiteral("测评表设计"), kGroupForms},
                                                {QStringLiteral("民主测评"), kGroupEvaluation},
                                                {QStringLiteral("问卷调查"), kGroupQuestionnaire},
                                                {QStringLiteral("民主推荐"), kGroupRecommendation}};
    const QString group = groups.value(caption);
    if (group.isEmpty())
        return;
    setNavigationVisible(true);
    const bool changes = activeGroup() != group;
    activateGroup(group);
    if (!changes && group == kGroupRecommendation)
        emit groupActivated(group); // the recommendation tree is filled on every choice
    showPage(pageOfGroup(group));
    emit homeButtonChosen(caption);
}

QAction *TMainForm::action(const QString &caption) const
{
    return m_actions.value(caption);
}

QMenu *TMainForm::menu(const QString &caption) const
{
    return m_menus.value(caption);
}

void TMainForm::setHomePicture(const QString &path)
{
    if (QFileInfo::exists(path))
        m_home->setPicture(path);
}

void TMainForm::setUnitName(const QString &name)
{
    m_home->unitLabel()->setText(name);
}

QString TMainForm::unitName() const
{
    return m_home->unitLabel()->text();
}

void TMainForm::setVersionText(const QString &text, bool netEdition)
{
    m_statusPanels.at(0)->setText(QStringLiteral("版本号:") + text
                                  + (netEdition ? QStringLiteral(" 网络版") : QString()));
}

QString TMainForm::statusText(int panel) const
{
    return m_statusPanels.value(panel) ? m_statusPanels.at(panel)->text() : QString();
}

void TMainForm::openDatabaseViews()
{
    if (!m_data.hasMain())
        return;
    if (!m_unitTree) {
        m_unitTree = new UnitTreePanel(m_data, m_navigation);
        setGroupContent(kGroupTargets, m_unitTree);
        m_cadrePage = new CadrePage(m_data, m_pages);
        setPage(QStringLiteral("PageDw"), m_cadrePage);
        connect(m_unitTree, &UnitTreePanel::unitClicked, this, [this](int unitId) {
            showPage(QStringLiteral("PageDw"));
            m_cadrePage->setUnit(unitId);
        });
    } else {
        m_unitTree->reload(m_cadrePage->unitId());
    }
    setUnitName(homeUnitName(m_data.main()));
    m_databaseViewsOpen = true;
}

bool TMainForm::runStartupLogin(const QStringList &loginArguments)
{
    if (!m_data.hasMain())
        return false;
    return quorvel::runStartupLogin(m_data.main(), loginArguments, this);
}

void TMainForm::closeWithoutQuestion()
{
    m_askOnClose = false;
    close();
}

void TMainForm::editUnitName()
{
    if (!m_data.hasMain())
        return;
    TForm4 dialog(m_data.main(), this);
    if (dialog.exec() == QDialog::Accepted)
        setUnitName(dialog.storedName());
}

void TMainForm::showManagers()
{
    if (!m_data.hasMain())
        return;
    if (!m_managerForm)
        m_managerForm = new TManagerForm(m_data.main(), m_netEdition, this);
    m_managerForm->exec();
}

void TMainForm::showAbout()
{
    TAboutForm about(this);
    about.exec();
}

void TMainForm::showEvent(QShowEvent *event)
{
    if (!m_databaseViewsOpen)
        openDatabaseViews();
    QMainWindow::showEvent(event);
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_home->unitLabel() && event->type() == QEvent::MouseButtonRelease) {
        editUnitName();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    if (m_askOnClose
        && QMessageBox::question(this, QStringLiteral("提示"), QStringLiteral("确认退出Quorvel系统？"),
                                 QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
               != QMessageBox::Ok) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace quorvel
