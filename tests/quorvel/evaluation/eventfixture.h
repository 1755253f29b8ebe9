#pragma once

#include "evaluation/cpevent.h"
#include "testdatabase.h"

#include <QStringList>

namespace quorvel::test {

/// A scratch database with the program's schema, for the event tests.
class EventDatabase
{
public:
    explicit EventDatabase(DbEngine engine);
    Database &db() { return m_scratch.db(); }
    const ScratchDatabase &scratch() const { return m_scratch; }

private:
    ScratchDatabase m_scratch;
};

/// Stores a form row of an assessment code with a sheet size and rater categories; returns its id.
int addForm(Database &db, const QString &name, int khmethod, int mNum,
            const QStringList &categories = {QStringLiteral("领导"), QStringLiteral("群众")},
            const QList<double> &weights = {0.6, 0.4});

/// Evaluatees typed in with the given names (no sheet numbers yet).
std::vector<Evaluatee> typed(const QStringList &names);

/// "甲1", "甲2", … "甲n".
QStringList numberedNames(int n, const QString &prefix = QStringLiteral("甲"));

/// Count of rows of a table that belong to an event (column CPID).
int rowsOfEvent(Database &db, const QString &table, int eventId);

} // namespace quorvel::test
