/*
 * A two-list person picker. The left table, a RecordTableModel, holds candidate rows from
 * whichever search ran last, and the right table mirrors m_picked, the list of chosen persons.
 * Every search ends in setInitialRows. Every change to m_picked is followed by refreshFinal, which
 * rebuilds the right table from scratch, so its row numbers equal indices into m_picked. showEvent
 * resets the picks and reloads all persons on each showing. done discards the picks on cancel and
 * always drops the unit scope, so setUnitScope has to be called again before each exec.
 */
#include "tqueryform1.h"

#include "core/ui/recordview.h"
#include "core/ui/recordtablemodel.h"
#include "tmdform.h"
#include "tqueryform2.h"

#include "core/numbers.h"
#include "core/ui/messages.h"
#include "database/datamodule.h"
#include "cadres/personsearch.h"
#include "cadres/unitstore.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorvel {

TQueryForm1::TQueryForm1(TDataM &data, QWidget *parent)
    : QDialog(parent)
    , m_data(data)
    , m_search(new QLineEdit(this))
    , m_initial(new QTableView(this))
    , m_initialModel(new RecordTableModel({{QStringLiteral("xm"), QStringLiteral("姓 名")},
                                           {QStringLiteral("xb"), QStringLiteral("性别")},
                                           {QStringLiteral("xrz"), QStringLiteral("现任职")}},
                                          this))
    , m_initialCount(new QLabel(this))
    , m_final(new QTableWidget(this))
    , m_finalCount(new QLabel(this))
    , m_byInfo(new QRadioButton(QStringLiteral("按干部信息"), this))
    , m_pages(new QStackedWidget(this))
{
    setWindowTitle(QStringLiteral("选择干部"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("注意:"), this));
    layout->addWidget(new QLabel(QStringLiteral("点击初选结果前面的选中栏,可以进行多选。"), this));
    layout->addWidget(new QLabel(
        QStringLiteral("‘ > ’加入当前项，‘ >> ’加入所有项，‘ < ’从最终结果中删除一项，‘ << ’清空最终结果。"), this));

    auto *body = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *modes = new QGroupBox(QStringLiteral("初选方式"), this);
    auto *modesLayout = new QHBoxLayout(modes);
    auto *byUnit = new QRadioButton(QStringLiteral("按所在单位"), modes);
    auto *byRoster = new QRadioButton(QStringLiteral("按名册"), modes);
    modesLayout->addWidget(m_byInfo);
    modesLayout->addWidget(byUnit);
    modesLayout->addWidget(byRoster);
    left->addWidget(modes);

    auto *infoPage = new QWidget(m_pages);
    auto *infoLayout = new QHBoxLayout(infoPage);
    infoLayout->setContentsMargins(0, 0, 0, 0);
    m_search->setPlaceholderText(QStringLiteral("输入姓名或拼音首字母"));
    // The box is made wide enough to show its whole placeholder, plus 24 pixels of room.
    m_search->setMinimumWidth(m_search->fontMetrics().horizontalAdvance(m_search->placeholderText()) + 24);
    infoLayout->addWidget(m_search);
    auto *allButton = new QPushButton(QStringLiteral("全显"), infoPage);
    auto *advanced = new QToolButton(infoPage);
    advanced->setText(QStringLiteral("高级筛选"));
    advanced->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(advanced);
    connect(menu->addAction(QStringLiteral("按名单筛选")), &QAction::triggered, this, &TQueryForm1::openNameList);
    connect(menu->addAction(QStringLiteral("按条件筛选")), &QAction::triggered, this,
            &TQueryForm1::openConditionSearch);
    advanced->setMenu(menu);
    auto *findButton = new QPushButton(QStringLiteral("查 找"), infoPage);
    infoLayout->addWidget(allButton);
    infoLayout->addWidget(advanced);
    infoLayout->addWidget(findButton);
    m_pages->addWidget(infoPage);
    // The unit and roster pages offer a chooser and a search button that have no action yet.
    for (int i = 0; i < 2; ++i) {
        auto *page = new QWidget(m_pages);
        auto *pageLayout = new QHBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        auto *chooser = new QComboBox(page);
        auto *find = new QPushButton(QStringLiteral("查 找"), page);
        chooser->setEnabled(false);
        find->setEnabled(false);
        pageLayout->addWidget(chooser, 1);
        pageLayout->addWidget(find);
        m_pages->addWidget(page);
    }
    left->addWidget(m_pages);
    // The three radio buttons select stacked pages by index, in the order the pages were added: 0
    // for the info search, 1 for unit, 2 for roster.
    connect(m_byInfo, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_pages->setCurrentIndex(0);
    });
    connect(byUnit, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_pages->setCurrentIndex(1);
    });
    connect(byRoster, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_pages->setCurrentIndex(2);
    });

    left->addWidget(new QLabel(QStringLiteral("初选结果"), this));
    m_initial->setModel(m_initialModel);
    setUpRecordView(m_initial, QAbstractItemView::ExtendedSelection);
    left->addWidget(m_initial);
    left->addWidget(m_initialCount);
    body->addLayout(left, 1);

    auto *moves = new QVBoxLayout;
    moves->addStretch();
    // Each caption is paired with the slot it triggers; the caption also becomes the button's
    // object name.
    const QList<QPair<QString, void (TQueryForm1::*)()>> moveButtons{{QStringLiteral(">"), &TQueryForm1::addCurrent},
                                                                     {QStringLiteral(">>"), &TQueryForm1::addAll},
                                                                     {QStringLiteral("<"), &TQueryForm1::removeCurrent},
                                                                     {QStringLiteral("<<"), &TQueryForm1::removeAll}};
    for (const auto &[caption, slot] : moveButtons) {
        auto *b = new QPushButton(caption, this);
        b->setAutoDefault(false);
        b->setObjectName(caption);
        connect(b, &QPushButton::clicked, this, slot);
        moves->addWidget(b);
    }
    moves->addStretch();
    body->addLayout(moves);

    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("最终结果"), this));
    m_final->setColumnCount(3);
    m_final->setHorizontalHeaderLabels({QStringLiteral("姓 名"), QStringLiteral("性 别"), QStringLiteral("现任职")});
    setUpRecordView(m_final);
    right->addWidget(m_final);
    right->addWidget(m_finalCount);
    body->addLayout(right, 1);
    layout->addLayout(body);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    auto *ok = new QPushButton(QStringLiteral("确 定"), this);
    auto *cancel = new QPushButton(QStringLiteral("取 消"), this);
    // No button in the dialog is auto-default, so pressing Enter, for example in the search box,
    // presses no button.
    for (QPushButton *b : {ok, cancel, allButton, findButton})
        b->setAutoDefault(false);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(allButton, &QPushButton::clicked, this, &TQueryForm1::showAll);
    connect(findButton, &QPushButton::clicked, this, &TQueryForm1::searchByName);
    // textEdited fires only when the user types, not on clear() or setText, so showAll's clearing
    // of the box triggers no search; each keystroke reruns the name search.
    connect(m_search, &QLineEdit::textEdited, this, &TQueryForm1::searchByName);
    connect(m_initial, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        // A double-click adds that one row; appendPerson ignores a person who is already picked.
        appendPerson(m_initialModel->row(index.row()));
        refreshFinal();
    });
    resize(760, 520);
}

void TQueryForm1::setUnitScope(const QString &unitPath)
{
    m_unitScope = unitPath;
}

QList<int> TQueryForm1::pickedIds() const
{
    QList<int> ids;
    // Ids come out in the order the persons were picked.
    for (const PickedPerson &p : m_picked)
        ids << p.cadreId;
    return ids;
}

void TQueryForm1::showEvent(QShowEvent *event)
{
    // Checking m_byInfo also fires its toggled handler, which brings page 0 forward.
    m_byInfo->setChecked(true);
    m_picked.clear();
    refreshFinal();
    showAll();
    QDialog::showEvent(event);
}

void TQueryForm1::done(int result)
{
    // On cancel or close both lists are emptied, so pickedPersons() returns nothing; on OK the
    // picks stay readable until the next showing.
    if (result != QDialog::Accepted) {
        m_picked.clear();
        m_initialModel->setRows({});
    }
    m_unitScope.clear();
    QDialog::done(result);
}

void TQueryForm1::setInitialRows(QList<QSqlRecord> rows)
{
    m_initialModel->setRows(std::move(rows));
    m_initialCount->setText(QStringLiteral("合计:") + QString::number(m_initialModel->rowCount()));
    // Making row 0 current lets ">" add it without an explicit selection, because addCurrent falls
    // back to the current index.
    if (m_initialModel->rowCount() > 0)
        m_initial->setCurrentIndex(m_initialModel->index(0, 0));
}

void TQueryForm1::showAll()
{
    // The search text is cleared so the box does not show a name that the unfiltered list no
    // longer reflects.
    m_search->clear();
    setInitialRows(PersonSearch::showAll(m_data.cadreSource(), 0, m_unitScope));
}

void TQueryForm1::searchByName()
{
    // An empty box leaves the current list as it is, so deleting the text does not bring back all
    // persons; "全显" does that.
    if (m_search->text().isEmpty())
        return;
    setInitialRows(PersonSearch::byName(m_data.cadreSource(), 0, m_search->text()));
}

void TQueryForm1::filterByNameList(const QString &pastedText)
{
    // A paste that normalizes to nothing runs no query and shows no summary. Otherwise the raw
    // text goes to byNameList, and its summary is shown after the list is filled.
    if (PersonSearch::normalizeNameList(pastedText).isEmpty())
        return;
    const auto result = PersonSearch::byNameList(m_data.cadreSource(), pastedText);
    setInitialRows(result.rows);
    showInfo(this, result.summary());
}

void TQueryForm1::openNameList()
{
    TMdForm dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        filterByNameList(dialog.names());
}

void TQueryForm1::openConditionSearch()
{
    // The condition dialog is created once and reused. Before every opening its unit tree is
    // refilled from the database and its state is reset to index 0. Results are taken only on OK,
    // since its done empties them otherwise.
    if (!m_conditionForm)
        m_conditionForm = new TQueryForm2(m_data.cadreSource(), this);
    m_conditionForm->setUnits(UnitStore::readUnits(m_data.cadreSource()));
    m_conditionForm->setState(0);
    if (m_conditionForm->exec() == QDialog::Accepted)
        setInitialRows(m_conditionForm->results());
}

bool TQueryForm1::appendPerson(const QSqlRecord &row)
{
    // The cadre id is the duplicate key: a second row with the same id is refused and false is
    // returned, which keeps the final list free of repeats.
    const int id = VarInt(row.value(QStringLiteral("CadreID")));
    for (const PickedPerson &p : std::as_const(m_picked)) {
        if (p.cadreId == id)
            return false;
    }
    // zwjb is filled from the xrz column.
    m_picked.append({id, VarText(row.value(QStringLiteral("xm"))), VarText(row.value(QStringLiteral("xb"))),
                     VarText(row.value(QStringLiteral("xrz")))});
    return true;
}

void TQueryForm1::refreshFinal()
{
    // The table is resized and every row is rebuilt, so it always matches m_picked exactly.
    m_final->setRowCount(int(m_picked.size()));
    for (int i = 0; i < m_picked.size(); ++i) {
        m_final->setItem(i, 0, new QTableWidgetItem(m_picked.at(i).xm));
        m_final->setItem(i, 1, new QTableWidgetItem(m_picked.at(i).xb));
        m_final->setItem(i, 2, new QTableWidgetItem(m_picked.at(i).zwjb));
    }
    m_finalCount->setText(QStringLiteral("合计:") + QString::number(m_picked.size()));
}

void TQueryForm1::addCurrent()
{
    // With a multi-selection every selected row is added; with none selected, the current row is
    // used instead.
    QModelIndexList rows = m_initial->selectionModel()->selectedRows();
    if (rows.isEmpty() && m_initial->currentIndex().isValid())
        rows << m_initial->currentIndex();
    if (rows.isEmpty()) {
        showInfo(this, QStringLiteral("请先在左边选择要加入的项."));
        return;
    }
    // Sorting by row appends persons in the left table's order, not in the order they were
    // clicked; for example, selecting rows 5 then 2 appends row 2 first.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    for (const QModelIndex &index : std::as_const(rows))
        appendPerson(m_initialModel->row(index.row()));
    refreshFinal();
    // After adding a single row the selection moves down one, so repeated ">" walks the list; for
    // example, adding row 3 of 10 selects row 4. At the last row, or after a multi-add, the
    // selection stays where it is.
    const int next = rows.last().row() + 1;
    if (rows.size() == 1 && next < m_initialModel->rowCount())
        m_initial->selectRow(next);
}

void TQueryForm1::addAll()
{
    const int count = m_initialModel->rowCount();
    if (count == 0)
        return;
    // The prompt shows the number of left rows, for example 12, but duplicates among them are
    // skipped, so fewer may actually be added.
    if (!askOkCancel(this, QStringLiteral("是否添加全部%1项?").arg(count)))
        return;
    for (const QSqlRecord &row : m_initialModel->rows())
        appendPerson(row);
    refreshFinal();
}

void TQueryForm1::removeCurrent()
{
    // The right table mirrors m_picked row for row, so its current row is the index to remove; -1
    // means nothing is current.
    const int row = m_final->currentRow();
    if (row < 0 || row >= m_picked.size()) {
        showInfo(this, QStringLiteral("请先在右边选择要删除的项."));
        return;
    }
    m_picked.removeAt(row);
    refreshFinal();
}

void TQueryForm1::removeAll()
{
    // An empty final list is left alone without asking.
    if (m_picked.isEmpty())
        return;
    if (!askOkCancel(this, QStringLiteral("是否清除全部已选择项?")))
        return;
    m_picked.clear();
    refreshFinal();
}

} // namespace quorvel
