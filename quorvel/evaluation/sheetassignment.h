#pragma once

#include "cpevent.h"

#include <QStringList>

#include <vector>

namespace quorvel {

/// Sheet numbers for `count` evaluatees appended after rows that carry `existingPages` (in list
/// order): they continue the last sheet until it holds `sheetSize` names, then start new ones.
std::vector<int> nextSheetNumbers(const std::vector<int> &existingPages, int count, int sheetSize);

/// Appends evaluatees (name and cadre key, 0 for a typed name) to a list and gives them their
/// sheet numbers as above.
void appendEvaluatees(std::vector<Evaluatee> &list, const std::vector<Evaluatee> &added, int sheetSize);

/// The evaluatees of one ballot sheet.
struct SheetPlan
{
    int pageNo = 0;
    std::vector<int> members; // indices into the walked rows

    QString name() const; // "第" + pageNo + "页"
};

/// The ballot sheets of rows walked in key order: rows with sheet number 0 ahead of the first
/// sheet get none; after that every run of rows with one sheet number is one sheet (a number
/// that comes back after another forms a second sheet of that number).
std::vector<SheetPlan> planSheets(const std::vector<int> &pagesInKeyOrder);

} // namespace quorvel
