#pragma once

#include <QHash>
#include <QString>

#include <array>

namespace quorvel {

class Database;

/// What saving an evaluation event may change that its results depend on: the form, the rater
/// categories' weights and the evaluatee list. Read inside the save's transaction before it
/// writes; record() then logs what differs once the save has written.
class EventChangeWatch
{
public:
    /// `cpid` 0 watches an event about to be created. Takes the log's append lock first, so that
    /// a statistics run on another computer cannot wait for this save's rows while it holds it.
    EventChangeWatch(Database &db, int cpid);

    /// Logs the new event, or each kind of change the save made; nothing when it changed none.
    void record(Database &db, int cpid) const;

private:
    struct State
    {
        bool exists = false;
        int cpbId = 0;
        std::array<double, 4> qz{};
        QHash<int, QString> evaluatees; // id → name
        int ballots = 0;
    };
    static State read(const Database &db, int cpid);

    State m_before;
};

/// What saving a form may change that the results of the events using it depend on: its
/// indicators' weights and grade scores, which the statistics run reads from the form. record()
/// logs a change of them for every event on the form.
class FormChangeWatch
{
public:
    FormChangeWatch(Database &db, int formId);
    void record(Database &db, int formId) const;

private:
    static QString scoring(const Database &db, int formId);

    QString m_before;
};

/// Logs the deletion of an event (evaluation or recommendation) before its rows go, so that
/// the entry names it. Call inside the deleting transaction.
void logEventDeleted(Database &db, int cpid);

/// Logs "清除数据" inside its transaction.
void logDataCleared(Database &db, const QString &what);

} // namespace quorvel
