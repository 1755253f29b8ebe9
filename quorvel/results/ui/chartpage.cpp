/*
 * Shows the chart page of one event: a list of evaluatees, a chart-kind chooser, a grid of the
 * charted numbers and a chart drawn from that grid. Data flows one way. refresh() loads the result
 * context and the evaluatee list, rebuildGrid() or personFocused() builds m_grid for the chosen
 * kind, showGrid() copies m_grid into the table, and redraw() turns it into a new chart. Ticks in
 * either table edit m_grid and then redraw. m_filling is raised around the page's own table fills
 * so that their change signals do not re-enter these handlers.
 */
#include "chartpage.h"
#include "changelog/ui/staleresultslabel.h"

#include "core/ui/messages.h"
#include "core/ui/savedialogs.h"
#include "resultgridview.h"
#include "tzbsetform.h"

#include <QAction>
#include <QActionGroup>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QMenu>
#include <QSplitter>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorvel {

using namespace Qt::StringLiterals;

ChartPage::ChartPage(Database &db, int eventId, QWidget *parent)
    : QWidget(parent)
    , m_db(db)
    , m_eventId(eventId)
    , m_persons(new QTableWidget(this))
    , m_kind(new QComboBox(this))
    , m_gridTable(new QTableWidget(this))
    , m_chart(new QChart)
    , m_view(new QChartView(m_chart, this))
{
    // Messages go through inform so that it can be swapped out; by default they open an info box
    // over this page.
    inform = [this](const QString &text) { showInfo(this, text); };
    // The stored switches are loaded before buildMenu because they seed the checked state of the
    // tilt and overall actions.
    m_settings = ChartSettings::load(db);
    m_switches = ChartSwitches::load(db);

    auto *toolBar = new QToolBar(this);
    buildMenu(toolBar);

    m_kind->addItems(chartKindNames());
    m_persons->setColumnCount(2);
    m_persons->setHorizontalHeaderLabels({u"选中"_s, u"请选择考核对象"_s});
    m_persons->horizontalHeader()->setStretchLastSection(true);
    m_persons->setColumnWidth(0, 36);
    m_persons->verticalHeader()->setVisible(false);
    m_persons->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_persons->setSelectionMode(QAbstractItemView::SingleSelection);
    m_gridTable->verticalHeader()->setVisible(false);
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The view's context menu reuses the tool bar's save action, which it finds by caption, so
    // buildMenu must already have run.
    m_view->addAction(action(u"保存图形"_s));

    auto *left = new QWidget(this);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(m_kind);
    leftLayout->addWidget(m_persons, 1);
    auto *right = new QSplitter(Qt::Vertical, this);
    right->addWidget(m_gridTable);
    right->addWidget(m_view);
    right->setSizes({150, 450});
    auto *split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({200, 800});
    m_stale = new StaleResultsLabel(StaleResultsLabel::Results::Evaluation, this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(toolBar);
    layout->addWidget(m_stale);
    layout->addWidget(split, 1);

    // activated fires only on a user choice and not on setCurrentIndex, so refresh() and
    // chooseKind() call rebuildGrid() themselves.
    connect(m_kind, &QComboBox::activated, this, [this] { rebuildGrid(); });
    // Moving the current row charts that evaluatee only in the single-person kind, and never while
    // the list is being filled.
    connect(m_persons, &QTableWidget::currentCellChanged, this, [this] {
        if (!m_filling && kind() == ChartKind::SinglePerson)
            personFocused();
    });
    connect(m_persons, &QTableWidget::itemChanged, this, &ChartPage::personItemChanged);
    connect(m_gridTable, &QTableWidget::itemChanged, this, &ChartPage::gridItemChanged);
    // Resizes of the view reach eventFilter, which redraws.
    m_view->installEventFilter(this);
    // Loads and draws once at construction, so the page is complete before it is first shown.
    refresh();
}

void ChartPage::buildMenu(QToolBar *toolBar)
{
    // Creates an action owned by the page. A checkable action is connected through toggled and any
    // other through triggered, and each is kept in m_actions so that action() can find it by
    // caption.
    const auto add = [this](const QString &caption, bool checkable, bool checked, auto slot) {
        auto *a = new QAction(caption, this);
        a->setCheckable(checkable);
        a->setChecked(checked);
        connect(a, checkable ? &QAction::toggled : &QAction::triggered, this, slot);
        m_actions << a;
        return a;
    };
    toolBar->addAction(add(u"数据输出Excel"_s, false, false, [this] { exportData(); }));
    toolBar->addAction(add(u"保存图形"_s, false, false, [this] { askSaveChart(); }));
    auto *menu = new QMenu(u"图形选项"_s, this);
    menu->addAction(add(u"设置图形标题"_s, false, false, [this] { askTitle(); }));
    menu->addAction(add(u"图形参数"_s, false, false, [this] { editSettings(); }));
    // The 3D state lives only in m_style and is not stored.
    menu->addAction(add(u"3D"_s, true, false, [this](bool on) {
        m_style.threeD = on;
        redraw();
    }));
    // The tilt is stored in the database at once, so it outlasts the page.
    menu->addAction(add(u"X轴文字倾斜"_s, true, m_switches.tiltLabels, [this](bool on) {
        m_switches.tiltLabels = on;
        ChartSwitches::storeTiltLabels(m_db, on);
        redraw();
    }));
    // personFocused reads this check through action() when it builds a single-person grid, so
    // toggling it rebuilds the grid.
    menu->addAction(add(u"总分按加权平均分显示"_s, true, false, [this] { rebuildGrid(); }));
    // The switch hides or shows the overall column of the table; chartDataOf and the export read
    // it too.
    menu->addAction(add(u"按各项得分计算综合得分"_s, true, m_switches.overallShown, [this](bool on) {
        m_switches.overallShown = on;
        ChartSwitches::storeOverallShown(m_db, on);
        showGrid();
        redraw();
    }));
    menu->addSeparator();
    // The group makes the two types exclusive. Checking the bar action unchecks the line action,
    // whose toggled(false) sets m_style.bars, so the bar action needs no slot of its own.
    auto *types = new QActionGroup(this);
    QAction *lines = add(u"曲线图"_s, true, true, [this](bool on) {
        m_style.bars = !on;
        redraw();
    });
    QAction *bars = add(u"柱状图"_s, true, false, [] {});
    types->addAction(lines);
    types->addAction(bars);
    menu->addAction(lines);
    menu->addAction(bars);
    auto *button = new QToolButton(toolBar);
    button->setText(u"图形选项"_s);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    toolBar->addWidget(button);
}

// Searches linearly by caption and returns null when no action has that text, so callers must use
// the exact captions given in buildMenu.
QAction *ChartPage::action(const QString &caption) const
{
    for (QAction *a : m_actions)
        if (a->text() == caption)
            return a;
    return nullptr;
}

ChartKind ChartPage::kind() const
{
    // currentIndex() is -1 while the chooser is empty; that is clamped to 0, so an empty chooser
    // maps to the first kind.
    return ChartKind(std::max(m_kind->currentIndex(), 0));
}

void ChartPage::refresh()
{
    clearChartTables(m_db);
    m_context = loadResultContext(m_db, m_eventId);
    m_stale->refresh(m_db, m_eventId);
    // The list must be filled before rebuildGrid, which unticks column 0 of every row and needs
    // those items to exist.
    fillPersons();
    // An event without indicators is switched to the all-persons kind before the grid is rebuilt.
    if (m_context && m_context->indicatorCount() == 0)
        m_kind->setCurrentIndex(int(ChartKind::AllPersons));
    rebuildGrid();
}

void ChartPage::fillPersons()
{
    m_filling = true;
    // Dropping all rows first deletes the old items before the new count is set.
    m_persons->setRowCount(0);
    const QList<ChartPerson> persons = chartPersons(m_db, m_eventId);
    m_persons->setRowCount(int(persons.size()));
    for (int row = 0; row < persons.size(); ++row) {
        auto *tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        tick->setCheckState(Qt::Unchecked);
        // The tick item carries the person's ord, which personFocused and personItemChanged read
        // back.
        tick->setData(Qt::UserRole, persons.at(row).ord);
        m_persons->setItem(row, 0, tick);
        auto *name = new QTableWidgetItem(persons.at(row).name);
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_persons->setItem(row, 1, name);
    }
    m_filling = false;
}

void ChartPage::chooseKind(ChartKind chosen)
{
    m_kind->setCurrentIndex(int(chosen));
    rebuildGrid();
}

void ChartPage::rebuildGrid()
{
    // A change of kind or grid drops any title the user typed.
    m_titleOverride.clear();
    const bool comparison = kind() == ChartKind::WeightedComparison || kind() == ChartKind::PlainComparison;
    // The tick column shows only for the two comparison kinds. Their grid starts from
    // comparisonChartGrid and grows as evaluatees are ticked.
    m_persons->setColumnHidden(0, !comparison);
    // The unticking runs under the guard so that it does not reach personItemChanged and edit the
    // new grid.
    m_filling = true;
    for (int row = 0; row < m_persons->rowCount(); ++row)
        m_persons->item(row, 0)->setCheckState(Qt::Unchecked);
    m_filling = false;
    if (!m_context) {
        m_grid = {};
    } else if (kind() == ChartKind::SinglePerson) {
        // personFocused shows and draws the grid itself, hence the early return.
        personFocused();
        return;
    } else if (comparison) {
        m_grid = comparisonChartGrid(*m_context);
    } else {
        m_grid = allPersonsChartGrid(m_db, *m_context);
    }
    showGrid();
    redraw();
}

void ChartPage::personFocused()
{
    // With no current row the first row is charted. With an empty list, row 0 fails the bounds
    // check and the grid stays empty.
    const int row = std::max(m_persons->currentRow(), 0);
    m_grid = {};
    if (m_context && row < m_persons->rowCount()) {
        const int ord = m_persons->item(row, 0)->data(Qt::UserRole).toInt();
        // The ord comes from the tick item of column 0, and the last argument is the check state
        // of the "总分按加权平均分显示" action.
        m_grid = singlePersonChartGrid(m_db, *m_context, ord, action(u"总分按加权平均分显示"_s)->isChecked());
    }
    showGrid();
    redraw();
}

void ChartPage::setPersonTicked(int row, bool ticked)
{
    // This is not guarded by m_filling, so it fires itemChanged and goes through personItemChanged
    // just as a click does.
    m_persons->item(row, 0)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void ChartPage::personItemChanged(QTableWidgetItem *item)
{
    // Only user ticks in column 0, made while a context is loaded, change the grid.
    if (m_filling || item->column() != 0 || !m_context)
        return;
    const int tbr = kind() == ChartKind::WeightedComparison ? 5 : 0;
    if (item->checkState() == Qt::Checked) {
        const Outcome added = addComparedPerson(m_grid, m_db, *m_context, tbr, item->data(Qt::UserRole).toInt());
        // A refused addition is unticked under the guard, so the untick does not reach the removal
        // branch, and then the reason is shown.
        if (!added) {
            m_filling = true;
            item->setCheckState(Qt::Unchecked);
            m_filling = false;
            inform(added.message);
            return;
        }
    } else {
        // Removal goes by the name in column 1 of the same row, not by ord.
        removeComparedPerson(m_grid, m_persons->item(item->row(), 1)->text());
    }
    m_titleOverride.clear();
    showGrid();
    redraw();
}

void ChartPage::showGrid()
{
    m_filling = true;
    // clear() drops the items and header labels; the guard keeps the new items from reaching
    // gridItemChanged.
    m_gridTable->clear();
    // Column 0 holds the tick, column 1 the row label, then one column per grid column; for
    // example, three grid columns give five table columns.
    m_gridTable->setColumnCount(2 + int(m_grid.columns.size()));
    QStringList captions{u"选中"_s, m_grid.labelCaption};
    captions << m_grid.columns;
    m_gridTable->setHorizontalHeaderLabels(captions);
    m_gridTable->setColumnWidth(0, 36);
    m_gridTable->setColumnWidth(1, 120);
    // Hidden columns stay hidden across a clear(): only the overall column of this grid may be.
    for (int c = 0; c < m_gridTable->columnCount(); ++c)
        m_gridTable->setColumnHidden(c, false);
    // The overall column is the last grid column; with three grid columns it is index 1 + 3 = 4.
    if (m_grid.hasOverallColumn)
        m_gridTable->setColumnHidden(1 + int(m_grid.columns.size()), !m_switches.overallShown);
    m_gridTable->setRowCount(int(m_grid.rows.size()));
    for (int r = 0; r < m_grid.rows.size(); ++r) {
        const ChartRow &row = m_grid.rows.at(r);
        auto *tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        tick->setCheckState(row.ticked ? Qt::Checked : Qt::Unchecked);
        m_gridTable->setItem(r, 0, tick);
        auto *label = new QTableWidgetItem(row.label);
        label->setFlags(Qt::ItemIsEnabled);
        m_gridTable->setItem(r, 1, label);
        for (int c = 0; c < row.values.size(); ++c) {
            // A missing value shows as an empty cell.
            auto *cell = new QTableWidgetItem(row.values.at(c) ? scoreText(*row.values.at(c)) : QString());
            cell->setFlags(Qt::ItemIsEnabled);
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_gridTable->setItem(r, 2 + c, cell);
        }
    }
    // Number columns as wide as their caption and their widest number.
    for (int c = 0; c < m_grid.columns.size(); ++c) {
        int width = fontMetrics().horizontalAdvance(m_grid.columns.at(c));
        for (int r = 0; r < m_grid.rows.size(); ++r)
            width = std::max(width, fontMetrics().horizontalAdvance(m_gridTable->item(r, 2 + c)->text()));
        // The width is the widest text plus 16 px, with a 40 px floor. For example, 30 px of text
        // gives 46 px, and anything under 24 px gets the floor.
        m_gridTable->setColumnWidth(2 + c, std::max(40, width + 16));
    }
    m_filling = false;
}

void ChartPage::gridItemChanged(QTableWidgetItem *item)
{
    // Only column 0 is checkable, and the row must still exist in m_grid.
    if (m_filling || item->column() != 0 || item->row() >= m_grid.rows.size())
        return;
    // The tick is stored in m_grid, which redraw reads through chartDataOf.
    m_grid.rows[item->row()].ticked = item->checkState() == Qt::Checked;
    redraw();
}

void ChartPage::redraw()
{
    const ChartData data = chartDataOf(m_grid, m_switches.overallShown);
    const int row = std::max(m_persons->currentRow(), 0);
    // The title names the current evaluatee, or the first row's when none is current, or nobody
    // when the list is empty.
    const QString person = row < m_persons->rowCount() ? m_persons->item(row, 1)->text() : QString();
    // Without a context, 0 is passed as the method.
    m_style.title = chartTitle(kind(), data, person, m_context ? m_context->event.khmethod : 0);
    if (!m_titleOverride.isEmpty())
        m_style.title = m_titleOverride;
    m_style.tiltLabels = m_switches.tiltLabels;
    // The plot takes the view less its title, legend and axis labels.
    m_style.plotSize = QSizeF(std::max(m_view->width() - 120, 200), std::max(m_view->height() - 170, 120));
    m_style.settings = m_settings;
    // A new chart each time: axes taken off a shown chart leave their labels behind in its scene.
    auto *fresh = new QChart;
    drawChart(*fresh, data, m_style,
              [this](const QString &series, const QString &label, double value) { showPoint(series, label, value); });
    // setChart hands the fresh chart to the view and releases the old one, which is then deleted
    // here. m_chart follows, so chart(), setTitle and the save dialog all see the chart that is
    // shown.
    QChart *old = m_view->chart();
    m_view->setChart(fresh);
    m_chart = fresh;
    delete old;
}

bool ChartPage::eventFilter(QObject *watched, QEvent *event)
{
    // Grid lines and value labels are spaced for the view's size.
    if (watched == m_view && event->type() == QEvent::Resize)
        redraw();
    // The event is passed on, so the view still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void ChartPage::showPoint(const QString &series, const QString &label, double value)
{
    showChartPointPopup(this, series, label, value);
}

void ChartPage::setTitle(const QString &title)
{
    // The override outlasts later redraws until rebuildGrid or a tick change clears it.
    m_titleOverride = title;
    m_chart->setTitle(title);
}

void ChartPage::askTitle()
{
    bool ok = false;
    // The dialog starts with the shown title, and Cancel leaves it unchanged.
    const QString title =
        QInputDialog::getText(this, u"输入标题名"_s, u"输入图表标题："_s, QLineEdit::Normal, m_chart->title(), &ok);
    if (ok)
        setTitle(title);
}

void ChartPage::editSettings()
{
    TZbSetForm form(m_db, this);
    // Only an accepted form reloads the settings from the database and redraws.
    if (form.exec() != QDialog::Accepted)
        return;
    m_settings = ChartSettings::load(m_db);
    redraw();
}

bool ChartPage::saveChart(const QString &path)
{
    return saveChartPicture(*m_view, path);
}

void ChartPage::askSaveChart()
{
    // The chart's title proposes the file name; an empty path means the user cancelled.
    const QString path =
        askSavePath(this, u"PNG图片 (*.png);;PDF文件 (*.pdf)"_s, u"png"_s, m_chart->title() + u".png"_s);
    if (path.isEmpty())
        return;
    inform(saveChart(path) ? u"图形已保存。"_s : u"图形无法保存到 "_s + path);
}

void ChartPage::exportData()
{
    // The export takes the same overall switch as the shown grid, and exportGridAsked handles a
    // grid without rows and shows the messages.
    exportGridAsked(this, chartGridExport(m_grid, m_switches.overallShown), u"图形分析.xlsx"_s);
}

} // namespace quorvel
