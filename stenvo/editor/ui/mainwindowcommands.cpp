// The editing commands of the main window: each opens its dialog, hands the values to
// the TemplateEditor and shows the message it returns.
#include "mainwindow.h"

#include "copyoutputitemsdialog.h"
#include "defaultoffsets.h"
#include "generatenextdialog.h"
#include "newtabledialog.h"
#include "offsetpanel.h"
#include "outputitemdialog.h"
#include "recpointdialog.h"
#include "sheetview.h"
#include "tablepropertiesdialog.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>

namespace stenvo {

namespace {

QString qtext(const std::u16string &text)
{
    return QString::fromStdU16String(text);
}

} // namespace

void MainWindow::newTable()
{
    // The table replaces the template and its undo history: unsaved work is offered a save first.
    if (!maybeSave())
        return;
    // The dialog opens only after maybeSave allows it, so cancelling the save prompt cancels the
    // new table.
    NewTableDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A 0–0 range makes a busy indicator, and the empty button text removes the cancel button.
    // processEvents lets it paint before createNewTable blocks.
    QProgressDialog progress(QStringLiteral("正在导入答题卡图片..."), QString(), 0, 0, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.show();
    QApplication::processEvents();
    m_editor.createNewTable(dialog.fields(), dialog.pictureA(), dialog.pictureB());
    progress.close();
}

void MainWindow::insertOutputItem(Placement placement)
{
    const NodeLevel level = m_editor.selection().level;
    // Only two cases pass: End at a table node, or Before/After at an output item. For example,
    // "插入输出项" from the table menu sends End and passes, while the same End at an output item is
    // rejected.
    const bool allowed = (level == NodeLevel::Table && placement == Placement::End)
                         || (level == NodeLevel::OutputItem && placement != Placement::End);
    if (!allowed)
        return;
    // A new item starts from the stored settings. On OK its values are stored back as the next
    // defaults.
    OutputItemDialog dialog(OutputItemDialog::fromSettings(m_editor.settings()), this);
    runDialogCommand(
        dialog, [&] { OutputItemDialog::toSettings(dialog.item(), m_editor.settings()); },
        [&] {
            m_editor.insertOutputItem(placement, dialog.item());
            // Returns an empty message, so runDialogCommand shows nothing.
            return std::string();
        });
}

void MainWindow::editOutputItem()
{
    const TreeSelection s = m_editor.selection();
    if (s.level != NodeLevel::OutputItem)
        return;
    // Editing starts from the selected item rather than the settings, but the edited values still
    // become the next defaults.
    OutputItemDialog dialog(m_editor.document().content().outputItems[s.outputItem], this);
    runDialogCommand(
        dialog, [&] { OutputItemDialog::toSettings(dialog.item(), m_editor.settings()); },
        [&] {
            m_editor.editOutputItem(dialog.item());
            return std::string();
        });
}

void MainWindow::insertRecItem(Placement placement)
{
    // No dialog: the editor decides where, and whether, the recognition item goes.
    m_editor.insertRecItem(placement);
}

void MainWindow::editPoint()
{
    const TreeSelection s = m_editor.selection();
    if (s.level != NodeLevel::Point)
        return;
    // The point is looked up in the point list of the side currently shown.
    const RecPoint &point = m_editor.document().content().outputItems[s.outputItem].recItems[s.recItem].points(
        m_editor.sideShown())[s.point];
    RecPointDialog dialog(qtext(point.value), this);
    if (dialog.exec() == QDialog::Accepted)
        m_editor.editPoint(dialog.value().toStdU16String());
}

void MainWindow::insertPointAt(int x, int y)
{
    const CStenvoDoc &doc = m_editor.document();
    // Mark mode on side B lets a double-click insert a point with no value.
    const bool markMode = doc.editorState().abMarkMode && doc.sideShown() == Side::B;
    const NodeLevel level = m_editor.selection().level;
    std::optional<std::u16string> value;
    // A value is asked for only at a recognition item or point. Cancelling leaves value empty.
    if (level == NodeLevel::RecItem || level == NodeLevel::Point) {
        RecPointDialog dialog(QString(), this);
        if (dialog.exec() == QDialog::Accepted)
            value = dialog.value().toStdU16String();
    }
    // For example, a double-click on side B in mark mode with the table selected inserts a point
    // without a value, while the same click on side A does nothing.
    if (value || markMode)
        m_editor.insertPointAt(x, y, value);
}

void MainWindow::editTableProperties()
{
    TablePropertiesDialog dialog(m_editor.document(), m_editor.settings(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The side is compared before and after, so the sheet picture reloads only when the properties
    // changed the side shown.
    const Side before = m_editor.sideShown();
    m_editor.setTableProperties(dialog.properties());
    persistSettings();
    if (m_editor.sideShown() != before)
        m_view->reloadSheet();
}

void MainWindow::switchSide(bool sideB)
{
    m_editor.showSide(sideB);
    m_view->reloadSheet();
}

void MainWindow::runDialogCommand(QDialog &dialog, const std::function<void()> &keep,
                                  const std::function<std::string()> &run)
{
    // Cancel stores nothing and runs nothing.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The choices are kept and persisted before run, so they are saved even when the command
    // returns an error message.
    keep();
    persistSettings();
    showMessage(run());
}

void MainWindow::generateNext(GenerateKind kind)
{
    const GenerateProposal proposal = proposeGenerate(m_editor.document(), m_editor.selection(), kind);
    // When nothing can be generated from the selection, the command ends silently.
    if (!proposal.available)
        return;
    EditorSettings &settings = m_editor.settings();
    GenerateNextDialog dialog(qtext(proposal.name), proposal.nameEditable, proposal.side, settings.generateVertical,
                              settings.generateHorizontal, this);
    const OffsetPanel *panel = dialog.offsetPanel();
    // The offsets shown come from the proposal, while the two check boxes start from the stored
    // settings.
    dialog.offsetPanel()->setShownOffsets(proposal.offsets.vertical, proposal.offsets.horizontal);
    runDialogCommand(
        dialog,
        [&] {
            settings.generateVertical = panel->verticalChecked();
            settings.generateHorizontal = panel->horizontalChecked();
        },
        [&] { return m_editor.generateNext(kind, dialog.name().toStdU16String(), panel->offsets()); });
}

void MainWindow::copyOutputItems()
{
    const TreeSelection s = m_editor.selection();
    if (s.level != NodeLevel::OutputItem)
        return;
    const auto &items = m_editor.document().content().outputItems;
    QStringList names;
    // Names run from the selected item to the last, so index 0 in the dialog is the selected item.
    for (std::size_t i = s.outputItem; i < items.size(); ++i)
        names.append(qtext(items[i].name));
    EditorSettings &settings = m_editor.settings();
    // defaultCopyEnd gives an absolute index, turned here into an index into names. For example,
    // selected item 3 with default end 7 preselects 4, and chosenEnd 4 maps back to 3 + 4 = 7.
    CopyOutputItemsDialog dialog(names, defaultCopyEnd(m_editor.document(), s.outputItem) - s.outputItem,
                                 m_editor.sideShown(), settings.copyVertical, settings.copyHorizontal,
                                 settings.copyLeadingNumber, this);
    OffsetPanel *panel = dialog.offsetPanel();
    panel->setMainOffsets(settings.copyMainRows, settings.copyMainColumns);
    panel->setSecondaryOffsets(settings.copySecondaryRows, settings.copySecondaryColumns);
    runDialogCommand(
        dialog,
        [&] {
            settings.copyVertical = panel->verticalChecked();
            settings.copyHorizontal = panel->horizontalChecked();
            settings.copyMainRows = panel->mainVertical();
            settings.copyMainColumns = panel->mainHorizontal();
            settings.copySecondaryRows = panel->secondaryVertical();
            settings.copySecondaryColumns = panel->secondaryHorizontal();
            settings.copyLeadingNumber = dialog.leadingNumber();
        },
        [&] {
            return m_editor.copyOutputItems(panel->offsets(), dialog.leadingNumber(),
                                            s.outputItem + dialog.chosenEnd());
        });
}

void MainWindow::attachWordTemplate()
{
    QFileDialog dialog(this, QStringLiteral("附加WORD版模板"));
    // Both filters accept only .doc files.
    dialog.setNameFilters({QStringLiteral("Supported files (*.doc)"), QStringLiteral("doc (*.doc)")});
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        showMessage(QStringLiteral("无法读取 %1。").arg(path).toStdString());
        return;
    }
    const QByteArray bytes = file.readAll();
    // completeBaseName drops only the last suffix, so "a.b.doc" gives "a.b". The file's whole
    // contents are passed as bytes.
    m_editor.attachWordTemplate(QFileInfo(path).completeBaseName().toStdU16String(),
                                std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

} // namespace stenvo
