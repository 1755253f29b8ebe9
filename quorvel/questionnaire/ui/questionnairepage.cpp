/*
 * Drives the "问卷调查" page: toolbar commands, three tabs ("概要", "统计结果", "原始票") and the navigation
 * list. It tracks the current questionnaire in `m_wjid`, the active filter in `m_filter`, and the
 * built results in `m_statistics` and `m_raw`. clearResults drops both results whenever the
 * questionnaire, the filter or the answers change. Each tab is built when shown, and every command
 * runs through guarded, which reports a DbError instead of letting it escape. Dialogs and progress
 * go through the function members confirm, inform, runDialog, chooseSaveFile and progress, set
 * here to the real ones.
 */
#include "questionnairepage.h"
#include "changelog/ui/tverifyform.h"

#include "core/office/gridexport.h"
#include "core/office/gridexporter.h"
#include "core/progress.h"
#include "core/ui/messages.h"
#include "core/ui/tmesbarform.h"
#include "database/ui/databaseerrors.h"
#include "questionnaire/answerfilter.h"
#include "questionnaire/answerimport.h"
#include "questionnaire/questionnaire.h"
#include "questionnaire/scannerprogram.h"
#include "questionnairelist.h"
#include "timportform.h"
#include "tquerywjform.h"
#include "twjdcsetform.h"
#include "wjdcsummarypanel.h"

#include <QAction>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorvel {

namespace {

enum Tab { SummaryTab, StatisticsTab, RawTab };

QTableWidget *resultGrid()
{
    auto *grid = new QTableWidget;
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    return grid;
}

QTableWidgetItem *cell(const QString &text, bool centred)
{
    auto *item = new QTableWidgetItem(text);
    if (centred)
        item->setTextAlignment(Qt::AlignCenter);
    return item;
}

} // namespace

QuestionnairePage::QuestionnairePage(Database &db, QWidget *parent)
    : QWidget(parent)
    , m_db(db)
    , m_list(new QuestionnaireList)
    , m_toolBar(new QToolBar)
    , m_tabs(new QTabWidget)
    , m_summary(new WjdcSummaryPanel(db))
    , m_statisticsGrid(resultGrid())
    , m_rawGrid(resultGrid())
    , m_rawFooter(new QLabel)
    , m_filterDialog(new TQueryWjForm(this))
{
    // These hooks are plain members, so they can be replaced after construction.
    confirm = [this](const QString &text) { return askOkCancel(this, text); };
    inform = [this](const QString &text) { showInfo(this, text); };
    runDialog = [](QDialog &dialog) { return dialog.exec() == QDialog::Accepted; };
    chooseSaveFile = [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("导出Excel"), QString(), GridExporter::saveFilter());
    };
    progress = &TMesBarForm::progressOrNone;

    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Each caption is both the toolbar text and the key under which action() finds the action.
    const std::pair<QString, void (QuestionnairePage::*)()> commands[] = {
        {QStringLiteral("新建问卷"), &QuestionnairePage::newQuestionnaire},
        {QStringLiteral("启用扫描仪识别"), &QuestionnairePage::startScanner},
        {QStringLiteral("数据导入"), &QuestionnairePage::importAnswers},
        {QStringLiteral("条件筛选"), &QuestionnairePage::filterAnswers},
        {QStringLiteral("关闭筛选"), &QuestionnairePage::closeFilter},
        {QStringLiteral("导出Excel"), &QuestionnairePage::exportGrid}};
    for (const auto &[caption, slot] : commands)
        m_actions.insert(caption, m_toolBar->addAction(caption, this, slot));
    // The checked state shows an active filter. filterAnswers sets it; closeFilter, deleteAnswers
    // and a change of questionnaire clear it.
    m_actions.value(QStringLiteral("关闭筛选"))->setCheckable(true);
    auto *deleteButton = new QToolButton;
    deleteButton->setText(QStringLiteral("删除"));
    deleteButton->setPopupMode(QToolButton::InstantPopup);
    auto *deleteMenu = new QMenu(deleteButton);
    // The two deletions sit in a drop-down menu, yet are registered in `m_actions` like the
    // toolbar commands.
    m_actions.insert(QStringLiteral("删除本调查"), deleteMenu->addAction(QStringLiteral("删除本调查"), this,
                                                                         &QuestionnairePage::deleteQuestionnaire));
    m_actions.insert(QStringLiteral("删除本调查数据"),
                     deleteMenu->addAction(QStringLiteral("删除本调查数据"), this, &QuestionnairePage::deleteAnswers));
    deleteButton->setMenu(deleteMenu);
    m_toolBar->addWidget(deleteButton);
    m_actions.insert(QStringLiteral("操作记录"), m_toolBar->addAction(QStringLiteral("操作记录"), this, [this] {
        // The change log is limited to the current questionnaire when one is selected, and
        // unfiltered otherwise.
        openChangeLog(this, m_db, m_wjid > 0 ? ChangeLogFilter{.wjid = m_wjid} : ChangeLogFilter{});
    }));

    auto *rawPage = new QWidget;
    auto *rawLayout = new QVBoxLayout(rawPage);
    rawLayout->setContentsMargins(0, 0, 0, 0);
    rawLayout->addWidget(m_rawGrid, 1);
    rawLayout->addWidget(m_rawFooter);
    m_tabs->addTab(m_summary, QStringLiteral("概要"));
    m_tabs->addTab(m_statisticsGrid, QStringLiteral("统计结果"));
    m_tabs->addTab(rawPage, QStringLiteral("原始票"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_tabs, 1);

    // The list is not placed in this page's layout. navigationList hands it out, and its selection
    // drives the page.
    connect(m_list, &QuestionnaireList::currentChanged, this, &QuestionnairePage::currentChanged);
    connect(m_tabs, &QTabWidget::currentChanged, this, &QuestionnairePage::tabChanged);
}

QuestionnairePage::~QuestionnairePage()
{
    // The list is the navigation group's once the main window placed it; otherwise it is ours.
    if (m_list && !m_list->parent())
        delete m_list;
}

QuestionnaireList *QuestionnairePage::navigationList() const
{
    return m_list;
}

QAction *QuestionnairePage::action(const QString &caption) const
{
    return m_actions.value(caption);
}

template<typename Action>
void QuestionnairePage::guarded(Action action)
{
    try {
        action();
    } catch (const DbError &e) {
        reportDatabaseError(this, e);
    }
}

void QuestionnairePage::enterPage()
{
    // Reloading keeps the current selection, and reload's currentChanged then refreshes the
    // visible tab.
    guarded([this] { m_list->reload(m_db, m_list->currentId()); });
}

void QuestionnairePage::currentChanged(int wjid)
{
    guarded([this, wjid] {
        // A filter belongs to the questionnaire it was made for.
        const bool changed = wjid != m_wjid;
        m_wjid = wjid;
        if (changed) {
            m_filter.reset();
            m_actions.value(QStringLiteral("关闭筛选"))->setChecked(false);
        }
        clearResults();
        // The raw tab is not rebuilt here, because building it asks for confirmation. It stays
        // empty until the tab is chosen again.
        if (m_tabs->currentIndex() == SummaryTab)
            m_summary->refresh(m_wjid, matchingCount());
        else if (m_tabs->currentIndex() == StatisticsTab)
            showStatistics();
    });
}

void QuestionnairePage::tabChanged(int index)
{
    guarded([this, index] {
        if (index == SummaryTab)
            m_summary->refresh(m_wjid, matchingCount());
        else if (index == StatisticsTab)
            showStatistics();
        else if (index == RawTab)
            showRawAnswers();
    });
}

int QuestionnairePage::matchingCount() const
{
    // Gives 0 without a filter, and also for a filter that matched no sheet.
    return m_filter ? int(m_filter->size()) : 0;
}

void QuestionnairePage::clearResults()
{
    m_statistics.reset();
    m_raw.reset();
    m_statisticsGrid->clear();
    // clear() removes the items and headers but not the dimensions, so the row and column counts
    // are reset too.
    m_statisticsGrid->setRowCount(0);
    m_statisticsGrid->setColumnCount(0);
    m_rawGrid->clear();
    m_rawGrid->setRowCount(0);
    m_rawGrid->setColumnCount(0);
    m_rawFooter->clear();
}

void QuestionnairePage::showSummary()
{
    // Choosing the tab that is already current emits nothing, so the summary is refreshed
    // directly. Otherwise the switch reaches tabChanged, which refreshes it.
    if (m_tabs->currentIndex() == SummaryTab)
        m_summary->refresh(m_wjid, matchingCount());
    else
        m_tabs->setCurrentIndex(SummaryTab);
}

void QuestionnairePage::showStatistics()
{
    // Statistics are rebuilt on every visit, unlike the raw answers, which are kept once built.
    clearResults();
    if (m_wjid <= 0)
        return;
    m_statistics = answerStatistics(m_db, m_wjid, m_filter, progress());
    const AnswerStatistics &statistics = *m_statistics;
    QStringList captions{QStringLiteral("ID"), QStringLiteral("题目")};
    captions << statistics.letters;
    m_statisticsGrid->setColumnCount(int(captions.size()));
    m_statisticsGrid->setHorizontalHeaderLabels(captions);
    // Column 0 holds the question id and stays hidden; the exported grid has no such column.
    m_statisticsGrid->setColumnHidden(0, true);
    m_statisticsGrid->setColumnWidth(1, 160);
    for (int column = 2; column < captions.size(); ++column)
        m_statisticsGrid->setColumnWidth(column, 50);
    m_statisticsGrid->setRowCount(int(statistics.rows.size()));
    for (int row = 0; row < int(statistics.rows.size()); ++row) {
        const AnswerStatistics::Row &values = statistics.rows[row];
        m_statisticsGrid->setItem(row, 0, cell(QString::number(values.id), false));
        m_statisticsGrid->setItem(row, 1, cell(values.tm, false));
        // Zero counts show as empty cells, as in the export.
        for (int i = 0; i < values.counts.size(); ++i)
            m_statisticsGrid->setItem(row, i + 2,
                                      cell(values.counts[i] > 0 ? QString::number(values.counts[i]) : QString(), true));
    }
}

void QuestionnairePage::showRawAnswers()
{
    if (m_wjid <= 0)
        return;
    // The question is asked on every visit, even when results are already built. Declining leaves
    // the grid as it stands.
    if (!confirm(QStringLiteral("系统已经根据统计需要对原始票进行数据分类，如果答卷数较多，重新生成原始问卷可能较慢，"
                                "是否要继续生成？")))
        return;
    // Already-built raw answers are not read again; they are only cleared by clearResults.
    if (m_raw)
        return;
    m_raw = rawAnswers(m_db, m_wjid, m_filter, progress());
    m_rawGrid->setColumnCount(int(m_raw->header.size()));
    m_rawGrid->setHorizontalHeaderLabels(m_raw->header);
    for (int column = 0; column < m_raw->header.size(); ++column)
        m_rawGrid->setColumnWidth(column, 60);
    m_rawGrid->setRowCount(int(m_raw->rows.size()));
    for (int row = 0; row < m_raw->rows.size(); ++row)
        for (int column = 0; column < m_raw->rows[row].size(); ++column)
            m_rawGrid->setItem(row, column, cell(m_raw->rows[row][column], column != 1));
    m_rawFooter->setText(QStringLiteral("共 %1 份").arg(m_raw->rows.size()));
}

void QuestionnairePage::newQuestionnaire()
{
    guarded([this] {
        TWjdcSetForm wizard(m_db, this);
        if (!runDialog(wizard))
            return;
        // savedId selects the new questionnaire, and reload's signal updates `m_wjid` and the
        // tabs.
        m_list->reload(m_db, wizard.savedId());
        clearResults();
    });
}

void QuestionnairePage::startScanner()
{
    const Outcome started = ScannerProgram::start();
    // Success is silent; only a refusal shows its message.
    if (!started)
        inform(started.message);
}

void QuestionnairePage::importAnswers()
{
    importAnswersFrom(QString());
}

void QuestionnairePage::importAnswersFrom(const QString &file)
{
    // `file` is captured by reference, which is sound because guarded runs the lambda before this
    // function returns.
    guarded([this, &file] {
        if (m_wjid <= 0) {
            inform(QStringLiteral("请先新建问卷。"));
            return;
        }
        TImportForm dialog(this);
        // A given file pre-fills the dialog's field; the user can still change it.
        if (!file.isEmpty())
            dialog.fileEdit()->setText(file);
        if (!runDialog(dialog))
            return;
        const AnswerImport::Result result = AnswerImport::run(m_db, dialog.request(m_wjid), progress());
        // A refused import shows its message and keeps the current results.
        if (!result.outcome) {
            inform(result.outcome.message);
            return;
        }
        clearResults();
        showSummary();
        inform(result.outcome.message);
        m_summary->refresh(m_wjid, matchingCount());
    });
}

void QuestionnairePage::filterAnswers()
{
    guarded([this] {
        if (m_wjid <= 0) {
            inform(QStringLiteral("请先新建问卷。"));
            return;
        }
        // The dialog is prepared for the current questionnaire before every run.
        m_filterDialog->prepare(m_db, m_wjid);
        if (!runDialog(*m_filterDialog))
            return;
        QList<int> sheets;
        const Outcome done =
            filterSheets(m_db, m_wjid, m_filterDialog->conditions(), m_filterDialog->group(), &sheets, progress());
        if (!done) {
            inform(done.message);
            return;
        }
        // The new filter replaces the old one, even when empty; an empty list matches no sheet.
        m_filter = sheets;
        m_actions.value(QStringLiteral("关闭筛选"))->setChecked(true);
        clearResults();
        inform(done.message);
        showSummary();
    });
}

void QuestionnairePage::closeFilter()
{
    guarded([this] {
        m_filter.reset();
        m_actions.value(QStringLiteral("关闭筛选"))->setChecked(false);
        clearResults();
        // Clears the summary's matching figure, which refresh would otherwise keep while the count
        // is 0.
        m_summary->clearMatching();
        m_tabs->setCurrentIndex(SummaryTab);
    });
}

void QuestionnairePage::exportGrid()
{
    const int tab = m_tabs->currentIndex();
    // The summary tab has no grid to export.
    if (tab == SummaryTab)
        return;
    // The tab decides which result is checked. A result never built, or one without rows, has
    // nothing to export.
    const bool empty =
        tab == StatisticsTab ? (!m_statistics || m_statistics->rows.empty()) : (!m_raw || m_raw->rows.isEmpty());
    if (empty) {
        inform(QStringLiteral("表格中无数据，无法导出!"));
        return;
    }
    const QString chosen = chooseSaveFile();
    if (chosen.isEmpty())
        return;
    // The file is written from the built result, not from the table widget.
    const GridDescription grid =
        tab == StatisticsTab ? quorvel::statisticsGrid(*m_statistics) : quorvel::rawAnswersGrid(*m_raw);
    // The writer's message is shown whether the write succeeded or failed.
    inform(GridExport::write(grid, chosen).message);
}

void QuestionnairePage::deleteQuestionnaire()
{
    guarded([this] {
        if (m_wjid <= 0 || !confirm(QStringLiteral("确认删除本次调查的所有数据，包括题目设置？")))
            return;
        quorvel::deleteQuestionnaire(m_db, m_wjid);
        // Reloading without an id makes the newest questionnaire current and emits currentChanged.
        m_list->reload(m_db);
    });
}

void QuestionnairePage::deleteAnswers()
{
    guarded([this] {
        if (m_wjid <= 0 || !confirm(QStringLiteral("确认清空所有填涂数据？")))
            return;
        quorvel::deleteAnswers(m_db, m_wjid);
        // The filter named sheets that are gone; sheets imported later were never tested
        // against its conditions.
        m_filter.reset();
        m_actions.value(QStringLiteral("关闭筛选"))->setChecked(false);
        clearResults();
        m_summary->clearMatching();
        // With the filter gone, matchingCount is 0 and the summary shows the counts of the emptied
        // questionnaire.
        m_summary->refresh(m_wjid, matchingCount());
    });
}

} // namespace quorvel
