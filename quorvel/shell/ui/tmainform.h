#pragma once

#include "mainids.h"

#include <QHash>
#include <QMainWindow>
#include <QStringList>

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QStackedWidget;
class QToolBar;

namespace quorvel {

class CadrePage;
class HomePage;
class NavigationBar;
class TDataM;
class TManagerForm;
class UnitTreePanel;

/// The main window "Quorvel管理系统 ": menus, the navigation bar with its groups, the page stack
/// (each page carries its own tool bar), the home page with its five large buttons, the
/// hidden tool bar "定制 5" and the status bar. The window owns the shell and the unit and
/// cadre page; other work areas are handed in with setPage()/setGroupContent(), and their menu
/// commands are reached with action() (they start disabled until their owner enables them).
/// Pages, groups, menus and commands are named by the identifiers of mainids.h.
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    TMainForm(bool netEdition, TDataM &data, QWidget *parent = nullptr);
    ~TMainForm() override;

    /// Replaces a page (its placeholder until then); the window takes ownership.
    void setPage(MainPage key, QWidget *page);
    QWidget *page(MainPage key) const;
    void showPage(MainPage key);
    MainPage currentPage() const;

    /// Puts the content of a navigation group; the invisible groups keep theirs unseen.
    void setGroupContent(NavigationGroup group, QWidget *content);
    /// Shows or hides an optional group of the bar ("奖惩管理"); its content is kept while it is
    /// hidden. The other groups keep their fixed visibility.
    void setGroupShown(NavigationGroup group, bool shown);
    bool groupShown(NavigationGroup group) const;
    /// Makes a group active; when that changes the active group, the group change runs.
    void activateGroup(NavigationGroup group);
    NavigationGroup activeGroup() const;
    bool navigationVisible() const;

    /// A menu or tool-bar command. The commands of other work areas (backup, restore,
    /// re-initialisation, maintenance, upgrade, chart settings, inspection export and import)
    /// start disabled: their owner connects and enables them.
    QAction *action(MainCommand command) const;
    QMenu *menu(MainMenu menu) const;
    QToolBar *customToolBar() const { return m_customBar; }

    void setHomePicture(const QString &path);
    void setUnitName(const QString &name);
    QString unitName() const;
    /// Status bar, first panel: "版本号:" + text, followed by " 网络版" in the network edition.
    void setVersionText(const QString &text, bool netEdition);
    QString statusText(int panel) const;

    /// Reads the unit tree and the unit name once the database is open (also done on the
    /// first showing when the database is open by then).
    void openDatabaseViews();
    UnitTreePanel *unitTree() const { return m_unitTree; }
    CadrePage *cadrePage() const { return m_cadrePage; }

    /// Takes down every page and navigation content that works on the database (they are
    /// replaced by empty ones), before the connections are closed under them.
    void closeDatabaseViews();

    /// The login step of start-up (see runStartupLogin); false aborts the start.
    bool runStartupLogin(const QStringList &loginArguments);

    /// Closes without the exit question (aborted start, restart).
    void closeWithoutQuestion();

public slots:
    void goHome();
    void chooseHomeButton(const QString &caption);
    void editUnitName();
    void showManagers();
    void showAbout();

signals:
    /// The active navigation group changed (or "民主推荐" was chosen on the home page); the
    /// owners of the groups fill their trees and lists on it.
    void groupActivated(NavigationGroup group);
    /// A large button of the home page was chosen (after the group and page are shown).
    void homeButtonChosen(const QString &caption);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildPages();
    QAction *addCommand(QWidget *menuOrBar, MainCommand command);
    void groupChanged(NavigationGroup group);
    void setNavigationVisible(bool visible);

    bool m_netEdition;
    TDataM &m_data;
    bool m_askOnClose = true;
    bool m_databaseViewsOpen = false;
    bool m_databaseClosed = false;
    QSplitter *m_splitter;
    NavigationBar *m_navigation;
    QStackedWidget *m_stack;
    HomePage *m_home;
    QHash<MainPage, QWidget *> m_pages;
    QHash<MainCommand, QAction *> m_actions;
    QHash<MainMenu, QMenu *> m_menus;
    QToolBar *m_customBar = nullptr;
    QList<QLabel *> m_statusPanels;
    UnitTreePanel *m_unitTree = nullptr;
    CadrePage *m_cadrePage = nullptr;
    TManagerForm *m_managerForm = nullptr;
};

} // namespace quorvel
