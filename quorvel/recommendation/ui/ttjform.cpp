/*
 * An event dialog that pairs a two-level navigation tree with a stack of pages. Clicking a child
 * item calls openItem with its caption, which either switches the page or runs an action: ballot
 * input, tally, results, change log or verification. m_eventId starts as the given id, is replaced
 * when the basic page emits saved, and must be non-zero for every entry except the basic
 * information. The message, ballot-window and progress runners are std::function members given
 * real implementations here. The result page is created on first showing and rebuilt each time it
 * is shown, or after a tally while it is visible.
 */
#include "ttjform.h"
#include "changelog/ui/tverifyform.h"

#include "cadres/ui/tqueryform1.h"
#include "core/progress.h"
#include "core/ui/messages.h"
#include "core/ui/tmesbarform.h"
#include "database/datamodule.h"
#include "database/dberror.h"
#include "recommendation/ballot.h"
#include "recommendation/tally.h"
#include "tjbasicpage.h"
#include "tjcandidatepage.h"
#include "tjresultpage.h"
#include "tmztjform.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QTreeWidget>

namespace quorvel {

using namespace Qt::StringLiterals;

TTjForm::TTjForm(TDataM &data, int eventId, bool allowEdit, QWidget *parent)
    : QDialog(parent)
    , m_data(data)
    , m_db(data.main())
    , m_eventId(eventId)
    , m_navigation(new QTreeWidget(this))
    , m_pages(new QStackedWidget(this))
    , m_basic(new TjBasicPage(m_db, this))
    , m_candidates(new TjCandidatePage(m_db, this))
{
    setWindowTitle(u"民主推荐"_s);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    inform = [this](const QString &text) { showInfo(this, text); };
    // exec() runs the ballot dialog modally, so openItem continues only after it closes.
    openBallots = [this](int id) {
        TMztjForm form(m_db, id, this);
        form.exec();
    };
    progress = &TMesBarForm::progressOrNone;
    // Returns nullopt when the picker is cancelled, and the chosen persons otherwise.
    m_candidates->pickPersons = [this]() -> std::optional<QList<PickedPerson>> {
        TQueryForm1 picker(m_data, this);
        if (picker.exec() != QDialog::Accepted)
            return std::nullopt;
        return picker.pickedPersons();
    };

    m_navigation->setHeaderHidden(true);
    m_navigation->setFixedWidth(180);
    const QList<std::pair<QString, QStringList>> groups{
        {u"推荐信息"_s, {u"测评基本信息"_s, u"符合推荐条件的干部"_s}},
        {u"录入和统计"_s, {u"得票录入"_s, u"生成统计"_s, u"推荐结果"_s}},
        {u"操作记录"_s, {u"操作记录"_s, u"核对结果"_s}}};
    for (const auto &[group, entries] : groups) {
        auto *top = new QTreeWidgetItem(m_navigation, {group});
        // Group items are enabled but not selectable, and the click handler below ignores items
        // without a parent, so group captions do nothing.
        top->setFlags(Qt::ItemIsEnabled);
        for (const QString &entry : entries)
            new QTreeWidgetItem(top, {entry});
    }
    m_navigation->expandAll();
    connect(m_navigation, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        if (item->parent())
            openItem(item->text(0));
    });

    // Only these two pages exist at first; showResults adds the result page when it is first
    // needed.
    m_pages->addWidget(m_basic);
    m_pages->addWidget(m_candidates);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_navigation);
    layout->addWidget(m_pages, 1);

    // Page messages go through inform, so a replaced inform receives them too.
    const auto show = [this](const QString &text) { inform(text); };
    connect(m_basic, &TjBasicPage::message, this, show);
    connect(m_candidates, &TjCandidatePage::message, this, show);
    // Adopting the saved id is what unlocks the other entries for a new event that was opened with
    // id 0.
    connect(m_basic, &TjBasicPage::saved, this, [this](int id) { m_eventId = id; });

    try {
        // A load failure is shown, but the dialog is still laid out and the editable flag is still
        // applied.
        m_basic->loadEvent(eventId);
    } catch (const DbError &e) {
        showError(this, e.message());
    }
    m_basic->setEditable(allowEdit);
    resize(1100, 720);
}

void TTjForm::openItem(const QString &caption)
{
    if (caption == u"测评基本信息") {
        m_pages->setCurrentWidget(m_basic);
        return;
    }
    if (m_eventId == 0) {
        inform(u"请先保存推荐基本信息。"_s);
        return;
    }
    if (caption == u"符合推荐条件的干部") {
        m_candidates->setEvent(m_eventId);
        m_pages->setCurrentWidget(m_candidates);
    } else if (caption == u"得票录入") {
        // The quick input adds typed names to the candidates: the candidate page shows them
        // afterwards, so that its next "保存" keeps them.
        const bool shown = m_candidates->eventId() == m_eventId;
        // The snapshot is taken only when the candidate page shows this event. A DbError while
        // loading it stops here, before the ballot window opens.
        std::vector<Candidate> before;
        try {
            if (shown)
                before = loadCandidates(m_db, m_eventId);
        } catch (const DbError &e) {
            inform(e.message());
            return;
        }
        openBallots(m_eventId);
        // The page gets the list from before the ballot window, not a fresh load, so it can
        // compare against what existed then.
        if (shown)
            m_candidates->appendAddedSince(before);
    } else if (caption == u"生成统计") {
        tally();
    } else if (caption == u"推荐结果") {
        showResults();
    } else if (caption == u"操作记录") {
        openChangeLog(this, m_db, ChangeLogFilter{.cpid = m_eventId});
    } else if (caption == u"核对结果") {
        openVerify(this, m_db, m_eventId);
    }
}

void TTjForm::tally()
{
    Progress &bar = progress();
    int ballots = 0;
    try {
        // The ballot count is read only after runTally succeeds; on a DbError from either call the
        // bar is finished before the message is shown.
        quorvel::runTally(m_db, m_eventId, bar);
        ballots = ballotsWithVotes(m_db, m_eventId);
    } catch (const DbError &e) {
        bar.finish();
        inform(e.message());
        return;
    }
    // A hidden or not-yet-created result page is skipped here, because showResults rebuilds it on
    // its next showing anyway.
    if (m_result && m_pages->currentWidget() == m_result)
        m_result->rebuild();
    inform(u"统计完成，共统计%1张选票。"_s.arg(ballots));
}

void TTjForm::showResults()
{
    if (!m_result) {
        m_result = new TjResultPage(m_db, m_eventId, this);
        connect(m_result, &TjResultPage::message, this, [this](const QString &text) { inform(text); });
        m_pages->addWidget(m_result);
    }
    m_pages->setCurrentWidget(m_result);
    // Built on every entry: a tally run since the last showing changes the table.
    m_result->rebuild();
}

} // namespace quorvel
