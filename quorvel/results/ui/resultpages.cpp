/*
 * Builds the result pages of an event on one base. ResultGridPage lays out a tool bar, a rater
 * chooser row and a result grid, and its refresh() reloads the context, brings the rater items up
 * to date and asks the subclass's build() for the grid. The three subclasses differ only in
 * build() and in the side list or chooser widgets they add. Side lists are refilled inside build()
 * with their signals blocked, while a user's row change calls refresh() again.
 */
#include "resultpages.h"
#include "changelog/ui/staleresultslabel.h"

#include "core/progress.h"
#include "core/ui/tmesbarform.h"
#include "database/database.h"
#include "resultgridview.h"
#include "results/resultgrids.h"
#include "statistics/singleindicatorbuild.h"
#include "statistics/singlepersonbuild.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace quorvel {

using namespace Qt::StringLiterals;

ResultGridPage::ResultGridPage(Database &db, int eventId, const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_db(db)
    , m_eventId(eventId)
    , m_title(title)
    , m_toolBar(new QToolBar(this))
    , m_chooserRow(new QWidget(this))
    , m_rater(new QComboBox(this))
    , m_view(new ResultGridView(this))
    , m_stale(new StaleResultsLabel(StaleResultsLabel::Results::Evaluation, this))
{
    m_toolBar->addAction(u"导出Excel"_s, this, &ResultGridPage::exportGrid);
    auto *chooser = new QHBoxLayout(m_chooserRow);
    chooser->setContentsMargins(0, 0, 0, 0);
    chooser->addWidget(new QLabel(u"填表人："_s, m_chooserRow));
    chooser->addWidget(m_rater);
    chooser->addStretch();
    chooser->addWidget(m_stale);
    m_rater->setMinimumWidth(180);

    // setSideList depends on this order, with the grid view as item 2 of the layout.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_chooserRow);
    layout->addWidget(m_view, 1);
    connect(m_rater, &QComboBox::activated, this, &ResultGridPage::refresh);
}

int ResultGridPage::chosenTbr() const
{
    // An empty chooser, at index -1, counts as item 0.
    return RaterChoice::tbrOf(std::max(m_rater->currentIndex(), 0));
}

void ResultGridPage::setSideList(const QString &caption, QListWidget *list)
{
    auto *side = new QWidget(this);
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(new QLabel(caption, side));
    sideLayout->addWidget(list, 1);
    auto *splitter = new QSplitter(this);
    splitter->addWidget(side);
    // The grid view is taken out of the page layout and placed to the right of the side list.
    auto *grid = layout()->itemAt(2)->widget();
    layout()->removeWidget(grid);
    splitter->addWidget(grid);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({180, 800});
    static_cast<QVBoxLayout *>(layout())->addWidget(splitter, 1);
}

void ResultGridPage::refresh()
{
    m_stale->refresh(m_db, m_eventId);
    m_context = loadResultContext(m_db, m_eventId);
    // Without a context the grid is emptied and the rater items are left as they are.
    if (!m_context)
        return m_view->setGrid({});
    const int index = m_rater->currentIndex();
    const QStringList items = RaterChoice::items(m_context->event);
    // Items are renamed in place rather than cleared, so the chosen index survives; an index
    // beyond the new list is clamped, for example 4 with three items becomes 2.
    for (int i = 0; i < items.size(); ++i) {
        if (i < m_rater->count())
            m_rater->setItemText(i, items.at(i));
        else
            m_rater->addItem(items.at(i));
    }
    while (m_rater->count() > items.size())
        m_rater->removeItem(m_rater->count() - 1);
    m_rater->setCurrentIndex(std::clamp(index, 0, int(items.size()) - 1));
    Progress &progress = TMesBarForm::progressOrNone();
    progress.start(u"正在统计，请等待..."_s, 0);
    // build() runs between start and finish of the progress display.
    m_view->setGrid(build(*m_context));
    progress.finish();
}

void ResultGridPage::exportGrid()
{
    exportGridAsked(this, m_view->grid().grid, m_title + u".xlsx"_s);
}

SummaryPage::SummaryPage(Database &db, int eventId, Kind kind, QWidget *parent)
    : ResultGridPage(db, eventId, kind == Kind::Votes ? u"得票汇总"_s : u"得分汇总"_s, parent)
    , m_kind(kind)
{
    // refresh() keeps the current index when it renames the items, so this preselection outlasts
    // the first refresh.
    if (kind == Kind::Scores) {
        // The score summary opens on all ballots unweighted.
        raterChooser()->addItems(RaterChoice::items({}));
        raterChooser()->setCurrentIndex(RaterChoice::indexOf(0));
    }
}

ResultGrid SummaryPage::build(const ResultContext &context)
{
    return m_kind == Kind::Votes ? buildVoteSummary(m_db, context, chosenTbr())
                                 : buildScoreSummary(m_db, context, chosenTbr());
}

IndicatorPage::IndicatorPage(Database &db, int eventId, QWidget *parent)
    : ResultGridPage(db, eventId, u"单项对比"_s, parent)
    , m_list(new QListWidget(this))
{
    setSideList(u"请选择测评项目"_s, m_list);
    connect(m_list, &QListWidget::currentRowChanged, this, &IndicatorPage::refresh);
}

ResultGrid IndicatorPage::build(const ResultContext &context)
{
    // The list is rebuilt only when its count no longer matches the indicators. The blocker keeps
    // clear() and addItem from firing currentRowChanged and re-entering refresh.
    if (m_list->count() != context.indicatorCount()) {
        const QSignalBlocker blocker(m_list);
        m_list->clear();
        for (const ResultIndicator &indicator : context.indicators)
            m_list->addItem(indicator.cpi);
    }
    const int index = m_list->currentRow();
    // With no indicator chosen the grid is empty.
    if (index < 0)
        return {};
    // buildSingleIndicator numbers indicators from 1, while the list index counts from 0.
    const std::vector<CpDetailRow> rows =
        buildSingleIndicator(m_db, m_eventId, index + 1, chosenTbr(), TMesBarForm::progressOrNone());
    return buildIndicatorComparison(context, index, chosenTbr(), rows);
}

PersonPage::PersonPage(Database &db, int eventId, QWidget *parent)
    : ResultGridPage(db, eventId, u"单人成绩"_s, parent)
    , m_list(new QListWidget(this))
    , m_counts(new QRadioButton(u"得票数"_s, this))
    , m_percent(new QRadioButton(u"得票百分比"_s, this))
{
    auto *row = static_cast<QHBoxLayout *>(chooserRow()->layout());
    // Inserting before the last item keeps the stale label at the right end, after the new label
    // and the two buttons.
    row->insertWidget(row->count() - 1, new QLabel(u"统计方式："_s, this));
    row->insertWidget(row->count() - 1, m_counts);
    row->insertWidget(row->count() - 1, m_percent);
    m_counts->setChecked(true);
    // The rater choice does not apply to this page, which shows every category side by side.
    raterChooser()->setVisible(false);
    // Item 0 is the "填表人：" label, hidden along with its chooser.
    row->itemAt(0)->widget()->setVisible(false);
    setSideList(u"请选择测评对象"_s, m_list);
    connect(m_list, &QListWidget::currentRowChanged, this, &PersonPage::refresh);
    // Switching the mode shows the chosen evaluatee again at once rather than waiting for the next choice.
    connect(m_percent, &QRadioButton::toggled, this, &PersonPage::refresh);
}

ResultGrid PersonPage::build(const ResultContext &context)
{
    // m_listedEvent starts at 0, so the list is filled on the first build; later builds reuse it
    // unless it is empty.
    if (m_listedEvent != m_eventId || m_list->count() == 0) {
        const QSignalBlocker blocker(m_list);
        m_list->clear();
        for (const EvaluateeChoice &person : evaluateeChoices(m_db, m_eventId)) {
            auto *item = new QListWidgetItem(person.name, m_list);
            item->setData(Qt::UserRole, person.dxid);
        }
        m_listedEvent = m_eventId;
    }
    const QListWidgetItem *item = m_list->currentItem();
    if (!item)
        return {};
    const int dxid = item->data(Qt::UserRole).toInt();
    // Single-person rows are computed only when none exist yet for this evaluatee, and
    // buildPersonResults then reads them.
    if (!hasSinglePersonRows(m_db, m_eventId, dxid))
        buildSinglePerson(m_db, m_eventId, dxid, TMesBarForm::progressOrNone());
    return buildPersonResults(m_db, context, dxid, m_percent->isChecked());
}

} // namespace quorvel
