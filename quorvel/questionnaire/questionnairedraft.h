#pragma once

#include "core/outcome.h"

#include <QString>

#include <vector>

namespace quorvel {

class Database;

/// What the wizard "问卷调查设置" collects before it saves a new questionnaire: the name, the
/// number of questions and the default option count, and one row per question. The wizard's
/// pages edit it; its rules live here so that they are tested without a window.
class QuestionnaireDraft
{
public:
    struct Row
    {
        QString tm;     // "题目"
        int xx = 0;     // "选项数"
        int cansel = 0; // "可选数"; an empty cell counts as 0
        QString tmdesc; // "详细描述"
    };

    QString name;
    int questionCount = 0;  // "共有" n "题"
    int defaultOptions = 4; // "每题默认" k "选项"
    std::vector<Row> rows;

    /// Showing the question grid: when the row count differs from the number of questions, every
    /// row is reset to (its number, k, 1, ""); otherwise the rows keep their edits.
    void prepareRows();
    /// "设置" beside "开始是递增数字": from row `start` (1-based) on the titles become 1, 2, …;
    /// nothing changes when `start` is below 1 or beyond the last row.
    void renumberFrom(int start);

    /// "确定" on the last page: stores the questionnaire and its questions in one transaction
    /// and returns the new id in *newId. Refuses an empty name and a draft without rows.
    Outcome save(Database &db, int *newId) const;
};

} // namespace quorvel
