/*
 * The event detail window places a navigation tree beside a stack of pages; the first page holds
 * EventFields, the EvaluateeGrid and the command buttons. The evaluatee list lives in m_list: grid
 * edits feed into it, and showList redraws the grid from it. load reads the event and its
 * evaluatees and resets the edit mode. Saving builds an EventDraft from the fields and the list,
 * confirms any ballots it would discard, stores the draft and reloads. Other navigation items open
 * through handlers registered by caption in one static table, or else a placeholder page.
 */
#include "tcpdetailform.h"

#include "core/ui/messages.h"
#include "database/database.h"
#include "database/datamodule.h"
#include "database/dberror.h"
#include "database/helpers/lookups.h"
#include "evaluation/eventitems.h"
#include "cadres/ui/tqueryform1.h"
#include "cadres/ui/tselectdwform.h"
#include "evaluateegrid.h"
#include "taddcpdxform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// A function-local static: one table, created on first use, shared by every window and kept after
// any window closes.
QHash<QString, TCpDetailForm::ItemHandler> &itemHandlers()
{
    static QHash<QString, TCpDetailForm::ItemHandler> handlers;
    return handlers;
}

} // namespace

TCpDetailForm::TCpDetailForm(TDataM &data, int eventId, QWidget *parent)
    : QDialog(parent)
    , m_data(data)
    , m_db(data.main())
{
    setWindowTitle(u"测评详细"_s);
    inform = [this](const QString &text) { showInfo(this, text); };
    confirm = [this](const QString &text) { return askOkCancel(this, text); };
    askNames = [this]() -> std::optional<QStringList> {
        TAddCPDxForm form(this);
        if (form.exec() != QDialog::Accepted)
            return std::nullopt;
        return form.names();
    };
    // The unit path limits the cadre picker to one department; an empty path leaves it unlimited.
    pickPersons = [this](const QString &unitPath) -> std::optional<QList<PickedPerson>> {
        TQueryForm1 picker(m_data, this);
        picker.setUnitScope(unitPath);
        if (picker.exec() != QDialog::Accepted)
            return std::nullopt;
        return picker.pickedPersons();
    };

    m_navigation = new QTreeWidget(this);
    m_pages = new QStackedWidget(this);
    m_placeholder = new QLabel(this);
    m_placeholder->setAlignment(Qt::AlignCenter);
    buildNavigation();
    m_pages->addWidget(buildBasicPage());
    // The basic page must be index 0, because openItem switches to index 0 for it.
    m_pages->addWidget(m_placeholder);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_navigation);
    splitter->addWidget(m_pages);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({170, 730});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter);
    resize(920, 620);

    // Runs last because it fills m_fields, m_grid and m_allowEdit, which are built above.
    load(eventId);
}

TCpDetailForm::~TCpDetailForm() = default;

void TCpDetailForm::buildNavigation()
{
    m_navigation->setHeaderHidden(true);
    for (const auto &[group, items] : EventItems::groups()) {
        auto *top = new QTreeWidgetItem(m_navigation, {group});
        // Group rows are only enabled, not selectable; clicks on them are ignored below because
        // they have no parent.
        top->setFlags(Qt::ItemIsEnabled);
        for (const QString &item : items)
            new QTreeWidgetItem(top, {item});
    }
    m_navigation->expandAll();
    connect(m_navigation, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        if (item->parent())
            openItem(item->text(0));
    });
}

QWidget *TCpDetailForm::buildBasicPage()
{
    auto *page = new QWidget(this);
    m_fields = new EventFields(m_db, page);
    connect(m_fields, &EventFields::unitClicked, this, &TCpDetailForm::popupUnitTree);

    m_grid = new EvaluateeGrid(page);
    // An edit of a name or a sheet number is a change of the list: it is saved with it.
    connect(m_grid, &EvaluateeGrid::nameEdited, this,
            [this](int row, const QString &name) { m_list.setName(row, name); });
    connect(m_grid, &EvaluateeGrid::pageEdited, this, [this](int row, int page) { m_list.setPage(row, page); });

    auto *buttons = new QVBoxLayout;
    // The captions also serve as lookup keys for button() and setEditable, so renaming one means
    // changing those too.
    const QList<QPair<QString, void (TCpDetailForm::*)()>> commands{{u"手工输入/ 粘贴"_s, &TCpDetailForm::addTyped},
                                                                    {u"从干部库选择"_s, &TCpDetailForm::addFromLibrary},
                                                                    {u"删除"_s, &TCpDetailForm::deleteRow},
                                                                    {u"上移"_s, &TCpDetailForm::moveUp},
                                                                    {u"下移"_s, &TCpDetailForm::moveDown},
                                                                    {u"保存"_s, &TCpDetailForm::save},
                                                                    {u"取消"_s, &TCpDetailForm::cancel},
                                                                    {u"更新测评表"_s, &TCpDetailForm::updateForm}};
    for (const auto &[caption, slot] : commands) {
        auto *b = new QPushButton(caption, page);
        // Without this, Enter in a field could press a button of the dialog.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        m_buttons << b;
    }
    m_allowEdit = new QCheckBox(u"允许修改"_s, page);
    connect(m_allowEdit, &QCheckBox::toggled, this, &TCpDetailForm::setEditable);
    buttons->addWidget(m_allowEdit);
    buttons->addStretch();

    auto *listRow = new QHBoxLayout;
    listRow->addWidget(m_grid, 1);
    listRow->addLayout(buttons);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_fields);
    layout->addLayout(listRow, 1);
    return page;
}

QPushButton *TCpDetailForm::button(const QString &caption) const
{
    for (QPushButton *b : m_buttons) {
        if (b->text() == caption)
            return b;
    }
    return nullptr;
}

void TCpDetailForm::load(int eventId)
{
    // With an id of 0, or no stored event for the id, the window shows a default CpEvent.
    m_event = CpEvent{};
    if (eventId != 0) {
        if (const std::optional<CpEvent> stored = loadEvent(m_db, eventId))
            m_event = *stored;
    }
    m_fields->display(m_event);
    // Evaluatees are read only for an event that has a form; an event with form key 0 starts with
    // an empty list.
    m_list.load(m_event.cpbId != 0 ? loadEvaluatees(m_db, m_event.id) : std::vector<Evaluatee>{});
    showList();
    // New events start editable and stored ones read-only. setEditable is also called directly,
    // because setChecked emits toggled only when the state changes.
    m_allowEdit->setChecked(m_event.id == 0);
    setEditable(m_event.id == 0);
}

void TCpDetailForm::refreshBallotLabels()
{
    // Only the ballot counts are taken from the stored event, so unsaved edits elsewhere in
    // m_event survive.
    if (m_event.id != 0) {
        if (const std::optional<CpEvent> stored = loadEvent(m_db, m_event.id)) {
            m_event.validP = stored->validP;
            m_event.UnValidP = stored->UnValidP;
        }
    }
    m_fields->showBallotCounts(m_event);
}

void TCpDetailForm::showList()
{
    m_grid->showList(m_list.list());
}

int TCpDetailForm::sheetSize() const
{
    // With no kind selected the size is 1, so each appended row gets a sheet of its own.
    if (kindBox()->currentIndex() < 0)
        return 1;
    return sheetSizeOfForm(m_db, formBox()->currentText(), m_event.cpbId);
}

void TCpDetailForm::addTyped()
{
    if (const std::optional<QStringList> names = askNames()) {
        m_list.appendNames(*names, sheetSize());
        showList();
    }
}

void TCpDetailForm::addFromLibrary()
{
    // An event without a department (dwid 0) gives an empty path.
    const QString unitPath = m_event.dwid != 0 ? DepIndex(m_data.cadreSource(), m_event.dwid) : QString();
    const std::optional<QList<PickedPerson>> persons = pickPersons(unitPath);
    if (!persons)
        return;
    std::vector<Evaluatee> added;
    for (const PickedPerson &p : *persons)
        added.push_back({0, p.xm, p.cadreId, 0});
    m_list.append(added, sheetSize());
    showList();
}

void TCpDetailForm::deleteRow()
{
    m_list.remove(m_grid->currentRow());
    showList();
}

void TCpDetailForm::moveRow(int by)
{
    int movedTo = 0;
    // A refused move, such as moving the top row up, is reported and leaves the grid unchanged.
    if (const Outcome moved = m_list.move(m_grid->currentRow(), by, &movedTo); !moved) {
        inform(moved.message);
        return;
    }
    showList();
    // Puts the focus back on the moved row after the grid is redrawn.
    setFocusedRow(movedTo);
}

void TCpDetailForm::setFocusedRow(int row)
{
    m_grid->setCurrentCell(row, EvaluateeGrid::ColumnName);
}

EventDraft TCpDetailForm::draft() const
{
    EventDraft draft;
    draft.event = m_event;
    // The typed values go over a copy of m_event, so the fields the box does not hold (id,
    // department, ballot counts) keep their current values.
    m_fields->readInto(draft.event, &draft.formName);
    draft.evaluatees = m_list.list();
    draft.listChanged = m_list.changed();
    return draft;
}

void TCpDetailForm::save()
{
    saveEdits();
}

bool TCpDetailForm::saveEdits()
{
    EventDraft edits = draft();
    try {
        // Asks for confirmation only when the save would discard at least one ballot; declining
        // leaves everything unsaved.
        const int discarded = ballotsDiscardedBySave(m_db, edits);
        if (discarded > 0 && !confirm(discardQuestion(discarded)))
            return false;
        const EventSaveResult result = saveEvent(m_db, edits);
        if (!result.outcome) {
            inform(result.outcome.message);
            return false;
        }
        // Reloads by the id the save returned, so a new event gets its key and the window returns
        // to read-only.
        load(result.eventId);
        return true;
    } catch (const DbError &e) {
        showError(this, e.message());
        return false;
    }
}

void TCpDetailForm::cancel()
{
    // Cancelling a stored event reloads it and drops the edits; cancelling a new one closes the
    // window.
    if (m_event.id != 0)
        load(m_event.id);
    else
        reject();
}

void TCpDetailForm::updateForm()
{
    // Only a stored event has a form to update.
    if (m_event.id == 0)
        return;
    try {
        // Edits not saved yet are saved first, as "保存" saves them, rather than dropped.
        if (hasPendingEdits(m_db, draft()) && !saveEdits())
            return;
        // Reloads only when the update reports that it changed something.
        if (updateToCurrentForm(m_db, m_event.id, formBox()->currentText()))
            load(m_event.id);
    } catch (const DbError &e) {
        showError(this, e.message());
    }
}

void TCpDetailForm::setEditable(bool editable)
{
    m_fields->setEditable(editable);
    m_grid->setEditable(editable);
    for (QPushButton *b : std::as_const(m_buttons)) {
        // "取消" and "更新测评表" stay enabled even while editing is off.
        if (b->text() != u"取消" && b->text() != u"更新测评表")
            b->setEnabled(editable);
    }
}

void TCpDetailForm::chooseUnit(const QString &name, int id)
{
    // The department goes straight into m_event rather than through the fields; draft() starts
    // from m_event, so a save carries it.
    m_event.dw = name;
    m_event.dwid = id;
    m_fields->setUnit(name);
}

void TCpDetailForm::popupUnitTree()
{
    auto *popup = new TSelectDwForm(m_data.cadreSource(), this);
    // The popup deletes itself when closed; the callback reports the chosen department.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->popupAt(QCursor::pos(), [this](const QString &name, int id) { chooseUnit(name, id); });
}

void TCpDetailForm::openItem(const QString &caption)
{
    // The basic page opens without the mayOpen check, even for an unsaved event.
    if (caption == EventItems::basicInfo()) {
        m_pages->setCurrentIndex(0);
        return;
    }
    if (const Outcome entry = EventItems::mayOpen(m_db, m_event.id, caption); !entry) {
        inform(entry.message);
        return;
    }
    // A registered handler receives the window and usually builds its page through showPage.
    if (const auto handler = itemHandlers().constFind(caption); handler != itemHandlers().constEnd()) {
        (*handler)(*this);
        return;
    }
    m_placeholder->setText(caption + u"\n\n（此功能尚未提供）"_s);
    m_pages->setCurrentWidget(m_placeholder);
}

void TCpDetailForm::setItemHandler(const QString &caption, ItemHandler handler)
{
    // An empty handler unregisters the caption, so the item falls back to the placeholder.
    if (handler)
        itemHandlers().insert(caption, std::move(handler));
    else
        itemHandlers().remove(caption);
}

QWidget *TCpDetailForm::showPage(const QString &caption, const std::function<QWidget *(TCpDetailForm &)> &make)
{
    // Each caption's page is made once per window and cached; later opens reuse it. The stack
    // takes the widget over through addWidget.
    QWidget *made = m_madePages.value(caption);
    if (!made) {
        made = make(*this);
        m_madePages.insert(caption, made);
        m_pages->addWidget(made);
    }
    m_pages->setCurrentWidget(made);
    return made;
}

QWidget *TCpDetailForm::page(const QString &caption) const
{
    // Null until showPage has made the page.
    return m_madePages.value(caption);
}

} // namespace quorvel
