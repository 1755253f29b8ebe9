#pragma once

#include "templateeditor.h"

#include <QMainWindow>

class QAction;
class QMenu;
class QPrinter;
class QSettings;

namespace stenvo {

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
    QString filePath() const { return m_filePath; }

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
    void generateNextPoint();
    void generateNextRecItem();
    void generateNextOutputItem();
    void copyOutputItems();
    void attachWordTemplate();
    void insertPointAt(int x, int y);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildActions();
    void buildMenus();
    void buildContextMenus();
    void connectEditor();
    void refreshTree();
    void updateTitle();
    void updateRecentFiles();
    void updateActions();
    void persistSettings();
    bool maybeSave();
    void newFile();
    void open();
    bool save();
    bool saveAs();
    void print();
    void printPreview();
    void printSetup();
    void paintSheet(QPrinter *printer);
    void openHelp(const QString &fileName);
    void about();
    void showMessage(const std::string &message);
    void nodeSelected(const TreeSelection &selection);
    void nodeDoubleClicked(const TreeSelection &selection);
    void boxDrawn(const PixelBox &box);
    void switchSide(bool sideB);

    TemplateEditor m_editor;
    QSettings *m_settings;
    TemplateTree *m_tree;
    SheetView *m_view;
    QString m_filePath;
    QPrinter *m_printer = nullptr;

    QAction *m_newAction = nullptr;
    QAction *m_openAction = nullptr;
    QAction *m_saveAction = nullptr;
    QAction *m_saveAsAction = nullptr;
    QAction *m_printAction = nullptr;
    QAction *m_previewAction = nullptr;
    QAction *m_printSetupAction = nullptr;
    QAction *m_exitAction = nullptr;
    QAction *m_cutAction = nullptr;
    QAction *m_copyAction = nullptr;
    QAction *m_pasteAction = nullptr;
    QAction *m_aboutAction = nullptr;
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    QAction *m_sideBAction = nullptr;
    QList<QAction *> m_recentActions;
    QAction *m_recentSeparator = nullptr;
    QMenu *m_menus[4] = {}; // context menus by tree level
};

} // namespace stenvo
