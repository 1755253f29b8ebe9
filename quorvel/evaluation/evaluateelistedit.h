#pragma once

#include "core/outcome.h"
#include "cpevent.h"

#include <vector>

namespace quorvel {

/// The evaluatee list of the event window while it is edited: "手工输入/ 粘贴", "从干部库选择",
/// "删除", "上移", "下移" and edits of a name or a sheet number, with whether the list changed
/// since it was loaded or saved. The window shows the list and hands every edit to it.
class EvaluateeListEdit
{
public:
    /// The stored list: unchanged.
    void load(std::vector<Evaluatee> list);
    const std::vector<Evaluatee> &list() const { return m_list; }
    bool changed() const { return m_changed; }

    /// Appends evaluatees (name and cadre key) continuing the sheets of `sheetSize` places.
    void append(const std::vector<Evaluatee> &added, int sheetSize);
    /// Appends typed names (an empty one is an evaluatee without a name).
    void appendNames(const QStringList &names, int sheetSize);
    /// Removes a row; nothing for a row that does not exist. Sheet numbers stay as they are.
    void remove(int row);
    /// Swaps a row with the one `by` rows away, every value included; gives the row the moved
    /// evaluatee is now on. Refused ("请在列表中选中要移动的干部。") without a row; a move past
    /// either end leaves the list and gives the row unchanged.
    Outcome move(int row, int by, int *movedTo);
    void setName(int row, const QString &name);
    /// A sheet number typed into the grid (text that is no number counts as 0).
    void setPage(int row, int pageNo);

private:
    std::vector<Evaluatee> m_list;
    bool m_changed = false;
};

} // namespace quorvel
