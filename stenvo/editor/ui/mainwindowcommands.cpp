// The editing commands of the main window: each opens its dialog, hands the values to
// the TemplateEditor and shows the message it returns.
#include "mainwindow.h"

#include "copyoutputitemsdialog.h"
#include "defaultoffsets.h"
#include "generatenextdialog.h"
#include "itemnaming.h"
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
    NewTableDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QProgressDialog progress(QStringLiteral("正在导入答题卡图片..."), QString(), 0, 0, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.show();
    QApplication::processEvents();
    m_filePath.clear();
    m_editor.createNewTable(dialog.fields(), dialog.pictureA(), dialog.pictureB());
    progress.close();
}

void MainWindow::insertOutputItem(Placement placement)
{
    const NodeLevel level = m_editor.selection().level;
    const bool allowed = (level == NodeLevel::Table && placement == Placement::End)
                         || (level == NodeLevel::OutputItem && placement != Placement::End);
    if (!allowed)
        return;
    OutputItemDialog dialog(OutputItemDialog::fromSettings(m_editor.settings()), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const COutPutItem item = dialog.item();
    OutputItemDialog::toSettings(item, m_editor.settings());
    persistSettings();
    m_editor.insertOutputItem(placement, item);
}

void MainWindow::editOutputItem()
{
    const TreeSelection s = m_editor.selection();
    if (s.level != NodeLevel::OutputItem)
        return;
    OutputItemDialog dialog(m_editor.document().content().outputItems[s.outputItem], this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const COutPutItem item = dialog.item();
    OutputItemDialog::toSettings(item, m_editor.settings());
    persistSettings();
    m_editor.editOutputItem(item);
}

void MainWindow::insertRecItem(Placement placement)
{
    m_editor.insertRecItem(placement);
}

void MainWindow::editPoint()
{
    const TreeSelection s = m_editor.selection();
    if (s.level != NodeLevel::Point)
        return;
    const RecPoint &point = m_editor.document().content().outputItems[s.outputItem].recItems[s.recItem].points(
        m_editor.sideShown())[s.point];
    RecPointDialog dialog(qtext(point.value), this);
    if (dialog.exec() == QDialog::Accepted)
        m_editor.editPoint(dialog.value().toStdU16String());
}

void MainWindow::insertPointAt(int x, int y)
{
    const CStenvoDoc &doc = m_editor.document();
    const bool markMode = doc.editorState().abMarkMode && doc.sideShown() == Side::B;
    const NodeLevel level = m_editor.selection().level;
    std::optional<std::u16string> value;
    if (level == NodeLevel::RecItem || level == NodeLevel::Point) {
        RecPointDialog dialog(QString(), this);
        if (dialog.exec() == QDialog::Accepted)
            value = dialog.value().toStdU16String();
    }
    if (value || markMode)
        m_editor.insertPointAt(x, y, value);
}

void MainWindow::editTableProperties()
{
    TablePropertiesDialog dialog(m_editor.document(), m_editor.settings(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const Side before = m_editor.sideShown();
    m_editor.setTableProperties(dialog.properties());
    persistSettings();
    if (m_editor.sideShown() != before)
        m_view->reloadSheet();
}

void MainWindow::switchSide(bool sideB)
{
    const CStenvoDoc &doc = m_editor.document();
    const TemplateContent &c = doc.content();
    TableProperties p;
    p.name = c.name;
    p.description = c.description;
    p.matchType = c.matchType;
    p.templateNumber = c.templateNumber;
    p.wordTemplateName = c.wordTemplateName;
    p.loginAddress = c.loginAddress;
    p.editSideB = sideB;
    p.abMarkMode = sideB && doc.editorState().abMarkMode;
    p.expandWidthPercent = m_editor.settings().expandWidthPercent;
    p.expandHeightPercent = m_editor.settings().expandHeightPercent;
    m_editor.setTableProperties(p);
    m_view->reloadSheet();
}

void MainWindow::generateNextPoint()
{
    const TreeSelection s = m_editor.selection();
    if (s.level != NodeLevel::Point)
        return;
    const Side side = m_editor.sideShown();
    const RecPoint &point =
        m_editor.document().content().outputItems[s.outputItem].recItems[s.recItem].points(side)[s.point];
    EditorSettings &settings = m_editor.settings();
    GenerateNextDialog dialog(qtext(nextPointValue(point.value)), true, side, settings.generateVertical,
                              settings.generateHorizontal, this);
    const ProposedOffsets proposed = proposedOffsets(m_editor.document(), s, side);
    dialog.offsetPanel()->setShownOffsets(proposed.vertical, proposed.horizontal);
    if (dialog.exec() != QDialog::Accepted)
        return;
    settings.generateVertical = dialog.offsetPanel()->verticalChecked();
    settings.generateHorizontal = dialog.offsetPanel()->horizontalChecked();
    persistSettings();
    showMessage(m_editor.generateNextPoint(dialog.name().toStdU16String(), dialog.offsetPanel()->offsets()));
}

void MainWindow::generateNextRecItem()
{
    const TreeSelection s = m_editor.selection();
    if (s.level != NodeLevel::RecItem)
        return;
    const Side side = m_editor.sideShown();
    EditorSettings &settings = m_editor.settings();
    GenerateNextDialog dialog(QStringLiteral("识别项"), false, side, settings.generateVertical,
                              settings.generateHorizontal, this);
    const ProposedOffsets proposed = proposedOffsets(m_editor.document(), s, side);
    dialog.offsetPanel()->setShownOffsets(proposed.vertical, proposed.horizontal);
    if (dialog.exec() != QDialog::Accepted)
        return;
    settings.generateVertical = dialog.offsetPanel()->verticalChecked();
    settings.generateHorizontal = dialog.offsetPanel()->horizontalChecked();
    persistSettings();
    showMessage(m_editor.generateNextRecItem(dialog.offsetPanel()->offsets()));
}

void MainWindow::generateNextOutputItem()
{
    const TreeSelection s = m_editor.selection();
    if (s.level != NodeLevel::OutputItem)
        return;
    const Side side = m_editor.sideShown();
    const auto &items = m_editor.document().content().outputItems;
    QString name;
    if (side == Side::A)
        name = qtext(nextOutputItemName(items[s.outputItem].name));
    else if (s.outputItem + 1 < static_cast<int>(items.size()))
        name = qtext(items[s.outputItem + 1].name);
    EditorSettings &settings = m_editor.settings();
    GenerateNextDialog dialog(name, side == Side::A, side, settings.generateVertical, settings.generateHorizontal,
                              this);
    const ProposedOffsets proposed = proposedOffsets(m_editor.document(), s, side);
    dialog.offsetPanel()->setShownOffsets(proposed.vertical, proposed.horizontal);
    if (dialog.exec() != QDialog::Accepted)
        return;
    settings.generateVertical = dialog.offsetPanel()->verticalChecked();
    settings.generateHorizontal = dialog.offsetPanel()->horizontalChecked();
    persistSettings();
    showMessage(m_editor.generateNextOutputItem(dialog.name().toStdU16String(), dialog.offsetPanel()->offsets()));
}

void MainWindow::copyOutputItems()
{
    const TreeSelection s = m_editor.selection();
    if (s.level != NodeLevel::OutputItem)
        return;
    const Side side = m_editor.sideShown();
    const auto &items = m_editor.document().content().outputItems;
    QStringList names;
    for (std::size_t i = s.outputItem; i < items.size(); ++i)
        names.append(qtext(items[i].name));
    EditorSettings &settings = m_editor.settings();
    CopyOutputItemsDialog dialog(names, defaultCopyEnd(m_editor.document(), s.outputItem) - s.outputItem, side,
                                 settings.copyVertical, settings.copyHorizontal, settings.copyLeadingNumber, this);
    dialog.offsetPanel()->setMainOffsets(settings.copyMainRows, settings.copyMainColumns);
    dialog.offsetPanel()->setSecondaryOffsets(settings.copySecondaryRows, settings.copySecondaryColumns);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const OffsetPanel *panel = dialog.offsetPanel();
    settings.copyVertical = panel->verticalChecked();
    settings.copyHorizontal = panel->horizontalChecked();
    settings.copyMainRows = panel->mainVertical();
    settings.copyMainColumns = panel->mainHorizontal();
    settings.copySecondaryRows = panel->secondaryVertical();
    settings.copySecondaryColumns = panel->secondaryHorizontal();
    settings.copyLeadingNumber = dialog.leadingNumber();
    persistSettings();
    showMessage(m_editor.copyOutputItems(panel->offsets(), dialog.leadingNumber(), s.outputItem + dialog.chosenEnd()));
}

void MainWindow::attachWordTemplate()
{
    QFileDialog dialog(this, QStringLiteral("附加WORD版模板"));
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
    m_editor.attachWordTemplate(QFileInfo(path).completeBaseName().toStdU16String(),
                                std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

} // namespace stenvo
