#pragma once

#include "forms/cpbrecord.h"
#include "forms/tcpitemdata.h"
#include "testdatabase.h"

#include <QStringList>

#include <memory>

namespace quorvel::test {

/// A scratch database with the program's schema, for the form tests.
class FormDatabase
{
public:
    explicit FormDatabase(DbEngine engine);
    Database &db() { return m_scratch.db(); }

private:
    ScratchDatabase m_scratch;
};

/// An indicator entry with `options` options named after the grades "优", "良" … and scores
/// 100, 80, 60, 40.
IndicatorEntry indicator(const QString &name, int options = 4, double weight = 1);
/// A group entry (caption only, as loaded) with the given children.
IndicatorEntry group(const QString &name, std::vector<IndicatorEntry> children);

/// Stores a form of the given code and layout kind with the given tree (through the designer's
/// save) and returns its id.
int storeForm(Database &db, int khmethod, int btype, const IndicatorTree &tree, int mNum = 6,
              const QString &name = QStringLiteral("测评表"));
/// Stores an extended-format form with the given grade descriptions (scores 100, 90, …).
int storeExtendedForm(Database &db, const QStringList &grades, int mNum = 6);
/// Adds an event of the form, with one ballot when `withBallot`; returns the event id.
int storeEvent(Database &db, int formId, bool withBallot);

} // namespace quorvel::test
