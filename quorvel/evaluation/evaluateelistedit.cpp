/*
 * Holds the evaluatee list while the event window edits it, with a flag that only load clears. The
 * flag is set by every append and by each single-row edit that really changes a row. Appends go
 * through appendEvaluatees so that new rows continue the sheets. The other edits address a row by
 * index and do nothing for a row out of range.
 */
#include "evaluateelistedit.h"

#include "sheetassignment.h"

#include <QStringList>

#include <utility>

namespace quorvel {

void EvaluateeListEdit::load(std::vector<Evaluatee> list)
{
    m_list = std::move(list);
    m_changed = false;
}

void EvaluateeListEdit::append(const std::vector<Evaluatee> &added, int sheetSize)
{
    appendEvaluatees(m_list, added, sheetSize);
    m_changed = true;
}

void EvaluateeListEdit::appendNames(const QStringList &names, int sheetSize)
{
    std::vector<Evaluatee> added;
    // A typed name has no stored id and no cadre key (both 0) and page 0, and append places it on
    // a sheet.
    for (const QString &name : names)
        added.push_back({0, name, 0, 0});
    append(added, sheetSize);
}

void EvaluateeListEdit::remove(int row)
{
    if (row < 0 || row >= int(m_list.size()))
        return;
    m_list.erase(m_list.begin() + row);
    m_changed = true;
}

Outcome EvaluateeListEdit::move(int row, int by, int *movedTo)
{
    *movedTo = row;
    if (row < 0 || row >= int(m_list.size()))
        return Outcome::refused(QStringLiteral("请在列表中选中要移动的干部。"));
    const int other = row + by;
    // A move past either end succeeds and changes nothing; for example, row 0 moved by -1.
    if (other < 0 || other >= int(m_list.size()))
        return Outcome::success();
    std::swap(m_list[size_t(row)], m_list[size_t(other)]);
    *movedTo = other;
    m_changed = true;
    return Outcome::success();
}

void EvaluateeListEdit::setName(int row, const QString &name)
{
    // Setting the same name again leaves the changed flag as it was.
    if (row < 0 || row >= int(m_list.size()) || m_list[size_t(row)].name == name)
        return;
    m_list[size_t(row)].name = name;
    m_changed = true;
}

void EvaluateeListEdit::setPage(int row, int pageNo)
{
    if (row < 0 || row >= int(m_list.size()) || m_list[size_t(row)].pageNo == pageNo)
        return;
    m_list[size_t(row)].pageNo = pageNo;
    m_changed = true;
}

} // namespace quorvel
