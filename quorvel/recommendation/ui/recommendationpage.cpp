/*
 * Runs the recommendation page. Rows from the event list queries become panel entries, each filter
 * node gets a lister, and the tool bar opens, adds or deletes events. The confirm, openEvent and
 * askSearch callbacks are set in the constructor and can be replaced. After the event window
 * closes, the list is requeried through guarded(), so database errors go to runGuarded.
 */
#include "recommendationpage.h"

#include "core/datetext.h"
#include "core/ui/messages.h"
#include "database/datamodule.h"
#include "database/ui/databaseerrors.h"
#include "inspection/ui/tkhqueryform.h"
#include "recommendation/tjevent.h"
#include "recommendation/tjeventlist.h"
#include "ttjform.h"

#include <QToolBar>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// The entry's id is the event id, and its four cells are the date text, the name, the type and the
// organisation.
std::vector<EventListEntry> entriesOf(const std::vector<TjListRow> &rows)
{
    std::vector<EventListEntry> entries;
    for (const TjListRow &e : rows)
        entries.push_back(
            {e.id, {dateText(e.khDate), e.cpmc, e.cplb, e.khzz}});
    return entries;
}

} // namespace

RecommendationPage::RecommendationPage(TDataM &data, QWidget *parent)
    : EventListPanel({u"近30次推荐"_s, u"历史推荐"_s, u"搜索"_s},
                     {{u"序号"_s, u"时间"_s, u"名称"_s, u"类型"_s, u"考察机构"_s}, {50, 110}, 2, {3, 4}}, parent)
    , m_data(data)
{
    confirm = [this](const QString &text) { return askOkCancel(this, text, u"提示"_s, false); };
    // The form runs modally, so callers reach their requery only after the window has closed.
    openEvent = [this](int eventId, bool allowEdit) {
        TTjForm form(m_data, eventId, allowEdit, this);
        form.showMaximized();
        form.exec();
    };
    askSearch = [this] { return TKhQueryForm::ask(this); };

    toolBar()->addAction(u"添加"_s, this, &RecommendationPage::addEvent);
    toolBar()->addAction(u"删除"_s, this, &RecommendationPage::deleteEvent);
    toolBar()->addSeparator();
    toolBar()->addAction(u"详细"_s, this, &RecommendationPage::showDetails);
    setFooterFormat(u"共 %1 次推荐"_s);
    connect(this, &EventListPanel::eventActivated, this, &RecommendationPage::showDetails);
}

void RecommendationPage::guarded(const std::function<void()> &work)
{
    runGuarded(this, work);
}

QStringList RecommendationPage::yearNodes()
{
    return tjYearNodes(m_data.main());
}

std::optional<EventListPanel::Lister> RecommendationPage::listerFor(const EventListNode &node)
{
    EventCondition condition;
    switch (node.kind) {
    case EventListNode::Kind::Recent:
        return [this] { return entriesOf(recentTjEvents(m_data.main(), 30)); };
    // The search dialog is asked when the node is chosen, and cancelling it gives no lister.
    case EventListNode::Kind::Search: {
        const std::optional<EventCondition> asked = askSearch();
        if (!asked)
            return std::nullopt;
        condition = *asked;
        break;
    }
    // History keeps the empty condition, which lists every recommendation event.
    case EventListNode::Kind::History:
        break;
    case EventListNode::Kind::Year:
    case EventListNode::Kind::YearKind:
        condition = tjYearCondition(node.year);
        break;
    }
    // The condition is captured by value, so each later call of the lister repeats the same query.
    return [this, condition] { return entriesOf(tjEvents(m_data.main(), condition)); };
}

void RecommendationPage::addEvent()
{
    openEvent(0, true);
    guarded([this] {
        requery();
        // A new event may bring a new year, so the year nodes are rebuilt.
        buildYearNodes();
    });
}

void RecommendationPage::showDetails()
{
    const int id = currentEventId();
    // An id of 0 means that no event is current.
    if (id == 0)
        return;
    openEvent(id, false);
    guarded([this] { requery(); });
}

void RecommendationPage::deleteEvent()
{
    const int id = currentEventId();
    if (id == 0 || !confirm(u"确认当前测评记录?"_s))
        return;
    guarded([this, id] {
        deleteTjEvent(m_data.main(), id);
        requery();
    });
}

} // namespace quorvel
