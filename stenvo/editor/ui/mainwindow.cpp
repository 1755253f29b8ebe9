/*
 * Assembles the main window: a splitter holding the template tree and the sheet view, plus
 * actions, menus, four context menus and the wiring between tree, view and TemplateEditor. Editor
 * signals come back through refreshTree and updateTitle, so each change redraws the view, relabels
 * the tree and updates the title with its modified marker. Every file command that would discard
 * the document goes through maybeSave first. Opening or saving a file records it in the
 * recent-file list held in QSettings. Editor settings are loaded once here and written back after
 * box placement, after dialog commands and on close.
 */
#include "mainwindow.h"

#include "gbktextdecoder.h"

#include "aboutdialog.h"
#include "helpwindow.h"
#include "programfiles.h"
#include "sheetprinting.h"
#include "sheetview.h"
#include "settingsstore.h"
#include "statustext.h"
#include "templatetree.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QUrl>

namespace stenvo {

namespace {

// One filter shared by the open and save-as dialogs, so both list only .tpl files.
const QString kTemplateFilter = QStringLiteral("Template Files(*.tpl)");

// Builds the path from UTF-16 text rather than the local 8-bit encoding, so Chinese characters in
// a file name are kept.
std::filesystem::path toPath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_settings(new QSettings(QStringLiteral("tavrelin"), QStringLiteral("Stenvo"), this))
    , m_printing(std::make_unique<SheetPrinting>(m_editor.document(), this))
    , m_openUrl([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{
    // Settings reach the editor before the view and dialogs are built, so those start from the
    // stored values.
    m_editor.settings() = SettingsStore::load(*m_settings);
    m_editor.document().setLegacyTextDecoder(gbkTextDecoder());
    m_tree = new TemplateTree(this);
    m_view = new SheetView(m_editor, this);
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(m_tree);
    splitter->addWidget(m_view);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 800});
    setCentralWidget(splitter);

    buildActions();
    buildMenus();
    buildContextMenus();
    connectEditor();
    statusBar()->showMessage(readyText());
    resize(1100, 800);
    // The stored geometry overrides the 1100×800 default. On a first run the value is an empty
    // byte array, restoring fails and the default size stays.
    restoreGeometry(m_settings->value(QStringLiteral("Window/geometry")).toByteArray());
    // restoreState matches tool bars by object name, which is why buildActions names the tool bar
    // before this line runs.
    restoreState(m_settings->value(QStringLiteral("Window/state")).toByteArray());
    // Runs after connectEditor, so any signal newDocument emits already reaches the tree and the
    // view.
    m_editor.newDocument();
    updateRecentFiles();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildActions()
{
    // Helper for the main actions. An empty key sequence leaves the action without a shortcut.
    // Each slot is connected with the window as context, so the connection ends when the window is
    // destroyed.
    auto make = [this](const QString &text, QKeySequence shortcut, auto slot) {
        auto *action = new QAction(text, this);
        if (!shortcut.isEmpty())
            action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    m_newAction = make(QStringLiteral("新建(&N)"), QKeySequence::New, [this] { newFile(); });
    m_openAction = make(QStringLiteral("打开(&O)..."), QKeySequence::Open, [this] { open(); });
    m_saveAction = make(QStringLiteral("保存(&S)"), QKeySequence::Save, [this] { save(); });
    m_printAction = make(QStringLiteral("打印(&P)..."), QKeySequence::Print, [this] { m_printing->print(); });
    m_aboutAction = make(QStringLiteral("关于 Stenvo(&A)..."), {}, [this] { showAboutDialog(this); });
    // Cut, copy and paste have no command behind them.
    QAction *const clipboard[] = {new QAction(QStringLiteral("剪切"), this), new QAction(QStringLiteral("复制"), this),
                                  new QAction(QStringLiteral("粘贴"), this)};
    const QStyle *s = style();
    m_newAction->setIcon(s->standardIcon(QStyle::SP_FileIcon));
    m_openAction->setIcon(s->standardIcon(QStyle::SP_DialogOpenButton));
    m_saveAction->setIcon(s->standardIcon(QStyle::SP_DialogSaveButton));
    // The style has no cut/copy/paste pictures: those three buttons show their names.
    m_printAction->setIcon(
        QIcon::fromTheme(QStringLiteral("document-print"), s->standardIcon(QStyle::SP_ComputerIcon)));
    m_aboutAction->setIcon(s->standardIcon(QStyle::SP_MessageBoxQuestion));
    // These three stay disabled. They are reachable only from the tool bar and are never added to
    // a menu.
    for (QAction *a : clipboard)
        a->setEnabled(false);

    // Undo and redo work in either pane.
    m_undoAction = m_editor.undoStack().createUndoAction(this, QStringLiteral("撤销"));
    m_undoAction->setShortcut(QKeySequence::Undo);
    m_redoAction = m_editor.undoStack().createRedoAction(this, QStringLiteral("重做"));
    // The help names Ctrl+Y; other programs use Ctrl+Shift+Z.
    m_redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // Adding undo and redo to the window itself lets their shortcuts fire whichever child widget
    // has focus. The same actions also appear in the edit menu.
    addAction(m_undoAction);
    addAction(m_redoAction);
    m_sideBAction = new QAction(QStringLiteral("编辑副表格(B)"), this);
    m_sideBAction->setCheckable(true);
    // refreshTree sets this check state under a QSignalBlocker, so only a user toggle reaches
    // switchSide.
    connect(m_sideBAction, &QAction::toggled, this, [this](bool on) { switchSide(on); });

    auto *toolbar = addToolBar(QStringLiteral("标准"));
    // saveState and restoreState identify the tool bar by this object name.
    toolbar->setObjectName(QStringLiteral("standardToolBar"));
    toolbar->addActions({m_newAction, m_openAction, m_saveAction});
    toolbar->addSeparator();
    toolbar->addActions({clipboard[0], clipboard[1], clipboard[2]});
    toolbar->addSeparator();
    toolbar->addActions({m_printAction, m_aboutAction});
}

void MainWindow::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    file->addActions({m_newAction, m_openAction, m_saveAction});
    file->addAction(QStringLiteral("另存为(&A)..."), QKeySequence::SaveAs, this, [this] { saveAs(); });
    file->addSeparator();
    file->addAction(m_printAction);
    file->addAction(QStringLiteral("打印预览(&V)"), this, [this] { m_printing->preview(); });
    file->addAction(QStringLiteral("打印设置(&R)..."), this, [this] { m_printing->pageSetup(); });
    // Kept so that updateRecentFiles can hide it while the recent list is empty.
    m_recentSeparator = file->addSeparator();
    // Four fixed recent-file slots; updateRecentFiles fills them from the settings and hides the
    // unused ones.
    for (int i = 0; i < 4; ++i) {
        auto *action = new QAction(this);
        // The slot's data holds the file path. If the user cancels the save prompt, nothing is
        // opened.
        connect(action, &QAction::triggered, this, [this, action] {
            if (maybeSave())
                openFile(action->data().toString());
        });
        m_recentActions.append(action);
        file->addAction(action);
    }
    file->addSeparator();
    file->addAction(QStringLiteral("退出(&X)"), QKeySequence::Quit, this, [this] { close(); });

    QMenu *edit = menuBar()->addMenu(QStringLiteral("编辑表格"));
    edit->addAction(QStringLiteral("新建表格"), this, [this] { newTable(); });
    edit->addAction(QStringLiteral("删除表格"), this, [this] { m_editor.deleteTable(); });
    QMenu *insert = edit->addMenu(QStringLiteral("插入"));
    insert->addAction(QStringLiteral("插入输出项"), this, [this] {
        // From a table node the new output item goes at the table's end, from an output item it
        // goes after it. At a recognition item or point the request is After, which
        // insertOutputItem rejects, so nothing happens.
        insertOutputItem(m_editor.selection().level == NodeLevel::Table ? Placement::End : Placement::After);
    });
    insert->addAction(QStringLiteral("插入识别项"), this, [this] {
        // From an output item the recognition item is appended at the end of that item; from any
        // other node it goes after the selection.
        insertRecItem(m_editor.selection().level == NodeLevel::OutputItem ? Placement::End : Placement::After);
    });
    insert->addAction(QStringLiteral("插入识别点"))->setEnabled(false);
    QMenu *remove = edit->addMenu(QStringLiteral("删除 "));
    remove->addAction(QStringLiteral("删除输出项"), this, [this] { m_editor.deleteOutputItem(); });
    remove->addAction(QStringLiteral("删除识别项 "), this, [this] { m_editor.deleteRecItem(); });
    remove->addAction(QStringLiteral("删除识别点"), this, [this] { m_editor.deletePoint(); });
    edit->addAction(QStringLiteral("附加WORD版模板"), this, [this] { attachWordTemplate(); });
    edit->addSeparator();
    edit->addActions({m_undoAction, m_redoAction});
    edit->addSeparator();
    edit->addAction(m_sideBAction);
    edit->addAction(QStringLiteral("设置表格属性..."), this, [this] { editTableProperties(); });

    QMenu *help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    // Each help page's title and file are UTF-16 text. The page is captured by value, so every
    // action keeps its own file name.
    for (const HelpPage &page : kHelpPages)
        help->addAction(QString::fromUtf16(page.title), this,
                        [this, page] { openHelp(QString::fromUtf16(page.file)); });
    help->addSeparator();
    help->addAction(m_aboutAction);
}

void MainWindow::buildContextMenus()
{
    QMenu *table = new QMenu(QStringLiteral("编辑表格"), this);
    table->addAction(QStringLiteral("插入输出项"), this, [this] { insertOutputItem(Placement::End); });
    QMenu *item = new QMenu(QStringLiteral("编辑输出项"), this);
    item->addAction(QStringLiteral("向后插入输出项"), this, [this] { insertOutputItem(Placement::After); });
    item->addAction(QStringLiteral("向前插入输出项"), this, [this] { insertOutputItem(Placement::Before); });
    item->addAction(QStringLiteral("编辑输出项"), this, [this] { editOutputItem(); });
    item->addAction(QStringLiteral("删除输出项"), this, [this] { m_editor.deleteOutputItem(); });
    item->addAction(QStringLiteral("插入识别项"), this, [this] { insertRecItem(Placement::End); });
    item->addAction(QStringLiteral("产生下一输出项"), this, [this] { generateNext(GenerateKind::OutputItem); });
    item->addAction(QStringLiteral("批量复制输出项"), this, [this] { copyOutputItems(); });
    QMenu *rec = new QMenu(QStringLiteral("识别项编辑"), this);
    rec->addAction(QStringLiteral("向后插入识别项"), this, [this] { insertRecItem(Placement::After); });
    rec->addAction(QStringLiteral("向前插入识别项"), this, [this] { insertRecItem(Placement::Before); });
    rec->addAction(QStringLiteral("删除识别项"), this, [this] { m_editor.deleteRecItem(); });
    rec->addAction(QStringLiteral("插入识别点"))->setEnabled(false);
    rec->addAction(QStringLiteral("产生下一个识别项"), this, [this] { generateNext(GenerateKind::RecItem); });
    QMenu *point = new QMenu(QStringLiteral("编辑识别点"), this);
    point->addAction(QStringLiteral("向后插入识别点"))->setEnabled(false);
    point->addAction(QStringLiteral("向前插入识别点"))->setEnabled(false);
    point->addAction(QStringLiteral("编辑识别点"), this, [this] { editPoint(); });
    point->addAction(QStringLiteral("删除识别点"), this, [this] { m_editor.deletePoint(); });
    point->addAction(QStringLiteral("产生下一个识别点"), this, [this] { generateNext(GenerateKind::Point); });
    // The array index must equal the NodeLevel value, because menuRequested picks the menu with
    // static_cast<int>(level): table 0, output item 1, recognition item 2, point 3.
    m_menus[0] = table;
    m_menus[1] = item;
    m_menus[2] = rec;
    m_menus[3] = point;
}

void MainWindow::connectEditor()
{
    connect(m_tree, &TemplateTree::nodeSelected, this, [this](const TreeSelection &s) { nodeSelected(s); });
    connect(m_tree, &TemplateTree::nodeDoubleClicked, this, [this](const TreeSelection &s) { nodeDoubleClicked(s); });
    connect(m_tree, &TemplateTree::menuRequested, this, [this](const TreeSelection &s, const QPoint &pos) {
        // A level outside 0–3 shows no menu.
        const int level = static_cast<int>(s.level);
        if (level >= 0 && level < 4)
            m_menus[level]->exec(pos);
    });
    connect(m_view, &SheetView::statusMessage, this, [this](const QString &text) { statusBar()->showMessage(text); });
    connect(m_view, &SheetView::boxDrawn, this, [this](const PixelBox &box) { boxDrawn(box); });
    connect(m_view, &SheetView::sheetDoubleClicked, this, [this](int x, int y) { insertPointAt(x, y); });
    // A template change only relabels the tree. A reset also reloads the sheet picture, since the
    // new tree may belong to other pictures.
    connect(&m_editor, &TemplateEditor::templateChanged, this, [this] { refreshTree(); });
    connect(&m_editor, &TemplateEditor::treeReset, this, [this] {
        m_view->reloadSheet();
        refreshTree();
    });
    // The title follows the undo stack's clean state, so undoing back to the saved point removes
    // the modified marker.
    connect(&m_editor.undoStack(), &QUndoStack::cleanChanged, this, [this] { updateTitle(); });
}

void MainWindow::refreshTree()
{
    m_tree->relabel(m_editor.document());
    m_tree->showSelection(m_editor.selection());
    m_view->viewport()->update();
    updateTitle();
    const CStenvoDoc &doc = m_editor.document();
    // Without the blocker, setChecked would emit toggled and run switchSide, reloading the sheet
    // on every refresh.
    const QSignalBlocker blocker(m_sideBAction);
    // The side-B toggle works only for a template with a secondary table.
    m_sideBAction->setEnabled(doc.content().hasSecondary);
    m_sideBAction->setChecked(doc.sideShown() == Side::B);
}

void MainWindow::updateTitle()
{
    // Qt replaces "[*]" with an asterisk while windowModified is true and drops it otherwise.
    setWindowTitle(QString::fromStdU16String(m_editor.titleName()) + QStringLiteral("[*] - Stenvo"));
    setWindowModified(m_editor.document().isModified());
}

void MainWindow::persistSettings()
{
    SettingsStore::save(*m_settings, m_editor.settings());
}

void MainWindow::showMessage(const std::string &message)
{
    // An empty message means success, and no box is shown.
    if (!message.empty())
        QMessageBox::information(this, QStringLiteral("提示"), QString::fromStdString(message));
}

void MainWindow::nodeSelected(const TreeSelection &selection)
{
    // The view scrolls only when the selection yields a target; it is repainted either way to move
    // the highlight.
    const std::optional<ScrollTarget> target = m_editor.select(selection);
    if (target)
        m_view->centreOn(*target);
    m_view->viewport()->update();
}

void MainWindow::nodeDoubleClicked(const TreeSelection &selection)
{
    if (selection.level == NodeLevel::Table)
        editTableProperties();
    else if (selection.level == NodeLevel::OutputItem)
        editOutputItem();
    else if (selection.level == NodeLevel::Point)
        editPoint();
}

void MainWindow::boxDrawn(const PixelBox &box)
{
    // Settings are written only when placeBox returns true.
    if (m_editor.placeBox(box))
        persistSettings();
    m_view->viewport()->update();
}

bool MainWindow::maybeSave()
{
    // An unmodified document needs no prompt.
    if (!m_editor.document().isModified())
        return true;
    const QString name = QString::fromStdU16String(m_editor.documentName());
    const auto answer =
        QMessageBox::question(this, QStringLiteral("Stenvo"), QStringLiteral("是否保存对 %1 的更改?").arg(name),
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return false;
    // No discards the changes. Yes saves, and a failed save or a cancelled save-as returns false,
    // so the caller keeps the document.
    return answer == QMessageBox::No || save();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!maybeSave()) {
        // Ignoring the event keeps the window open, and nothing is persisted.
        event->ignore();
        return;
    }
    persistSettings();
    m_settings->setValue(QStringLiteral("Window/geometry"), saveGeometry());
    m_settings->setValue(QStringLiteral("Window/state"), saveState());
    event->accept();
}

void MainWindow::newFile()
{
    if (maybeSave())
        m_editor.newDocument();
}

void MainWindow::open()
{
    if (!maybeSave())
        return;
    // An empty path means the dialog was cancelled.
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("打开"), QString(), kTemplateFilter);
    if (!path.isEmpty())
        openFile(path);
}

bool MainWindow::openFile(const QString &path)
{
    // The title is updated and any error shown even when opening fails. Only a successful open
    // enters the recent list.
    const CStenvoDoc::OpenResult result = m_editor.open(toPath(path));
    if (result.opened)
        rememberFile();
    updateTitle();
    showMessage(result.error);
    return result.opened;
}

void MainWindow::rememberFile()
{
    const QString path = QString::fromStdU16String(m_editor.filePath().u16string());
    // Stored as an absolute path, so the recent entry still opens from any working directory.
    SettingsStore::addRecentFile(*m_settings, QFileInfo(path).absoluteFilePath());
    updateRecentFiles();
}

bool MainWindow::save()
{
    // A document never saved has no path yet, so Save falls through to Save As.
    return m_editor.filePath().empty() ? saveAs()
                                       : saveFile(QString::fromStdU16String(m_editor.filePath().u16string()));
}

bool MainWindow::saveAs()
{
    QFileDialog dialog(this, QStringLiteral("另存为"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(kTemplateFilter);
    dialog.setDefaultSuffix(QStringLiteral("tpl"));
    // Suggests the table's name plus ".tpl" as the file name, but only when the table has a name.
    if (!m_editor.document().content().name.empty())
        dialog.selectFile(QString::fromStdU16String(m_editor.document().content().name) + QStringLiteral(".tpl"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    return saveFile(dialog.selectedFiles().first());
}

bool MainWindow::saveFile(const QString &path)
{
    std::string error;
    if (!m_editor.save(toPath(path), error)) {
        showMessage(error);
        return false;
    }
    // Saving can give the document a new path, so the recent list and the title are refreshed.
    rememberFile();
    updateTitle();
    statusBar()->showMessage(readyText());
    return true;
}

void MainWindow::updateRecentFiles()
{
    const QStringList files = SettingsStore::recentFiles(*m_settings);
    // Only as many files as there are slots are shown. For example the second file "/t/a.tpl"
    // becomes "&2 a.tpl", which makes 2 its menu mnemonic.
    for (int i = 0; i < m_recentActions.size(); ++i) {
        QAction *action = m_recentActions[i];
        action->setVisible(i < files.size());
        if (i < files.size()) {
            action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(files[i]).fileName()));
            action->setData(files[i]);
        }
    }
    m_recentSeparator->setVisible(!files.isEmpty());
}

void MainWindow::openHelp(const QString &fileName)
{
    // The help window is created on first use and parented to the main window, so later pages
    // reuse it.
    if (!m_help)
        m_help = new HelpWindow(this);
    // The page path is the file under "help/" located by shippedFile from the application's
    // directory.
    openHelpPage(shippedFile(QCoreApplication::applicationDirPath(), QStringLiteral("help/") + fileName), m_openUrl,
                 *m_help);
}

} // namespace stenvo
