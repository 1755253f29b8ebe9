#pragma once

#include <QLabel>

namespace quorvel {

class Database;

/// The notice a result page shows while its results are stale ("统计后选票或测评对象已有改动，
/// 请重新统计。"); hidden otherwise.
class StaleResultsLabel : public QLabel
{
    Q_OBJECT

public:
    enum class Results { Evaluation, Recommendation };
    explicit StaleResultsLabel(Results results = Results::Evaluation, QWidget *parent = nullptr);

    /// Shows or hides the notice for the event's results as they stand now.
    void refresh(const Database &db, int cpid);

private:
    Results m_results;
};

} // namespace quorvel
