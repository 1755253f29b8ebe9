#include "tcpdetailform.h"

#include "core/ui/messages.h"
#include "database/database.h"
#include "database/datamodule.h"
#include "database/dberror.h"
#include "database/helpers/lookups.h"
#include "evaluation/evaluationkind.h"
#include "evaluation/eventsave.h"
#include "evaluation/sheetassignment.h"
#include "cadres/ui/tqueryform1.h"
#include "cadres/ui/tselectdwform.h"
#include "taddcpdxform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

enum GridColumn { ColumnNumber, ColumnName, ColumnPage, ColumnCid, ColumnId, ColumnCount };

const QString kBasicInfo = u"测评基本信息"_s;
const QString kInput = u"得票录入"_s;
const QString kNoUnit = u"<点击选择>"_s;
const QDate kNoDate(1900, 1, 1);

QTableWidgetItem *cell(const QString &text, bool editable)
{
    auto *item = new QTableWidgetItem(text);
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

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
    askNames = [this]() -> std::optional<QStringList> {
        TAddCPDxForm form(this);
        if (form.exec() != QDialog::Accepted)
            return std::nullopt;
        return form.names();
    };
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

    load(eventId);
}

TCpDetailForm::~TCpDetailForm() = default;

void TCpDetailForm::buildNavigation()
{
    m_navigation->setHeaderHidden(true);
    const QList<QPair<QString, QStringList>> groups{
        {u"测评信息"_s, {kBasicInfo}},
        {u"录入和统计"_s, {kInput, u"得票/得分统计"_s}},
        {u"测评结果"_s, {u"得票汇总"_s, u"得分汇总"_s, u"单项对比"_s, u"单人成绩"_s, u"图形分析"_s, u"测评报告"_s}}};
    for (const auto &[group, items] : groups) {
        auto *top = new QTreeWidgetItem(m_navigation, {group});
        top->setFlags(Qt::ItemIsEnabled);
        for (const QString &item : items)
            new QTreeWidgetItem(top, {item});
    }
    m_navigation->expandAll();
    connect(m_navigation, &QTreeWidget::itemClicked, this, &TCpDetailForm::navigationClicked);
}

QWidget *TCpDetailForm::buildBasicPage()
{
    auto *page = new QWidget(this);
    m_name = new QLineEdit(page);
    m_date = new DateEdit(page); // typed or picked; empty for "no date"
    m_kind = new QComboBox(page);
    m_kind->addItems(EvaluationKind::all());
    m_khz = new QLineEdit(page);
    m_unit = new QLineEdit(page);
    m_unit->setReadOnly(true);
    m_unit->installEventFilter(this);
    m_form = new QComboBox(page);
    m_outP = new QSpinBox(page);
    m_revP = new QSpinBox(page);
    m_outP->setRange(0, 999999);
    m_revP->setRange(0, 999999);
    m_validLabel = new QLabel(page);
    m_invalidLabel = new QLabel(page);

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(u"考核名称："_s, page), 0, 0);
    fields->addWidget(m_name, 0, 1, 1, 3);
    fields->addWidget(new QLabel(u"考核时间："_s, page), 1, 0);
    fields->addWidget(m_date, 1, 1);
    fields->addWidget(new QLabel(u"测评类型："_s, page), 1, 2);
    fields->addWidget(m_kind, 1, 3);
    fields->addWidget(new QLabel(u"所在班子："_s, page), 2, 0);
    fields->addWidget(m_unit, 2, 1);
    fields->addWidget(new QLabel(u"考核组成员："_s, page), 2, 2);
    fields->addWidget(m_khz, 2, 3);
    fields->addWidget(new QLabel(u"采用测评表："_s, page), 3, 0);
    fields->addWidget(m_form, 3, 1, 1, 3);
    fields->addWidget(new QLabel(u"发出总票数："_s, page), 4, 0);
    fields->addWidget(m_outP, 4, 1);
    fields->addWidget(new QLabel(u"收回票数："_s, page), 4, 2);
    fields->addWidget(m_revP, 4, 3);
    fields->addWidget(new QLabel(u"有效票数："_s, page), 5, 0);
    fields->addWidget(m_validLabel, 5, 1);
    fields->addWidget(new QLabel(u"无效票数："_s, page), 5, 2);
    fields->addWidget(m_invalidLabel, 5, 3);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);

    m_grid = new QTableWidget(0, ColumnCount, page);
    m_grid->setHorizontalHeaderLabels({u"序号"_s, u"测评对象"_s, u"分页"_s, u"cid"_s, u"id"_s});
    m_grid->setColumnHidden(ColumnCid, true);
    m_grid->setColumnHidden(ColumnId, true);
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->horizontalHeader()->setSectionResizeMode(ColumnName, QHeaderView::Stretch);
    m_grid->setColumnWidth(ColumnNumber, 50);
    m_grid->setColumnWidth(ColumnPage, 60);
    // An edit of a name or a sheet number is a change of the list: it is saved with it.
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (!m_filling && (item->column() == ColumnName || item->column() == ColumnPage))
            m_listChanged = true;
    });

    auto *buttons = new QVBoxLayout;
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
    auto *info = new QGroupBox(u"测评基本信息"_s, page);
    info->setLayout(fields);
    layout->addWidget(info);
    layout->addLayout(listRow, 1);

    connect(m_kind, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            fillFormChooser();
    });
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
    m_filling = true;
    m_event = CpEvent{};
    if (eventId != 0) {
        if (const std::optional<CpEvent> stored = loadEvent(m_db, eventId))
            m_event = *stored;
    }
    m_name->setText(m_event.cpmc);
    m_date->setDate(m_event.khDate.isValid() ? m_event.khDate : kNoDate);
    m_kind->setCurrentIndex(EvaluationKind::all().indexOf(m_event.cplb));
    m_khz->setText(m_event.khz);
    m_unit->setText(m_event.dw.isEmpty() ? kNoUnit : m_event.dw);
    fillFormChooser();
    m_form->setCurrentText(m_event.cpbId != 0 ? formName(m_db, m_event.cpbId) : QString());
    m_outP->setValue(m_event.OutP);
    m_revP->setValue(m_event.RevP);
    refreshBallotLabels();
    fillGrid(m_event.cpbId != 0 ? loadEvaluatees(m_db, m_event.id) : std::vector<Evaluatee>{});
    m_filling = false;
    m_listChanged = false;
    m_allowEdit->setChecked(m_event.id == 0);
    setEditable(m_event.id == 0);
}

void TCpDetailForm::fillFormChooser()
{
    const QString current = m_form->currentText();
    m_form->clear();
    m_form->addItems(formNamesForKind(m_db, m_kind->currentText()));
    m_form->setCurrentIndex(m_form->findText(current));
}

void TCpDetailForm::refreshBallotLabels()
{
    if (m_event.id != 0) {
        if (const std::optional<CpEvent> stored = loadEvent(m_db, m_event.id)) {
            m_event.validP = stored->validP;
            m_event.UnValidP = stored->UnValidP;
        }
    }
    m_validLabel->setText(m_event.validP != 0 ? QString::number(m_event.validP) : u"（按录入数统计）"_s);
    m_invalidLabel->setText(m_event.validP != 0 ? QString::number(m_event.UnValidP) : u"（收回票数-有效票数）"_s);
}

void TCpDetailForm::fillGrid(const std::vector<Evaluatee> &list)
{
    m_grid->setRowCount(0);
    appendToGrid(list);
}

void TCpDetailForm::appendToGrid(const std::vector<Evaluatee> &added)
{
    const bool wasFilling = m_filling;
    m_filling = true;
    for (const Evaluatee &e : added) {
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        m_grid->setItem(row, ColumnNumber, cell(QString::number(row + 1), false));
        m_grid->setItem(row, ColumnName, cell(e.name, true));
        m_grid->setItem(row, ColumnPage, cell(QString::number(e.pageNo), true));
        m_grid->setItem(row, ColumnCid, cell(QString::number(e.cid), false));
        m_grid->setItem(row, ColumnId, cell(QString::number(e.id), false));
    }
    m_filling = wasFilling;
}

std::vector<Evaluatee> TCpDetailForm::gridEvaluatees() const
{
    std::vector<Evaluatee> list;
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        auto text = [&](int column) {
            return m_grid->item(row, column) ? m_grid->item(row, column)->text() : QString();
        };
        list.push_back({text(ColumnId).toInt(), text(ColumnName), text(ColumnCid).toInt(), text(ColumnPage).toInt()});
    }
    return list;
}

int TCpDetailForm::sheetSize() const
{
    if (m_kind->currentIndex() < 0)
        return 1;
    return sheetSizeOfForm(m_db, m_form->currentText());
}

void TCpDetailForm::addTyped()
{
    const std::optional<QStringList> names = askNames();
    if (!names)
        return;
    std::vector<Evaluatee> added;
    for (const QString &name : *names)
        added.push_back({0, name, 0, 0});
    std::vector<Evaluatee> list = gridEvaluatees();
    const std::size_t before = list.size();
    appendEvaluatees(list, added, sheetSize());
    appendToGrid({list.begin() + qsizetype(before), list.end()});
    m_listChanged = true;
}

void TCpDetailForm::addFromLibrary()
{
    const QString unitPath = m_event.dwid != 0 ? DepIndex(m_data.cadreSource(), m_event.dwid) : QString();
    const std::optional<QList<PickedPerson>> persons = pickPersons(unitPath);
    if (!persons)
        return;
    std::vector<Evaluatee> added;
    for (const PickedPerson &p : *persons)
        added.push_back({0, p.xm, p.cadreId, 0});
    std::vector<Evaluatee> list = gridEvaluatees();
    const std::size_t before = list.size();
    appendEvaluatees(list, added, sheetSize());
    appendToGrid({list.begin() + qsizetype(before), list.end()});
    m_listChanged = true;
}

void TCpDetailForm::deleteRow()
{
    const int row = m_grid->currentRow();
    if (row < 0)
        return;
    m_filling = true;
    m_grid->removeRow(row);
    for (int r = row; r < m_grid->rowCount(); ++r)
        m_grid->item(r, ColumnNumber)->setText(QString::number(r + 1));
    m_filling = false;
    m_listChanged = true;
}

void TCpDetailForm::moveUp()
{
    moveRow(-1);
}

void TCpDetailForm::moveDown()
{
    moveRow(1);
}

void TCpDetailForm::moveRow(int by)
{
    const int row = m_grid->currentRow();
    if (row < 0) {
        inform(u"请在列表中选中要移动的干部。"_s);
        return;
    }
    const int other = row + by;
    if (other < 0 || other >= m_grid->rowCount())
        return;
    m_filling = true;
    for (int column = ColumnName; column < ColumnCount; ++column) {
        QTableWidgetItem *a = m_grid->takeItem(row, column);
        QTableWidgetItem *b = m_grid->takeItem(other, column);
        m_grid->setItem(row, column, b);
        m_grid->setItem(other, column, a);
    }
    m_filling = false;
    setFocusedRow(other);
    m_listChanged = true;
}

void TCpDetailForm::setFocusedRow(int row)
{
    m_grid->setCurrentCell(row, ColumnName);
}

void TCpDetailForm::save()
{
    EventDraft draft;
    draft.event = m_event;
    draft.event.cpmc = m_name->text();
    draft.event.khDate = m_date->date() == kNoDate ? QDate() : m_date->date();
    draft.event.cplb = m_kind->currentText();
    draft.event.khz = m_khz->text();
    draft.event.OutP = m_outP->value();
    draft.event.RevP = m_revP->value();
    draft.formName = m_form->currentText();
    draft.evaluatees = gridEvaluatees();
    draft.listChanged = m_listChanged;
    try {
        const EventSaveResult result = saveEvent(m_db, draft);
        if (!result.outcome) {
            inform(result.outcome.message);
            return;
        }
        load(result.eventId);
    } catch (const DbError &e) {
        showError(this, e.message());
    }
}

void TCpDetailForm::cancel()
{
    if (m_event.id != 0)
        load(m_event.id);
    else
        reject();
}

void TCpDetailForm::updateForm()
{
    if (m_event.id == 0)
        return;
    try {
        if (updateToCurrentForm(m_db, m_event.id, m_form->currentText()))
            load(m_event.id);
    } catch (const DbError &e) {
        showError(this, e.message());
    }
}

void TCpDetailForm::setEditable(bool editable)
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_name, m_date, m_kind, m_unit, m_khz, m_form, m_outP, m_revP})
        w->setEnabled(editable);
    m_grid->setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                     : QAbstractItemView::NoEditTriggers);
    for (QPushButton *b : std::as_const(m_buttons)) {
        if (b->text() != u"取消" && b->text() != u"更新测评表")
            b->setEnabled(editable);
    }
}

void TCpDetailForm::chooseUnit(const QString &name, int id)
{
    m_event.dw = name;
    m_event.dwid = id;
    m_unit->setText(name);
}

void TCpDetailForm::popupUnitTree()
{
    auto *popup = new TSelectDwForm(m_data.cadreSource(), this);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->popupAt(QCursor::pos(), [this](const QString &name, int id) { chooseUnit(name, id); });
}

bool TCpDetailForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_unit && event->type() == QEvent::MouseButtonPress && m_unit->isEnabled()) {
        popupUnitTree();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TCpDetailForm::navigationClicked(QTreeWidgetItem *item)
{
    if (item->parent())
        openItem(item->text(0));
}

void TCpDetailForm::openItem(const QString &caption)
{
    if (caption == kBasicInfo) {
        m_pages->setCurrentIndex(0);
        return;
    }
    if (m_event.id == 0) {
        inform(u"请先选择设置测评基本信息！"_s);
        return;
    }
    if (caption == kInput && evaluateeCount(m_db, m_event.id) == 0) {
        inform(u"请先选择测评对象！"_s);
        return;
    }
    if (const auto handler = itemHandlers().constFind(caption); handler != itemHandlers().constEnd()) {
        (*handler)(*this);
        return;
    }
    m_placeholder->setText(caption + u"\n\n（此功能尚未提供）"_s);
    m_pages->setCurrentWidget(m_placeholder);
}

void TCpDetailForm::setItemHandler(const QString &caption, ItemHandler handler)
{
    if (handler)
        itemHandlers().insert(caption, std::move(handler));
    else
        itemHandlers().remove(caption);
}

QWidget *TCpDetailForm::showPage(const QString &caption, const std::function<QWidget *(TCpDetailForm &)> &make)
{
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
    return m_madePages.value(caption);
}

} // namespace quorvel
