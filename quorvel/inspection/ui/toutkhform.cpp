/*
 * Builds a dialog where the user picks a destination file and ticks inspections in a grid, then
 * passes the ticked ids, the path and the template path to exportInspections. The grid has one row
 * per inspection from inspections(db), with a checkbox in column 0 and the id as text in hidden
 * column 5. Both tick() and tickedIds() find rows through that hidden column. The public inform
 * and progress hooks are read only when runExport runs, so they can be replaced any time after
 * construction.
 */
#include "toutkhform.h"

#include "core/datetext.h"
#include "core/progress.h"
#include "core/ui/messages.h"
#include "core/ui/tmesbarform.h"
#include "inspection/inspectionexport.h"
#include "inspection/inspectionlist.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quorvel {

using namespace Qt::StringLiterals;

TOutKhForm::TOutKhForm(const Database &db, const QString &templatePath, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_template(templatePath)
    , m_path(new QLineEdit(this))
    , m_grid(new QTableWidget(0, 6, this))
{
    setWindowTitle(u"考察考核信息导出"_s);
    // The default hook shows a message box; it stays in place unless it is assigned again after
    // construction.
    inform = [this](const QString &text) { showInfo(this, text); };
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The path is shown with native separators, and runExport converts it back with
    // fromNativeSeparators before exporting.
    m_path->setText(QDir::toNativeSeparators(QDir(documents).filePath(u"考核导出.db"_s)));

    auto *choose = new QPushButton(u"选择"_s, this);
    connect(choose, &QPushButton::clicked, this, &TOutKhForm::choosePath);
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(choose);

    m_grid->setHorizontalHeaderLabels(
        {u"选中"_s, u"考察考核名称"_s, u"考核对象"_s, u"考核时间"_s, u"所在班子"_s, u"id"_s});
    // Column 5 holds the inspection id as text; it is hidden from the user but read by tick() and
    // tickedIds().
    m_grid->setColumnHidden(5, true);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_grid->setColumnWidth(0, 50);
    const std::vector<InspectionRow> rows = inspections(db);
    m_grid->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        auto *check = new QTableWidgetItem;
        // The checkbox cell is checkable but not selectable, and the text cells are selectable but
        // not editable, so only the tick state can change.
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        check->setCheckState(Qt::Unchecked);
        m_grid->setItem(r, 0, check);
        // The order follows header columns 1 to 5, so the id, at index 4, lands in hidden column 5
        // (c + 1).
        const QStringList texts{rows[r].khName, rows[r].note,
                                dateText(rows[r].khsjB),
                                rows[r].khbz, QString::number(rows[r].id)};
        for (int c = 0; c < texts.size(); ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            m_grid->setItem(r, c + 1, item);
        }
    }

    auto *ok = new QPushButton(u"确定"_s, this);
    auto *cancel = new QPushButton(u"取消"_s, this);
    connect(ok, &QPushButton::clicked, this, &TOutKhForm::runExport);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"1，选择导出文件位置："_s, this));
    layout->addLayout(pathRow);
    layout->addWidget(new QLabel(u"2，选择导出的考核："_s, this));
    layout->addWidget(m_grid, 1);
    auto *note = new QLabel(u"本功能通常用于多个考察组同时外出考察结束后，将各组的考察考核结果汇总到服务器。"_s, this);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addLayout(buttons);
    resize(640, 440);
}

void TOutKhForm::tick(int inspectionId, bool ticked)
{
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        // Every row whose id matches is set, not only the first one; an id that is not in the grid
        // changes nothing.
        if (m_grid->item(r, 5)->text().toInt() == inspectionId)
            m_grid->item(r, 0)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
}

QList<int> TOutKhForm::tickedIds() const
{
    QList<int> ids;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        // The ids are returned in grid row order, and an empty list means nothing is ticked.
        if (m_grid->item(r, 0)->checkState() == Qt::Checked)
            ids << m_grid->item(r, 5)->text().toInt();
    }
    return ids;
}

void TOutKhForm::choosePath()
{
    // The dialog opens at the current path; cancelling returns an empty string, which leaves the
    // field unchanged.
    const QString path = QFileDialog::getSaveFileName(this, u"选择导出文件位置"_s, m_path->text(),
                                                      u"Corvane数据库备份 (*.khbak);;考核导出数据库 (*.db)"_s);
    if (!path.isEmpty())
        m_path->setText(QDir::toNativeSeparators(path));
}

void TOutKhForm::runExport()
{
    TMesBarForm wait(this);
    // A local wait window is built on every call but is used only when no progress hook has been
    // set.
    Progress &shown = progress ? *progress : static_cast<Progress &>(wait);
    const Outcome outcome =
        exportInspections(m_db, tickedIds(), QDir::fromNativeSeparators(m_path->text().trimmed()), m_template, shown);
    inform(outcome.message);
    // The message is shown whatever the result, but the dialog closes only on success, so after a
    // failure the user can change the path or the selection.
    if (outcome.ok)
        accept();
}

} // namespace quorvel
