/*
 * The cadre window runs in one of three modes, set through start() by openList, openPerson or
 * openNew. start() resets the saved flags, shows the list pane only in list mode and decides
 * whether editing starts switched on. The page's values at load time are kept in m_loaded, and
 * isChanged compares collect() against them. Every action that leaves the current person (a row
 * change, search, show all, add or close) first calls saveIfChanged and stays put when the save is
 * refused. reloadList refills the list and picks the row to show; m_switching makes listRowChanged
 * ignore the selection moves it makes itself.
 */
#include "tcadreform.h"

#include "core/ui/recordtablemodel.h"
#include "core/ui/setcontainereditable.h"
#include "cadrelistpane.h"
#include "cadrepersonpage.h"
#include "tphotoform.h"

#include "core/numbers.h"
#include "core/ui/messages.h"
#include "database/datamodule.h"
#include "cadres/cadrelist.h"
#include "cadres/personsearch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace quorvel {

TCadreForm::TCadreForm(TDataM &data, QWidget *parent)
    : QDialog(parent)
    , m_data(data)
    , m_left(new CadreListPane(this))
    , m_tabs(new QTabWidget(this))
    , m_page(new CadrePersonPage(m_tabs))
    , m_allowEdit(new QCheckBox(QStringLiteral("允许修改"), this))
{
    setWindowTitle(QStringLiteral("干部信息管理"));
    auto *layout = new QHBoxLayout(this);

    layout->addWidget(m_left);
    connect(m_left, &CadreListPane::searchRequested, this, &TCadreForm::search);
    connect(m_left, &CadreListPane::showAllRequested, this, &TCadreForm::showAll);
    // Reloads only in list mode; start() blocks this signal while it resets the filter, so the
    // list is read only once.
    connect(m_left->state(), &QComboBox::currentIndexChanged, this, [this] {
        if (m_mode == Mode::List)
            reloadList(0);
    });
    // Row changes go through listRowChanged, which saves the current person before switching.
    connect(m_left->list()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TCadreForm::listRowChanged);

    auto *right = new QVBoxLayout;
    m_tabs->addTab(m_page, QStringLiteral("基本信息"));
    connect(m_page, &CadrePersonPage::birthChanged, this, &TCadreForm::updateAge);
    connect(m_page, &CadrePersonPage::photoClicked, this, &TCadreForm::editPhoto);
    right->addWidget(m_tabs);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_allowEdit);
    buttons->addStretch();
    const auto addButton = [this, buttons](const QString &caption, void (TCadreForm::*slot)()) {
        auto *b = new QPushButton(caption, this);
        // Off so that Return does not press the button as the dialog's default.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    m_addButton = addButton(QStringLiteral("添 加"), &TCadreForm::addPerson);
    m_deleteButton = addButton(QStringLiteral("删 除"), &TCadreForm::deletePerson);
    m_saveButton = addButton(QStringLiteral("保 存"), &TCadreForm::savePerson);
    m_cancelButton = addButton(QStringLiteral("取 消"), &TCadreForm::cancelChanges);
    auto *closeButton = new QPushButton(QStringLiteral("关 闭"), this);
    closeButton->setAutoDefault(false);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    buttons->addWidget(closeButton);
    right->addLayout(buttons);
    layout->addLayout(right, 1);
    connect(m_allowEdit, &QCheckBox::toggled, this, &TCadreForm::setAllowEdit);

    if (m_data.cadreLinkEnabled()) {
        m_addButton->hide();
        m_deleteButton->hide();
        m_allowEdit->hide();
    }
    installEnterMovesFocus(m_page);
    const auto editors = m_page->findChildren<QWidget *>();
    // Every child of the page gets the filter, so a key typed into any editor while editing is off
    // reaches eventFilter.
    for (QWidget *w : editors)
        w->installEventFilter(this);
}

void TCadreForm::openList()
{
    start(Mode::List);
}

void TCadreForm::openPerson(int cadreId)
{
    m_cadreId = cadreId;
    start(Mode::Person);
}

void TCadreForm::openNew(int placeInUnitId)
{
    m_placeInUnitId = placeInUnitId;
    start(Mode::New);
}

void TCadreForm::start(Mode mode)
{
    m_mode = mode;
    m_saved = false;
    m_lastSavedId = 0;
    m_left->setVisible(mode == Mode::List);
    // Delete exists only in list mode and only without the cadre link.
    m_deleteButton->setVisible(mode == Mode::List && !m_data.cadreLinkEnabled());
    m_tabs->setCurrentIndex(0);
    if (mode == Mode::List) {
        // Blocking keeps the filter lambda from reloading here; reloadList is called explicitly
        // below.
        m_left->state()->blockSignals(true);
        m_left->state()->setCurrentIndex(0);
        m_left->state()->blockSignals(false);
        m_left->search()->clear();
        clearPerson();
        reloadList(0);
        if (m_left->model()->rowCount() > 0)
            m_left->list()->selectRow(0);
    } else if (mode == Mode::Person) {
        loadPerson(m_cadreId);
    } else {
        clearPerson();
    }
    // Only a new, unlinked person starts editable. setAllowEdit is called directly because toggled
    // does not fire when the box already has that state.
    const bool editNow = mode == Mode::New && !m_data.cadreLinkEnabled();
    m_allowEdit->setChecked(editNow);
    setAllowEdit(editNow);
    if (editNow)
        edit(QStringLiteral("xm"))->setFocus();
    resize(mode == Mode::List ? 900 : 700, 560);
}

void TCadreForm::clearPerson()
{
    m_cadreId = 0;
    m_page->clear();
    // Snapshot of the blank page, so an untouched empty page counts as unchanged.
    m_loaded = collect();
}

void TCadreForm::loadPerson(int cadreId)
{
    // Clearing first means that a read returning no fields leaves a blank page with id 0 instead
    // of the previous person.
    clearPerson();
    const CadreFields fields = readShownPerson(m_data.cadreSource(), cadreId, m_page->columns());
    if (fields.isEmpty())
        return;
    m_cadreId = cadreId;
    m_page->showPerson(fields);
    updateAge();
    m_loaded = collect();
}

CadreFields TCadreForm::collect() const
{
    return m_page->collect();
}

bool TCadreForm::isChanged() const
{
    return collect() != m_loaded;
}

void TCadreForm::updateAge()
{
    m_page->ageLabel()->setText(ageLabelText(edit(QStringLiteral("csnyStr"))->text(), m_data.main().dialect().today()));
}

bool TCadreForm::saveIfChanged(bool report)
{
    // report true, from "保 存", forces the save rules to run even when nothing changed, so the save
    // is always checked and reported.
    if (!isChanged() && !report)
        return true;
    const QDate today = m_data.main().dialect().today();
    // Placement in a unit applies only to a person not yet saved in New mode; in list mode a new
    // person with id 0 goes through CadreSaveRules::save.
    const auto result = m_cadreId == 0 && m_mode == Mode::New
                            ? CadrePlacements::saveNewPerson(m_data.main(), collect(), m_placeInUnitId, today)
                            : CadreSaveRules::save(m_data.main(), m_cadreId, collect(), today);
    if (!result.outcome.ok) {
        showInfo(this, result.outcome.message);
        return false;
    }
    // A first save returns the new id, so later saves update that same person.
    m_cadreId = result.cadreId;
    m_saved = true;
    m_lastSavedId = result.cadreId;
    m_loaded = collect();
    return true;
}

void TCadreForm::reloadList(int selectCadreId, bool selectLast)
{
    // While true, listRowChanged ignores the selection changes made below.
    m_switching = true;
    const QString text = m_left->search()->text();
    m_left->model()->setRows(PersonSearch::cadreWindowList(m_data.cadreSource(), m_left->state()->currentIndex(), text));
    m_left->count()->setText(QString::number(m_left->model()->rowCount()));
    m_left->list()->resizeColumnsToContents();
    int row = selectCadreId ? m_left->model()->find(QStringLiteral("CadreID"), selectCadreId) : -1;
    // Used by add and delete: with 5 rows the last row, 4, is chosen; with none, row stays -1, the
    // selection is cleared and the page is left as it is.
    if (selectLast)
        row = m_left->model()->rowCount() - 1;
    // The detail pane always shows a person of the list: the asked-for one, else the first.
    if (row < 0 && !selectLast && m_left->model()->rowCount() > 0)
        row = 0;
    if (row >= 0)
        m_left->list()->selectRow(row);
    else
        m_left->list()->clearSelection();
    m_switching = false;
    // The person is loaded after m_switching is reset; loadPerson does not move the selection.
    if (row >= 0)
        loadPerson(VarInt(m_left->model()->row(row).value(QStringLiteral("CadreID"))));
    else if (!selectLast)
        clearPerson();
}

void TCadreForm::listRowChanged()
{
    if (m_switching || m_mode != Mode::List)
        return;
    const QModelIndex current = m_left->list()->currentIndex();
    if (!current.isValid())
        return;
    const int target = VarInt(m_left->model()->row(current.row()).value(QStringLiteral("CadreID")));
    // Reselecting the shown person, as reloadList does, triggers no save or reload.
    if (target == m_cadreId)
        return;
    if (!saveIfChanged(false)) {
        // Stay on the person whose values were refused.
        m_switching = true;
        // A refused person who was never saved (id 0) is not in the list, so the selection is
        // cleared instead.
        const int back = m_left->model()->find(QStringLiteral("CadreID"), m_cadreId);
        if (back >= 0)
            m_left->list()->selectRow(back);
        else
            m_left->list()->clearSelection();
        m_switching = false;
        return;
    }
    loadPerson(target);
}

void TCadreForm::search()
{
    if (!saveIfChanged(false))
        return;
    reloadList(m_cadreId);
}

void TCadreForm::showAll()
{
    if (!saveIfChanged(false))
        return;
    m_left->search()->clear();
    reloadList(m_cadreId);
}

void TCadreForm::addPerson()
{
    // A blank unsaved page (empty name, id 0) needs no save; any other page is saved first and
    // stays if the save is refused.
    if (!(m_page->personName().isEmpty() && m_cadreId == 0) && !saveIfChanged(false))
        return;
    // The last row is selected only to move the list's selection; clearPerson then leaves an empty
    // page with id 0 for the new person.
    if (m_mode == Mode::List)
        reloadList(0, true);
    clearPerson();
    m_tabs->setCurrentIndex(0);
    edit(QStringLiteral("xm"))->setFocus();
}

void TCadreForm::savePerson()
{
    if (m_page->personName().isEmpty()) {
        showInfo(this, QStringLiteral("姓名不能为空!"));
        return;
    }
    const bool wasNew = m_cadreId == 0;
    if (!saveIfChanged(true))
        return;
    showInfo(this, QStringLiteral("干部信息保存完成!"));
    // A new person saved in list mode may fall outside the current filter or search.
    if (wasNew && m_mode == Mode::List)
        showSavedInList();
}

void TCadreForm::showSavedInList()
{
    // A person saved with another status than the list shows: the list switches to that
    // status (and drops a search that would hide the person), so that the saved person stays.
    const int savedId = m_cadreId;
    // The page's state index is used directly as the filter combo's index.
    const int status = m_page->state();
    if (status != m_left->state()->currentIndex()) {
        m_left->state()->blockSignals(true);
        m_left->state()->setCurrentIndex(status);
        m_left->state()->blockSignals(false);
    }
    reloadList(savedId);
    // Still not found, as when the search text excludes the name: the search is dropped and the
    // list is read again.
    if (m_left->model()->find(QStringLiteral("CadreID"), savedId) < 0) {
        m_left->search()->clear();
        reloadList(savedId);
    }
}

void TCadreForm::cancelChanges()
{
    // reloadList already loads the person; loadPerson then re-reads it, which also covers modes
    // without a list.
    if (m_mode == Mode::List)
        reloadList(m_cadreId);
    if (m_cadreId)
        loadPerson(m_cadreId);
    else
        clearPerson();
}

void TCadreForm::deletePerson()
{
    const QString name = m_page->personName();
    if (!askOkCancel(this, QStringLiteral("确认删除干部 ") + name + QStringLiteral(" ?"), QStringLiteral("警告"),
                     false))
        return;
    int next = 0;
    if (m_cadreId) {
        const int row = m_left->model()->find(QStringLiteral("CadreID"), m_cadreId);
        // The next row's person is shown after the delete; when the deleted row is last or not
        // found, next stays 0 and reloadList picks the last row.
        if (row >= 0 && row + 1 < m_left->model()->rowCount())
            next = VarInt(m_left->model()->row(row + 1).value(QStringLiteral("CadreID")));
        CadrePlacements::deleteCompletely(m_data.main(), m_cadreId);
    }
    clearPerson();
    reloadList(next, next == 0);
}

void TCadreForm::setAllowEdit(bool allowed)
{
    m_allowEdit->setStyleSheet(allowed ? QString() : QStringLiteral("color: blue"));
    for (QPushButton *b : {m_addButton, m_deleteButton, m_saveButton, m_cancelButton})
        b->setEnabled(allowed);
    SetContainerEditable(m_page, allowed);
    // With nothing listed and no person, turning editing on re-bases the page and m_loaded on a
    // blank person.
    if (allowed && m_mode == Mode::List && m_left->model()->rowCount() == 0 && m_cadreId == 0)
        clearPerson();
}

void TCadreForm::editPhoto()
{
    TPhotoForm dialog(this);
    dialog.setPhoto(m_page->photo(), m_page->personName());
    dialog.setChangeAllowed(m_allowEdit->isChecked());
    // The photo changes only when the dialog is accepted and editing is on; otherwise it is just
    // viewed.
    if (dialog.exec() != QDialog::Accepted || !m_allowEdit->isChecked())
        return;
    m_page->setPhoto(dialog.photo());
}

void TCadreForm::done(int result)
{
    // Every way of closing passes here: "关 闭", the window's close button and Escape.
    if (isChanged()) {
        // Only a changed page is handled: without a name it is dropped, otherwise it is saved.
        if (m_page->personName().isEmpty()) {
            clearPerson(); // a changed person without a name is discarded
        } else if (!saveIfChanged(false)) {
            // A refused save keeps the window open on the same person.
            return;
        }
    }
    // The next opening starts on the first tab.
    m_tabs->setCurrentIndex(0);
    QDialog::done(result);
}

bool TCadreForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && !m_allowEdit->isChecked()) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        // Only a single letter, digit or space is stopped with the notice; keys such as Tab,
        // arrows or shortcuts pass, since their text is empty or not alphanumeric.
        if (text.size() == 1 && (text.at(0).isLetterOrNumber() || text.at(0) == u' ')) {
            showInfo(this, QStringLiteral("编辑功能未打开,请选择<允许修改>启用编辑。"));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace quorvel
