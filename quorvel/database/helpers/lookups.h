#pragma once

#include <QString>
#include <QVariantList>

namespace quorvel {

class Database;

/// `field` of the first row of a statement as an integer (null counts as 0); 0 without rows.
int SelectInt(const Database &db, const QString &sql, const QString &field, const QVariantList &params = {});
/// `field` of the first row of `table` whose `key` equals `value`; 0 when there is none.
/// Table, key and field are names from the code; the value is bound.
int LookupInt(const Database &db, const QString &key, const QString &field, const QString &table,
              const QVariant &value);
/// The largest value of `field` in `table`; 0 for an empty table.
int MaxId(const Database &db, const QString &table, const QString &field);
/// The order a new person gets in a unit: highest zwOrder + 1, 1 in an empty unit.
int NextZwOrder(const Database &db, int dwID);
/// The order a new unit gets under a parent: highest dwOrder + 1, 1 without children.
int NextDwOrder(const Database &db, int parentID);
/// The highest ballot number of an evaluatee group of an event; 0 without ballots.
int MaxBallotOrd(const Database &db, int cpid, int cpbyid);
/// The unit's tree path (dwindex).
QString DepIndex(const Database &db, int id);

} // namespace quorvel
