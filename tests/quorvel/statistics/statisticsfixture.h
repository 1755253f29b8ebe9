#pragma once

#include "eventfixture.h"

#include <QVariant>

#include <array>
#include <utility>
#include <vector>

namespace quorvel::test {

/// One indicator of a test form: its weight and the scores of grades A … D.
struct IndicatorPlan
{
    double qz = 1;
    std::array<int, 4> ifz{10, 8, 6, 4};
    int itemnum = 4; // grades the ballot offers
};

/// A form with indicators, for the statistics tests.
struct FormPlan
{
    int sheetSize = 10;
    QStringList categories{QStringLiteral("领导"), QStringLiteral("群众")};
    QList<double> categoryWeights{3, 2};
    std::vector<IndicatorPlan> indicators{IndicatorPlan{}};
    int optNum1 = 4;
    int optNum2 = 4;
    int btype = 4;
};

/// A ballot as it is stored: rater category (null for none) and mark string.
using Ballot = std::pair<QVariant, QString>;

/// Stores the form and its indicators ("指标1", "指标2", …); returns the form's id.
int addPlannedForm(Database &db, const QString &name, const FormPlan &plan);

/// Saves an event on that form with the evaluatees, as the event window saves it; returns its id.
int addPlannedEvent(Database &db, const QString &formName, const QStringList &names, int sheetSize, int issued = 0);

/// The event's sheets (cpbyid) in their order.
std::vector<int> sheetsOf(Database &db, int eventId);

/// Stores ballots numbered on after the sheet's last one (sheet = index into sheetsOf).
void addBallots(Database &db, int eventId, int sheet, const std::vector<Ballot> &ballots);

/// One column of the result row of the evaluatee with running number `ord` and kind `tbr`.
QVariant resultValue(Database &db, int eventId, int ord, int tbr, const QString &column);

} // namespace quorvel::test
