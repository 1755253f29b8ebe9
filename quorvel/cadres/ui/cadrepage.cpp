/*
 * Shows the people placed in the current unit and runs the tool bar commands on them. setUnit
 * stores the unit id, looks up its name for the header and re-reads the list; refresh reloads the
 * model through readUnitPersons and can reselect a person by CadreID. The commands that change
 * placements (new, add, delete, move) first ask linkRefuses and stop when it refuses; opening the
 * library or a person does not ask. After each dialog the list is re-read, keeping or moving the
 * selection by id, because row numbers change on reload.
 */
#include "linkguard.h"
#include "cadrepage.h"

#include "core/ui/recordview.h"
#include "core/ui/recordtablemodel.h"
#include "tcadreform.h"
#include "tdelcadreform.h"
#include "tqueryform1.h"

#include "core/numbers.h"
#include "core/ui/messages.h"
#include "core/ui/tmesbarform.h"
#include "database/datamodule.h"
#include "cadres/cadrelist.h"
#include "cadres/unitstore.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace quorvel {

CadrePage::CadrePage(TDataM &data, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
    , m_toolBar(new QToolBar(this))
    , m_header(new QLabel(this))
    , m_grid(new QTableView(this))
    , m_model(new RecordTableModel({{QStringLiteral("zwOrder"), QStringLiteral("序号")},
                                    {QStringLiteral("xm"), QStringLiteral("姓名")},
                                    {QStringLiteral("xb"), QStringLiteral("性别")},
                                    {QStringLiteral("csnyStr"), QStringLiteral("出生年月")},
                                    {QStringLiteral("age"), QStringLiteral("年龄")},
                                    {QStringLiteral("mz"), QStringLiteral("民族")},
                                    {QStringLiteral("zzmm"), QStringLiteral("政治面貌")},
                                    {QStringLiteral("gxl"), QStringLiteral("学历")},
                                    {QStringLiteral("zwjb"), QStringLiteral("职务级别")},
                                    {QStringLiteral("xrz"), QStringLiteral("现任职")},
                                    {QStringLiteral("qrzxw"), QStringLiteral("毕业院校")},
                                    {QStringLiteral("zyjszw"), QStringLiteral("专业技术职务")}},
                                   this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Pairs each caption with the slot its action triggers; the UTF-16 literals become QStrings in
    // the loop.
    const QList<QPair<const char16_t *, void (CadrePage::*)()>> commands{{u"Pellmire库", &CadrePage::openLibrary},
                                                                         {u"新录入干部", &CadrePage::newPerson},
                                                                         {u"加入干部", &CadrePage::addPersons},
                                                                         {u"删除干部", &CadrePage::deletePerson}};
    for (const auto &[caption, slot] : commands)
        connect(m_toolBar->addAction(QString::fromUtf16(caption)), &QAction::triggered, this, slot);
    m_importAction = m_toolBar->addAction(QStringLiteral("导入Excel"));
    m_exportAction = m_toolBar->addAction(QStringLiteral("导出Excel"));
    // Both actions start disabled and have no connection made here.
    m_importAction->setEnabled(false);
    m_exportAction->setEnabled(false);
    m_toolBar->addSeparator();
    connect(m_toolBar->addAction(QStringLiteral("上移")), &QAction::triggered, this, &CadrePage::moveUp);
    connect(m_toolBar->addAction(QStringLiteral("下移")), &QAction::triggered, this, &CadrePage::moveDown);
    layout->addWidget(m_toolBar);

    auto *header = new QHBoxLayout;
    QFont bold = m_header->font();
    bold.setBold(true);
    m_header->setFont(bold);
    header->addWidget(m_header);
    header->addStretch();
    header->addWidget(new QLabel(QStringLiteral("请在Pellmire系统中修改单位及人员信息"), this));
    layout->addLayout(header);

    m_grid->setModel(m_model);
    setUpRecordView(m_grid);
    // Sorting is turned off after setUpRecordView, so the grid keeps the order in which
    // readUnitPersons gives the rows.
    m_grid->setSortingEnabled(false);
    layout->addWidget(m_grid);
    connect(m_grid, &QTableView::doubleClicked, this, &CadrePage::openSelectedPerson);
}

void CadrePage::setUnit(int unitId)
{
    m_unitId = unitId;
    // Unit 0 gets an empty name without a lookup, and the list is still re-read for it.
    m_unitName = unitId ? UnitStore::unitName(m_data.cadreSource(), unitId) : QString();
    m_header->setText(m_unitName);
    refresh();
}

void CadrePage::refresh(int selectCadreId)
{
    m_model->setRows(readUnitPersons(m_data.cadreSource(), m_unitId));
    m_grid->resizeColumnsToContents();
    // An id of 0 selects nothing; an id no longer in the list makes find return -1, and the
    // selection stays empty.
    const int row = selectCadreId ? m_model->find(QStringLiteral("CadreID"), selectCadreId) : -1;
    if (row >= 0)
        m_grid->selectRow(row);
}

int CadrePage::selectedRow() const
{
    const QModelIndexList rows = m_grid->selectionModel()->selectedRows();
    // The first selected row, or -1 when nothing is selected.
    return rows.isEmpty() ? -1 : rows.first().row();
}

bool CadrePage::linkRefuses()
{
    return refusedWhileLinked(m_data, this);
}

void CadrePage::openLibrary()
{
    TCadreForm form(m_data, this);
    form.openList();
    form.exec();
    if (m_unitId)
        refresh(selectedRow() >= 0 ? VarInt(m_model->row(selectedRow()).value(QStringLiteral("CadreID"))) : 0);
}

void CadrePage::newPerson()
{
    if (linkRefuses())
        return;
    TCadreForm form(m_data, this);
    form.openNew(m_unitId);
    form.exec();
    // The list is re-read only when the form saved someone, and the saved person is selected.
    if (form.personSaved() && m_unitId)
        refresh(form.lastSavedId());
}

void CadrePage::addPersons()
{
    if (linkRefuses())
        return;
    // With no unit there is nowhere to add people, so only a message is shown.
    if (m_unitId == 0) {
        showInfo(this, QStringLiteral("请先新建单位."));
        return;
    }
    TQueryForm1 picker(m_data, this);
    if (picker.exec() != QDialog::Accepted)
        return;
    const QList<int> ids = picker.pickedIds();
    // A cancelled picker or an empty pick changes nothing.
    if (ids.isEmpty())
        return;
    CadrePlacements::addPersons(m_data.main(), m_unitId, ids, TMesBarForm::instance());
    refresh();
}

void CadrePage::deletePerson()
{
    if (linkRefuses())
        return;
    const int row = selectedRow();
    if (row < 0) {
        showInfo(this, QStringLiteral("请先在表格中选择要删除的项."));
        return;
    }
    const QSqlRecord person = m_model->row(row);
    TDelCadreForm dialog(this);
    dialog.setPersonName(VarText(person.value(QStringLiteral("xm"))));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int cadreId = VarInt(person.value(QStringLiteral("CadreID")));
    // The next row's CadreID is read before the removal, because rows shift after the reload.
    // Example: deleting row 2 of 5 selects the person who was row 3.
    const int next = row + 1 < m_model->rowCount() ? VarInt(m_model->row(row + 1).value(QStringLiteral("CadreID"))) : 0;
    if (dialog.deleteCompletely())
        CadrePlacements::deleteCompletely(m_data.main(), cadreId);
    else
        CadrePlacements::removeFromUnit(m_data.main(), cadreId, m_unitId);
    refresh(next);
    // Deleting the last row leaves next at 0, so the new last row is selected instead.
    if (next == 0 && m_model->rowCount() > 0)
        m_grid->selectRow(m_model->rowCount() - 1);
}

void CadrePage::move(bool up)
{
    if (linkRefuses())
        return;
    const int row = selectedRow();
    if (row < 0) {
        showInfo(this, QStringLiteral("请在列表中选中要移动的干部。"));
        return;
    }
    const QSqlRecord person = m_model->row(row);
    // Moves by CnID, the placement id, not by CadreID; the row is found again by that id after the
    // reload.
    const int cnId = VarInt(person.value(QStringLiteral("CnID")));
    // When move returns false, the list and the selection stay as they were.
    if (!CadrePlacements::move(m_data.main(), m_unitId, cnId,
                               up ? CadrePlacements::Direction::Up : CadrePlacements::Direction::Down))
        return;
    // Rows are reloaded directly instead of through refresh, because the moved row is looked up by
    // CnID.
    m_model->setRows(readUnitPersons(m_data.cadreSource(), m_unitId));
    const int moved = m_model->find(QStringLiteral("CnID"), cnId);
    if (moved >= 0)
        m_grid->selectRow(moved);
}

void CadrePage::moveUp()
{
    move(true);
}

void CadrePage::moveDown()
{
    move(false);
}

void CadrePage::openSelectedPerson()
{
    const int row = selectedRow();
    if (row < 0) {
        showInfo(this, QStringLiteral("请先在表格中选择要查看的项."));
        return;
    }
    const int cadreId = VarInt(m_model->row(row).value(QStringLiteral("CadreID")));
    TCadreForm form(m_data, this);
    form.openPerson(cadreId);
    form.exec();
    // The list is re-read even when nothing was saved, so edits made in the form show and the same
    // person stays selected.
    refresh(cadreId);
}

} // namespace quorvel
