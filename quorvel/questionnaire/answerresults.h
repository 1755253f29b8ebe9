#pragma once

#include "core/office/griddescription.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quorvel {

class Database;
class Progress;

/// The sheets the results are limited to: nullopt without a filter, else the filtered sheets
/// ("关闭筛选" pressed; an empty list then matches nothing).
using SheetFilter = std::optional<QList<int>>;

/// "统计结果": per question, how many answers contain each option letter.
struct AnswerStatistics
{
    struct Row
    {
        int id = 0;        // the question's id (the hidden column "ID")
        QString tm;        // "题目"
        QList<int> counts; // one per letter; 0 shows as an empty cell
    };
    QStringList letters; // "A" … up to the questionnaire's largest option count, at most 15
    std::vector<Row> rows;
};

/// Builds the statistics ("正在生成统计..."). An answer counts once for every letter it holds,
/// in either case; with a filter only the filtered sheets count. The answers are counted in one
/// pass (see countAnswers) and nothing is written, so several computers may look at different
/// filters of one questionnaire at the same time.
AnswerStatistics answerStatistics(const Database &db, int wjid, const SheetFilter &filter, Progress &progress);

/// "原始票": one row per sheet with "序号" (row number), "单位" (group of the sheet's first
/// answer) and each answer in the column of its question; header as the grid shows it.
struct RawAnswers
{
    QStringList header;
    QList<QStringList> rows;
};

/// Builds the raw answers ("正在显示原始数据..."): all sheets in import order, or the filtered
/// sheets in filter order (sheets without answers are left out).
RawAnswers rawAnswers(const Database &db, int wjid, const SheetFilter &filter, Progress &progress);

/// The grids as shown, for "导出Excel" (the hidden "ID" column is not part of it).
GridDescription statisticsGrid(const AnswerStatistics &statistics);
GridDescription rawAnswersGrid(const RawAnswers &raw);

} // namespace quorvel
