#pragma once

#include "cadresaverules.h"

#include "core/outcome.h"

#include <QList>
#include <QSqlRecord>
#include <QString>

namespace quorvel {

class Database;
class Dialect;
class Progress;

/// The message every person and unit command gives while the cadre link is enabled.
QString cadreLinkRefusal();
/// The link check of the person commands: refused while the link is enabled.
Outcome checkCadreLink(bool cadreLinkEnabled);

/// The person columns of the cadre lists, from `Classid` up to and including `zjh`.
QString cadrePersonColumns();

/// The person list of a unit (the cadre page): every placed person with the person columns,
/// the placement columns (`CnID`, `dwID`, `zwList`, `rzsjList`, `zwOrder`) and `age`, in
/// placement order. Unit 0 gives an empty list.
QList<QSqlRecord> readUnitPersons(const Database &source, int unitId);

/// Every column of one person (`tb_cadre`), or an empty record when there is no such person.
QSqlRecord readPerson(const Database &source, int cadreId);

/// One person as the cadre window shows and edits them, keyed by the given column names: each
/// column as text, except `classid` (the state, 0–2), `zyzcTime` (month text such as "2001.07",
/// empty when unset) and `photo` (the picture's bytes). Empty when there is no such person.
CadreFields readShownPerson(const Database &source, int cadreId, const QStringList &columns);

/// Placements of persons in units (`tb_cadre_node`): each unit's orders run from 1 without
/// gaps, a person is placed in a unit at most once by these commands.
class CadrePlacements
{
public:
    /// Places each person not yet in the unit, in list order, after the unit's last order;
    /// repeated ids in the list are placed once. Returns how many were placed. The progress, when
    /// given, runs over the list ("正在加入干部").
    static int addPersons(Database &db, int unitId, const QList<int> &cadreIds, Progress *progress = nullptr);

    /// Saves a new person through the save rules and places them in the unit, together: either
    /// both are stored or neither.
    static CadreSaveRules::SaveResult saveNewPerson(Database &db, CadreFields fields, int unitId, QDate today);

    /// Removes a person from one unit and closes the gap in that unit's orders.
    static void removeFromUnit(Database &db, int cadreId, int unitId);

    /// Deletes a person with all placements and closes the gap in every unit that held one.
    static void deleteCompletely(Database &db, int cadreId);

    enum class Direction { Up, Down };
    /// "上移"/"下移": swaps the order of a placement with its neighbour in the unit's list.
    /// Returns false (nothing changed) at the first or last row or for an unknown placement.
    static bool move(Database &db, int unitId, int cnId, Direction direction);
};

} // namespace quorvel
