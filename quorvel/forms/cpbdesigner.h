#pragma once

#include "core/outcome.h"
#include "cpbrecord.h"
#include "tcpitemdata.h"

#include <vector>

namespace quorvel {

class Database;

/// The two arrangements the designer offers for cadre and team evaluations.
enum class LayoutChoice {
    Layout1, // "布局1": evaluatees as rows (btype 4)
    Layout2, // "布局2": evaluatees as columns (btype 1), the default
};

/// The designer's working copy of a stored form: one first-level entry per group (caption only)
/// with its indicators beneath, or the indicators at the first level when the form has no groups.
IndicatorTree loadIndicatorTree(const Database &db, int formId);

/// The stored layout choice of a form of layout kind 1 or 4 (kind 4 is "布局1").
LayoutChoice layoutChoiceOf(int btype);

/// The save of the form dialog ("确定"). Checks name, type and tree (returning the refusal
/// message, nothing written); then, in one transaction, writes the form row (inserting it when
/// `isNew`, which also fixes `btype` from the type and `layout`), and rewrites the groups and
/// indicators in place by position, deleting the surplus rows, so that keys stay stable. Sets
/// form.id, bzgb, btype, iNum and qqItem2 as stored. Database errors throw DbError.
Outcome saveCpbSet(Database &db, CpbRecord &form, LayoutChoice layout, const IndicatorTree &tree, bool isNew);

/// One grade of an extended-format form.
struct GradeDef
{
    QString description;
    double score = 0;

    bool operator==(const GradeDef &) const = default;
};

/// The grades of an extended-format form in `ord` order.
std::vector<GradeDef> loadGrades(const Database &db, int formId);

/// The save of the extended-format dialog ("确定"): checks the name and the grade count, then
/// writes the form row (inserting it when `isNew`) and grades 1..n in place by position, deleting
/// the rows beyond n, in one transaction.
Outcome saveMdcCp(Database &db, CpbRecord &form, const std::vector<GradeDef> &grades, bool isNew);

} // namespace quorvel
