#pragma once

#include "core/ui/eventlistpanel.h"
#include "inspection/eventcondition.h"

#include <functional>
#include <optional>

namespace quorvel {

class TDataM;

/// The page "民主推荐": the tool bar ("添加", "删除", "详细") above the event list, and the filter
/// tree of the navigation group of the same name ("近30次推荐", "历史推荐" with year nodes, "搜索").
class RecommendationPage : public EventListPanel
{
    Q_OBJECT

public:
    explicit RecommendationPage(TDataM &data, QWidget *parent = nullptr);

    /// Confirmation, event-window and search-dialog runners; tests replace them.
    std::function<bool(const QString &)> confirm;
    std::function<void(int eventId, bool allowEdit)> openEvent;
    std::function<std::optional<EventCondition>()> askSearch;

public Q_SLOTS:
    void addEvent();
    void deleteEvent();
    void showDetails();

protected:
    QStringList yearNodes() override;
    std::optional<Lister> listerFor(const EventListNode &node) override;
    void guarded(const std::function<void()> &work) override;

private:
    TDataM &m_data;
};

} // namespace quorvel
