#pragma once

#include <QDialog>

#include <functional>

class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace quorvel {

class Database;
class Progress;
class TDataM;
class TjBasicPage;
class TjCandidatePage;
class TjResultPage;

/// "民主推荐": the event window. Its navigation has the groups "推荐信息" ("测评基本信息",
/// "符合推荐条件的干部") and "录入和统计" ("得票录入", "生成统计", "推荐结果"). Opened with an
/// event id, or 0 for a new event; until a new event is saved the other entries ask for that.
class TTjForm : public QDialog
{
    Q_OBJECT

public:
    TTjForm(TDataM &data, int eventId, bool allowEdit, QWidget *parent = nullptr);

    int eventId() const { return m_eventId; }
    /// Opens a navigation entry by caption.
    void openItem(const QString &caption);

    TjBasicPage *basicPage() const { return m_basic; }
    TjCandidatePage *candidatePage() const { return m_candidates; }
    /// The result page, made on first use (null before).
    TjResultPage *resultPage() const { return m_result; }
    QTreeWidget *navigation() const { return m_navigation; }

    /// Message, ballot-window and progress runners; tests replace them.
    std::function<void(const QString &)> inform;
    std::function<void(int eventId)> openBallots;
    std::function<Progress &()> progress;

private:
    void tally();
    void showResults();

    TDataM &m_data;
    Database &m_db;
    int m_eventId;
    QTreeWidget *m_navigation;
    QStackedWidget *m_pages;
    TjBasicPage *m_basic;
    TjCandidatePage *m_candidates;
    TjResultPage *m_result = nullptr;
};

} // namespace quorvel
