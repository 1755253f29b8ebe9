#pragma once

#include "core/outcome.h"

#include <QList>
#include <QString>

namespace quorvel {

class Database;

/// One unit of `tb_department`.
struct UnitRow
{
    int id = 0;
    QString name;
    int parentId = 0;
    int dwOrder = 0;
    int dwlevel = 0;
    QString dwIndex;
};

/// What the unit dialog hands over: the unit (id 0 for a new one), its name and its parent
/// (0 for none).
struct UnitInput
{
    int id = 0;
    QString name;
    int parentId = 0;
};

struct UnitSaveResult
{
    Outcome outcome;
    int id = 0;
};

/// The unit tree: a unit's path `dwIndex` is its parent's path (or "0" at the top) followed by
/// its order among its siblings in two upper-case hexadecimal digits, so a unit and its
/// descendants are exactly the units whose path starts with its path. Orders are always the
/// highest sibling order + 1, so paths stay unique after deletions, and a unit that moves takes
/// its descendants' paths with it.
class UnitStore
{
public:
    /// Every unit in path order (parents before children, siblings by order).
    static QList<UnitRow> readUnits(const Database &source);
    /// The name of a unit; empty when there is none.
    static QString unitName(const Database &db, int id);
    /// The parent unit's id (0 at the top or for an unknown unit).
    static int parentOf(const Database &db, int id);

    /// Saves a new or changed unit ("确 定" of the unit dialog). Refuses an empty name and a
    /// parent that lies inside the unit itself.
    static UnitSaveResult save(Database &db, const UnitInput &input);

    /// Removes a unit, its descendants and all their placements; the persons stay. Returns the
    /// removed unit's parent id (0 at the top or when there was no such unit).
    static int remove(Database &db, int id);

    /// The path segment of an order: two upper-case hexadecimal digits.
    static QString orderSegment(int order);
};

} // namespace quorvel
