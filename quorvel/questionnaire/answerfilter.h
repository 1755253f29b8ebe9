#pragma once

#include "core/outcome.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace quorvel {

class Database;
class Progress;

/// One row of "已有条件：": the question (by id; its title is for showing) and the option letter
/// its answer must contain.
struct AnswerCondition
{
    int itemId = 0;
    QString title;
    QString letter;
};

/// "条件筛选": the sheets whose answers meet every condition, within one group when given
/// (nullopt = "所有分组"). The first condition's answer rows, by key (import order), give the
/// order; each further condition keeps only the sheets it also finds. Without conditions the list
/// is every sheet of the group, or every sheet when no group is given, by sheet number.
///
/// An option counts as chosen when its letter occurs anywhere in the answer, in either case
/// (the stored answers have always been compared that way). A letter outside "A" … "O" is
/// refused. The wait window shows "正在进行数据筛选...".
Outcome filterSheets(const Database &db, int wjid, const std::vector<AnswerCondition> &conditions,
                     const std::optional<QString> &group, QList<int> *sheets, Progress &progress);

/// "共有 N 条记录符合条件!"
QString filterCountMessage(int count);

} // namespace quorvel
