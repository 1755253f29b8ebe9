/*
 * Assigns ballot sheet numbers to evaluatee rows and groups rows into sheets. appendEvaluatees
 * collects the sheet numbers already in the list, asks nextSheetNumbers for the numbers of the new
 * rows, and appends copies carrying them. planSheets later splits rows walked in key order into
 * runs that share one sheet number.
 */
#include "sheetassignment.h"

namespace quorvel {

std::vector<int> nextSheetNumbers(const std::vector<int> &existingPages, int count, int sheetSize)
{
    // The highest sheet so far and how many rows it holds since it was reached.
    int page = 0;
    int onPage = 0;
    // A number lower than the highest seen, including 0, still counts toward the highest sheet:
    // {1,2,1} ends with page 2 and onPage 2.
    for (const int p : existingPages) {
        if (p > page) {
            page = p;
            onPage = 1;
        } else {
            ++onPage;
        }
    }
    if (page == 0) {
        // No rows, or only rows without a sheet: the new ones start on sheet 1.
        page = 1;
        onPage = 0;
    }
    std::vector<int> pages;
    pages.reserve(count);
    for (int i = 0; i < count; ++i) {
        // With existing {1,1,2,2,2}, sheetSize 4 and count 3: onPage starts at 3, so the results
        // are 2 (making 4), then 3, then 3. A sheetSize of 0 or less puts every new row on a new
        // sheet.
        if (onPage + 1 > sheetSize) {
            ++page;
            onPage = 1;
        } else {
            ++onPage;
        }
        pages.push_back(page);
    }
    return pages;
}

void appendEvaluatees(std::vector<Evaluatee> &list, const std::vector<Evaluatee> &added, int sheetSize)
{
    std::vector<int> existing;
    existing.reserve(list.size());
    for (const Evaluatee &e : list)
        existing.push_back(e.pageNo);
    const std::vector<int> pages = nextSheetNumbers(existing, int(added.size()), sheetSize);
    for (std::size_t i = 0; i < added.size(); ++i) {
        Evaluatee e = added[i];
        e.id = 0;
        e.pageNo = pages[i];
        list.push_back(e);
    }
}

QString SheetPlan::name() const
{
    return QStringLiteral("第") + QString::number(pageNo) + QStringLiteral("页");
}

std::vector<SheetPlan> planSheets(const std::vector<int> &pagesInKeyOrder)
{
    std::vector<SheetPlan> sheets;
    for (std::size_t i = 0; i < pagesInKeyOrder.size(); ++i) {
        const int page = pagesInKeyOrder[i];
        // Leading 0 rows are skipped, but i keeps counting, so members stay indices into the full
        // walked list.
        if (sheets.empty() && page == 0)
            continue;
        if (sheets.empty() || sheets.back().pageNo != page)
            sheets.push_back({page, {}});
        sheets.back().members.push_back(int(i));
    }
    return sheets;
}

} // namespace quorvel
