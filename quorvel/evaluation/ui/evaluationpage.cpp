/*
 * Builds the evaluation-event list page on EventListPanel by supplying its tabs, its column layout
 * and a lister for each tree node. It also wires the tool-bar actions for adding, deleting,
 * showing details, clearing data and renumbering. The dialog and message runners are std::function
 * members set in the constructor. Each database step runs through guarded, which passes it to
 * runGuarded. The list is requeried after the event window closes; adding an event also rebuilds
 * the year nodes.
 */
#include "evaluationpage.h"

#include "core/datetext.h"
#include "core/ui/messages.h"
#include "database/database.h"
#include "database/datamodule.h"
#include "database/ui/databaseerrors.h"
#include "evaluation/eventlist.h"
#include "evaluation/eventremoval.h"
#include "inspection/ui/tkhqueryform.h"
#include "tcpdetailform.h"

#include <QAction>
#include <QToolBar>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// Turns query rows into panel entries keyed by event id, with the date as text, in the column
// order of the header.
std::vector<EventListEntry> entriesOf(const std::vector<EventListRow> &rows)
{
    std::vector<EventListEntry> entries;
    for (const EventListRow &e : rows)
        entries.push_back(
            {e.id,
             {dateText(e.khDate), e.cplb, e.cpmc, e.dw, e.khzz}});
    return entries;
}

} // namespace

EvaluationPage::EvaluationPage(TDataM &data, QWidget *parent)
    : EventListPanel({u"近30次考核"_s, u"历史考核"_s, u"搜索"_s},
                     {{u"序号"_s, u"考核时间"_s, u"类型"_s, u"考核名称"_s, u"所在班子"_s, u"考察机构"_s},
                      {50, 100, 130, 0, 160, 140},
                      3,
                      {}},
                     parent)
    , m_data(data)
{
    confirm = [this](const QString &text) { return askOkCancel(this, text, QStringLiteral("提示"), false); };
    inform = [this](const QString &text) { showInfo(this, text); };
    openEvent = [this](int eventId) {
        TCpDetailForm form(m_data, eventId, this);
        form.exec();
    };
    askSearch = [this] { return TKhQueryForm::ask(this); };

    toolBar()->addAction(u"添加"_s, this, &EvaluationPage::addEvent);
    toolBar()->addAction(u"删除"_s, this, &EvaluationPage::deleteEvent);
    toolBar()->addSeparator();
    toolBar()->addAction(u"详细信息"_s, this, &EvaluationPage::showDetails);
    toolBar()->addSeparator();
    toolBar()->addAction(u"清除数据"_s, this, &EvaluationPage::clearData);
    toolBar()->addAction(u"重建测评对象序号"_s, this, &EvaluationPage::renumberPersons);
    // The chart settings belong to the result pages and are enabled by them.
    toolBar()->addAction(u"图形设置"_s)->setEnabled(false);
    connect(this, &EventListPanel::eventActivated, this, &EvaluationPage::showDetails);
}

void EvaluationPage::guarded(const std::function<void()> &work)
{
    runGuarded(this, work);
}

QStringList EvaluationPage::yearNodes()
{
    return eventYearNodes(m_data.main());
}

QStringList EvaluationPage::kindNodes() const
{
    return kindNodeTexts();
}

std::optional<EventListPanel::Lister> EvaluationPage::listerFor(const EventListNode &node)
{
    EventCondition condition;
    switch (node.kind) {
    case EventListNode::Kind::Recent:
        // The recent node ignores the condition and always lists the latest 30 events.
        return [this] { return entriesOf(recentEvents(m_data.main(), 30)); };
    case EventListNode::Kind::Search: {
        // The search dialog opens when the node is chosen; cancelling it yields no lister, so the
        // list is left alone.
        const std::optional<EventCondition> asked = askSearch();
        if (!asked)
            return std::nullopt;
        condition = *asked;
        break;
    }
    // The history node keeps the default condition.
    case EventListNode::Kind::History:
        break;
    case EventListNode::Kind::Year:
        condition = yearCondition(node.year);
        break;
    case EventListNode::Kind::YearKind:
        condition = yearCondition(node.year, node.kindText);
        break;
    }
    // The condition is captured by value, so every requery repeats the same query.
    return [this, condition] { return entriesOf(evaluationEvents(m_data.main(), condition)); };
}

void EvaluationPage::addEvent()
{
    // An id of 0 opens the window for a new event. The window runs modally, so the requery happens
    // only after it closes.
    openEvent(0);
    guarded([this] {
        requery();
        buildYearNodes();
    });
}

void EvaluationPage::showDetails()
{
    const int id = currentEventId();
    if (id == 0)
        return;
    openEvent(id);
    guarded([this] { requery(); });
}

void EvaluationPage::deleteEvent()
{
    const int id = currentEventId();
    // An id of 0 means no event is current.
    if (id == 0 || !confirm(u"确认当前测评记录?"_s))
        return;
    guarded([this, id] {
        quorvel::deleteEvent(m_data.main(), id);
        requery();
    });
}

void EvaluationPage::clearData()
{
    if (!confirm(u"确认删除数据库信息"_s))
        return;
    // cleared becomes true only if clearEvaluationData returns normally inside guarded. Otherwise
    // neither the message nor the end request follows.
    bool cleared = false;
    guarded([this, &cleared] {
        clearEvaluationData(m_data.main());
        cleared = true;
    });
    if (!cleared)
        return;
    inform(u"数据已清除，请重启软件!"_s);
    emit programEndRequested();
}

void EvaluationPage::renumberPersons()
{
    guarded([this] {
        // The count of changed records comes from renumberInspectionPersons and is shown as is.
        const int changed = renumberInspectionPersons(m_data.main());
        inform(u"测评对象序号已重建，%1 条记录改变。"_s.arg(changed));
    });
}

} // namespace quorvel
