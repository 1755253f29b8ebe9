#pragma once

#include "templateeditor.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QDialog;
class QMenu;
class QSettings;
class QUrl;

namespace stenvo {

class HelpWindow;
class SheetPrinting;
class SheetView;
class TemplateTree;

// The editor's main window: menus, tool bar, status bar, the template tree on the left
// and the sheet view on the right. Each command collects its dialog's input, calls one
// TemplateEditor function and shows the message it returns.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    TemplateEditor &editor() { return m_editor; }
    TemplateTree *tree() const { return m_tree; }
    SheetView *sheetView() const { return m_view; }

    // File commands, also used by tests and the command line.
    bool openFile(const QString &path);
    bool saveFile(const QString &path);

    // Editing commands at the selected node (menus, context menus, double-clicks).
    void newTable();
    void insertOutputItem(Placement placement);
    void editOutputItem();
    void insertRecItem(Placement placement);
    void editPoint();
    void editTableProperties();
    void generateNext(GenerateKind kind);
    void copyOutputItems();
    void attachWordTemplate();
    void insertPointAt(int x, int y);

    // The help pages: opened with the desktop's viewer through `openUrl`, else shown in
    // a window of the program.
    void openHelp(const QString &fileName);
    void setUrlOpener(std::function<bool(const QUrl &)> openUrl) { m_openUrl = std::move(openUrl); }
    HelpWindow *helpWindow() const { return m_help; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildActions();
    void buildMenus();
    void buildContextMenus();
    void connectEditor();
    void refreshTree();
    void updateTitle();
    void rememberFile();
    void updateRecentFiles();
    void persistSettings();
    bool maybeSave();
    void newFile();
    void open();
    bool save();
    bool saveAs();
    void showMessage(const std::string &message);
    // Runs a command's dialog; on OK keeps its choices (`keep`) and shows the message of `run`.
    void runDialogCommand(QDialog &dialog, const std::function<void()> &keep, const std::function<std::string()> &run);
    void nodeSelected(const TreeSelection &selection);
    void nodeDoubleClicked(const TreeSelection &selection);
    void boxDrawn(const PixelBox &box);
    void switchSide(bool sideB);

    TemplateEditor m_editor;
    QSettings *m_settings;
    TemplateTree *m_tree;
    SheetView *m_view;
    std::unique_ptr<SheetPrinting> m_printing;
    HelpWindow *m_help = nullptr;
    std::function<bool(const QUrl &)> m_openUrl;

    QAction *m_newAction = nullptr;
    QAction *m_openAction = nullptr;
    QAction *m_saveAction = nullptr;
    QAction *m_printAction = nullptr;
    QAction *m_aboutAction = nullptr;
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    QAction *m_sideBAction = nullptr;
    QList<QAction *> m_recentActions;
    QAction *m_recentSeparator = nullptr;
    QMenu *m_menus[4] = {}; // context menus by tree level
};

} // namespace stenvo
