/*
 * Builds the main window shell and routes navigation through it. A navigation-bar group change
 * goes to groupChanged, which shows the group's page in the stack and then emits groupActivated
 * for the owners. Pages start as placeholders and are swapped in place by setPage, keyed through
 * m_pages. Commands are kept in m_actions for outside owners. The unit tree and cadre page are
 * created once the main database is open and torn down by closeDatabaseViews, after which they are
 * not reopened.
 */
#include "tmainform.h"

#include "cadres/ui/cadrepage.h"
#include "homepage.h"
#include "navigationbar.h"
#include "placeholderpage.h"
#include "cadres/ui/tform2.h"
#include "tform4.h"
#include "accounts/ui/tloginform.h"
#include "accounts/ui/tmanagerform.h"
#include "cadres/ui/unittreepanel.h"

#include "core/apppaths.h"
#include "core/ui/messages.h"
#include "database/datamodule.h"
#include "cadres/cadrelinksettings.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

namespace quorvel {

// Members are built in declaration order, so m_splitter exists before the bar and stack placed in
// it, and m_stack exists before m_home.
TMainForm::TMainForm(bool netEdition, TDataM &data, QWidget *parent)
    : QMainWindow(parent)
    , m_netEdition(netEdition)
    , m_data(data)
    , m_splitter(new QSplitter(this))
    , m_navigation(new NavigationBar(m_splitter))
    , m_stack(new QStackedWidget(m_splitter))
    , m_home(new HomePage(m_stack))
{
    setWindowTitle(QStringLiteral("Quorvel管理系统 "));
    buildMenus();
    buildPages();
    connect(m_navigation, &NavigationBar::groupChanged, this, &TMainForm::groupChanged);
    m_splitter->addWidget(m_navigation);
    m_splitter->addWidget(m_stack);
    m_splitter->setStretchFactor(1, 1);
    setCentralWidget(m_splitter);
    // There are three status labels. The first gets the version text, and only the third stretches
    // to fill the rest of the bar.
    for (int i = 0; i < 3; ++i) {
        auto *panel = new QLabel(this);
        panel->setStyleSheet(QStringLiteral("color: black"));
        statusBar()->addWidget(panel, i == 2 ? 1 : 0);
        m_statusPanels << panel;
    }
    // A mouse release on the unit label is caught in eventFilter and opens the unit-name editor.
    m_home->unitLabel()->installEventFilter(this);
    connect(m_home, &HomePage::buttonChosen, this, &TMainForm::chooseHomeButton);
    // The default name shows until openDatabaseViews puts the stored one.
    setUnitName(defaultHomeUnitName());
    goHome();
}

TMainForm::~TMainForm() = default;

// Every command is registered in m_actions so action() can hand it out. The commands owned
// elsewhere start disabled.
QAction *TMainForm::addCommand(QWidget *menuOrBar, MainCommand command)
{
    QAction *action = menuOrBar->addAction(commandCaption(command));
    if (commandOwnedElsewhere(command))
        action->setEnabled(false);
    m_actions.insert(command, action);
    return action;
}

void TMainForm::buildMenus()
{
    QMenu *file = menuBar()->addMenu(menuCaption(MainMenu::File));
    for (MainCommand c : {MainCommand::Backup, MainCommand::Restore, MainCommand::Reinitialise, MainCommand::CadreLink})
        addCommand(file, c);
    file->addSeparator();
    connect(addCommand(file, MainCommand::Exit), &QAction::triggered, this, &QWidget::close);
    // Without an open main database the command does nothing.
    connect(m_actions.value(MainCommand::CadreLink), &QAction::triggered, this, [this] {
        if (m_data.hasMain())
            runCadreLinkDialog(m_data.main(), this);
    });

    QMenu *settings = menuBar()->addMenu(menuCaption(MainMenu::Settings));
    connect(addCommand(settings, MainCommand::Managers), &QAction::triggered, this, &TMainForm::showManagers);
    addCommand(settings, MainCommand::ChartSettings);

    QMenu *tools = menuBar()->addMenu(menuCaption(MainMenu::Tools));
    addCommand(tools, MainCommand::Maintenance);
    addCommand(tools, MainCommand::SchemaUpgrade);

    QMenu *help = menuBar()->addMenu(menuCaption(MainMenu::Help));
    connect(addCommand(help, MainCommand::Manual), &QAction::triggered, this, [this] {
        const QString manual = AppPaths::userManualFile();
        // An empty path means the manual was not found. A failed open names the path in the
        // message.
        if (manual.isEmpty())
            showInfo(this, QStringLiteral("没有找到用户手册（manual/index.html）。"));
        else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(manual)))
            showInfo(this, QStringLiteral("无法打开 ") + manual);
    });
    connect(addCommand(help, MainCommand::DemoVideos), &QAction::triggered, this, [this] {
        const QString folder = AppPaths::file(QStringLiteral("演示动画"));
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
            showInfo(this, QStringLiteral("无法打开 ") + folder);
    });
    addCommand(help, MainCommand::NewFeatures); // has no effect by design
    connect(addCommand(help, MainCommand::About), &QAction::triggered, this, &TMainForm::showAbout);
    m_menus.insert(MainMenu::File, file);
    m_menus.insert(MainMenu::Settings, settings);
    m_menus.insert(MainMenu::Tools, tools);
    m_menus.insert(MainMenu::Help, help);

    // "定制 5": hidden at start; the tool-bar list of the menu area (right click) shows it.
    m_customBar = new QToolBar(QStringLiteral("定制 5"), this);
    m_customBar->setObjectName(QStringLiteral("定制 5"));
    for (MainCommand c : {MainCommand::Home, MainCommand::ExportInspections, MainCommand::ImportInspections})
        addCommand(m_customBar, c);
    connect(m_actions.value(MainCommand::Home), &QAction::triggered, this, &TMainForm::goHome);
    // These two buttons never act.
    m_customBar->addAction(QStringLiteral("帮助"))->setEnabled(false);
    m_customBar->addAction(QStringLiteral("退出"))->setEnabled(false);
    addToolBar(m_customBar);
    m_customBar->hide();
}

void TMainForm::buildPages()
{
    // The home page is added first, so it sits at index 0. Every other page gets its placeholder,
    // recorded in m_pages for later replacement.
    m_stack->addWidget(m_home);
    m_pages.insert(MainPage::Home, m_home);
    for (MainPage key : {MainPage::Targets, MainPage::Forms, MainPage::Evaluation, MainPage::Questionnaire,
                         MainPage::Recommendation, MainPage::Rewards}) {
        QWidget *page = initialPage(key, m_stack);
        m_stack->addWidget(page);
        m_pages.insert(key, page);
    }
}

void TMainForm::setPage(MainPage key, QWidget *page)
{
    QWidget *old = m_pages.value(key);
    // Unknown keys, the same page and Home are ignored, so the home page can never be replaced.
    if (!old || old == page || key == MainPage::Home)
        return;
    const int index = m_stack->indexOf(old);
    // wasCurrent is recorded before removeWidget, which would change the current widget.
    const bool wasCurrent = m_stack->currentWidget() == old;
    // The new page goes in at the old page's index, so the order of the stack stays the same.
    m_stack->insertWidget(index, page);
    m_stack->removeWidget(old);
    old->hide();
    // deleteLater instead of delete lets any event still running on the old page finish.
    old->deleteLater();
    if (page->objectName().isEmpty())
        page->setObjectName(pageKey(key));
    m_pages.insert(key, page);
    if (wasCurrent)
        m_stack->setCurrentWidget(page);
}

QWidget *TMainForm::page(MainPage key) const
{
    return m_pages.value(key);
}

void TMainForm::showPage(MainPage key)
{
    if (QWidget *p = m_pages.value(key))
        m_stack->setCurrentWidget(p);
}

MainPage TMainForm::currentPage() const
{
    // This is a reverse lookup. A current widget missing from m_pages counts as Home.
    return m_pages.key(m_stack->currentWidget(), MainPage::Home);
}

void TMainForm::setGroupContent(NavigationGroup group, QWidget *content)
{
    m_navigation->setGroupContent(group, content);
}

bool TMainForm::groupShown(NavigationGroup group) const
{
    return m_navigation->groupShown(group);
}

void TMainForm::setGroupShown(NavigationGroup group, bool shown)
{
    m_navigation->setGroupShown(group, shown);
    // If the group's page stays on screen after the group is hidden, the page of whatever group
    // the bar left active takes its place.
    if (!m_navigation->groupShown(group) && currentPage() == pageOfGroup(group))
        showPage(pageOfGroup(activeGroup()));
}

void TMainForm::activateGroup(NavigationGroup group)
{
    m_navigation->activateGroup(group);
}

NavigationGroup TMainForm::activeGroup() const
{
    return m_navigation->activeGroup();
}

void TMainForm::groupChanged(NavigationGroup group)
{
    // The page is shown before the signal, so listeners find it already current.
    showPage(pageOfGroup(group));
    emit groupActivated(group);
}

bool TMainForm::navigationVisible() const
{
    // isHidden reports the explicit state even while the window itself is not yet shown, which
    // isVisible would not.
    return !m_navigation->isHidden();
}

void TMainForm::setNavigationVisible(bool visible)
{
    m_navigation->setVisible(visible);
}

void TMainForm::goHome()
{
    setNavigationVisible(false);
    showPage(MainPage::Home);
}

void TMainForm::chooseHomeButton(const QString &caption)
{
    const std::optional<NavigationGroup> found = groupOfHomeButton(caption);
    if (!found)
        return;
    const NavigationGroup group = *found;
    setNavigationVisible(true);
    // This must be read before activateGroup changes it. When nothing changes, the bar emits
    // nothing, so the page is shown below and Recommendation is signalled by hand.
    const bool changes = activeGroup() != group;
    activateGroup(group);
    if (!changes && group == NavigationGroup::Recommendation)
        emit groupActivated(group); // the recommendation tree is filled on every choice
    // When the group did change, groupChanged has already shown this page; this call covers the
    // unchanged case.
    showPage(pageOfGroup(group));
    emit homeButtonChosen(caption);
}

QAction *TMainForm::action(MainCommand command) const
{
    return m_actions.value(command);
}

QMenu *TMainForm::menu(MainMenu menu) const
{
    return m_menus.value(menu);
}

void TMainForm::setHomePicture(const QString &path)
{
    // A missing file leaves the current picture in place.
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
    // For example, text "2.1" in the network edition gives "版本号:2.1 网络版".
    m_statusPanels.at(0)->setText(QStringLiteral("版本号:") + text
                                  + (netEdition ? QStringLiteral(" 网络版") : QString()));
}

QString TMainForm::statusText(int panel) const
{
    // value() returns null for an index outside the three panels, which gives an empty string.
    return m_statusPanels.value(panel) ? m_statusPanels.at(panel)->text() : QString();
}

void TMainForm::openDatabaseViews()
{
    // This does nothing without a main database, and nothing ever again once closeDatabaseViews
    // has run.
    if (!m_data.hasMain() || m_databaseClosed)
        return;
    // The first call builds the unit tree and cadre page. Later calls only reload the tree around
    // the unit the cadre page shows.
    if (!m_unitTree) {
        m_unitTree = new UnitTreePanel(m_data, m_navigation);
        setGroupContent(NavigationGroup::Targets, m_unitTree);
        m_cadrePage = new CadrePage(m_data, m_stack);
        setPage(MainPage::Targets, m_cadrePage);
        // Choosing a unit brings the Targets page forward before loading that unit.
        connect(m_unitTree, &UnitTreePanel::currentUnitChanged, this, [this](int unitId) {
            showPage(MainPage::Targets);
            m_cadrePage->setUnit(unitId);
        });
    } else {
        m_unitTree->reload(m_cadrePage->unitId());
    }
    setUnitName(homeUnitName(m_data.main()));
    // This flag stops showEvent from opening the views a second time.
    m_databaseViewsOpen = true;
}

void TMainForm::closeDatabaseViews()
{
    // Going home first keeps any page that works on the database off screen while the pages are
    // swapped.
    goHome();
    for (MainPage key : {MainPage::Targets, MainPage::Forms, MainPage::Evaluation, MainPage::Questionnaire,
                         MainPage::Recommendation, MainPage::Rewards})
        setPage(key, placeholderPage({}, QStringLiteral("数据库已关闭。"), m_stack));
    // This replaces every group's content, which deletes the unit tree, so the pointers are
    // cleared next.
    m_navigation->clearContents();
    m_unitTree = nullptr;
    m_cadrePage = nullptr;
    m_databaseViewsOpen = false;
    m_databaseClosed = true;
}

bool TMainForm::runStartupLogin(const QStringList &loginArguments)
{
    // Without a main database the start-up login fails at once.
    if (!m_data.hasMain())
        return false;
    return quorvel::runStartupLogin(m_data.main(), loginArguments, this);
}

void TMainForm::closeWithoutQuestion()
{
    // Clearing the flag first makes closeEvent skip the question.
    m_askOnClose = false;
    close();
}

void TMainForm::editUnitName()
{
    if (!m_data.hasMain())
        return;
    TForm4 dialog(m_data.main(), this);
    // The label changes only on OK, and it uses the name read back from storage.
    if (dialog.exec() == QDialog::Accepted)
        setUnitName(dialog.storedName());
}

void TMainForm::showManagers()
{
    if (!m_data.hasMain())
        return;
    // The form is made once, as a child of the window, and reused on later calls.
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
    // If the database is open by the first showing, the views are opened then.
    if (!m_databaseViewsOpen)
        openDatabaseViews();
    QMainWindow::showEvent(event);
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_home->unitLabel() && event->type() == QEvent::MouseButtonRelease) {
        editUnitName();
        // Returning true consumes the release, so the label itself does not handle it.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    if (m_askOnClose && !askOkCancel(this, QStringLiteral("确认退出Quorvel系统？"))) {
        // Ignoring the event keeps the window open when the user cancels.
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace quorvel
