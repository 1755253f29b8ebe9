#pragma once

#include <QHash>
#include <QMainWindow>
#include <QStringList>

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QStackedWidget;
class QToolBar;
class QToolBox;

namespace quorvel {

class CadrePage;
class HomePage;
class TDataM;
class TManagerForm;
class UnitTreePanel;

/// The main window "Quorvel管理系统 ": menus, the navigation bar with its groups, the page stack
/// (each page carries its own tool bar), the home page with its five large buttons, the
/// hidden tool bar "定制 5" and the status bar. The window owns the shell and the unit and
/// cadre page; other work areas are handed in with setPage()/setGroupContent(), and their menu
/// commands are reached with action() (they start disabled until their owner enables them).
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    TMainForm(bool netEdition, TDataM &data, QWidget *parent = nullptr);
    ~TMainForm() override;

    /// Page keys: "PageFirst", "PageDw", "PageCPB", "PageKH", "cxTabSheet1", "PageTJ", "PageJC".
    static QStringList pageKeys();
    /// Navigation group captions in their order, the two invisible ones included.
    static QStringList groupCaptions();

    /// Replaces the page of a key (its placeholder until then); the window takes ownership.
    void setPage(const QString &pageKey, QWidget *page);
    QWidget *page(const QString &pageKey) const;
    void showPage(const QString &pageKey);
    QString currentPageKey() const;

    /// Puts the content of a navigation group; the invisible groups keep theirs unseen.
    void setGroupContent(const QString &groupCaption, QWidget *content);
    /// Makes a group active; when that changes the active group, the group change runs.
    void activateGroup(const QString &groupCaption);
    QString activeGroup() const;
    bool navigationVisible() const;

    /// A menu or tool-bar command by caption ("数据备份", "数据恢复", "重新初始化",
    /// "数据库维护命令", "数据库升级", "图形设置", "导出考核信息", "导入考核信息", …). The
    /// commands of other work areas start disabled: their owner connects and enables them.
    QAction *action(const QString &caption) const;
    QMenu *menu(const QString &caption) const;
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
    void groupActivated(const QString &groupCaption);
    /// A large button of the home page was chosen (after the group and page are shown).
    void homeButtonChosen(const QString &caption);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildPages();
    void buildNavigation();
    QWidget *placeholderPage(const QStringList &buttons);
    QAction *addCommand(QMenu *menu, const QString &caption, bool ownedElsewhere);
    void groupChanged(int index);
    void setNavigationVisible(bool visible);

    bool m_netEdition;
    TDataM &m_data;
    bool m_askOnClose = true;
    bool m_databaseViewsOpen = false;
    QSplitter *m_splitter;
    QToolBox *m_navigation;
    QStackedWidget *m_pages;
    HomePage *m_home;
    QHash<QString, QWidget *> m_pageByKey;
    QHash<QString, QWidget *> m_hiddenGroups;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
    QToolBar *m_customBar = nullptr;
    QList<QLabel *> m_statusPanels;
    UnitTreePanel *m_unitTree = nullptr;
    CadrePage *m_cadrePage = nullptr;
    TManagerForm *m_managerForm = nullptr;
};

} // namespace quorvel
