#pragma once

#include "core/outcome.h"

#include <QString>
#include <QStringList>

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
        int cansel = 0; // "可选数"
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

    /// A grid row as typed: "选项数" and "可选数" must be whole numbers (an empty "可选数" is 0,
    /// refused by checkRows()); refuses other text, naming the row (1-based) and the field.
    static Outcome readRow(int row, const QString &tm, const QString &xx, const QString &cansel, const QString &tmdesc,
                           Row *out);
    /// The first page: refuses an empty or too long name.
    Outcome checkName() const;
    /// The question grid: refuses a row whose "选项数" is outside 1–15 or whose "可选数" is below 1
    /// (no answer to it could be stored otherwise), and titles or descriptions longer than their
    /// columns, naming the row.
    Outcome checkRows() const;

    /// The questions of a list file, one a line: "text<TAB>options<TAB>choices", optionally a
    /// fourth field with the "详细描述" (else `description`); options 1–15, choices 1–options; an
    /// empty text is the question's number. Blank lines are skipped. Sets the rows, the number
    /// of questions and the default options (the largest); a bad line refuses the list, naming
    /// it (1-based over all lines).
    Outcome readQuestionLines(const QStringList &lines, const QString &description = {});

    /// "确定" on the last page: stores the questionnaire and its questions in one transaction
    /// and returns the new id in *newId. Refuses what checkName() and checkRows() refuse, and a
    /// draft without rows.
    Outcome save(Database &db, int *newId) const;
};

} // namespace quorvel
