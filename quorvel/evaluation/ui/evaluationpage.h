#pragma once

#include "core/ui/eventlistpanel.h"
#include "inspection/eventcondition.h"

#include <functional>
#include <optional>

namespace quorvel {

class TDataM;

/// The page "民主测评": the tool bar ("添加", "删除", "详细信息", "清除数据", "重建测评对象序号",
/// "图形设置") above the event list, and the filter tree for the navigation group of the same
/// name ("近30次考核", "历史考核" with year and kind nodes, "搜索").
class EvaluationPage : public EventListPanel
{
    Q_OBJECT

public:
    explicit EvaluationPage(TDataM &data, QWidget *parent = nullptr);

    /// Confirmation, message, event-window and search-dialog runners; tests replace them.
    std::function<bool(const QString &)> confirm;
    std::function<void(const QString &)> inform;
    std::function<void(int eventId)> openEvent;
    std::function<std::optional<EventCondition>()> askSearch;

public Q_SLOTS:
    void addEvent();
    void deleteEvent();
    void showDetails();
    void clearData();
    void renumberPersons();

Q_SIGNALS:
    /// "清除数据" emptied the tables: the program has to end.
    void programEndRequested();

protected:
    QStringList yearNodes() override;
    QStringList kindNodes() const override;
    std::optional<Lister> listerFor(const EventListNode &node) override;
    void guarded(const std::function<void()> &work) override;

private:
    TDataM &m_data;
};

} // namespace quorvel
