/*
 * Turns the stored answers of one questionnaire into the two result views and the grids that
 * "导出Excel" writes. answerStatistics builds per-letter counts from the per-question tallies of
 * countAnswers. rawAnswers rebuilds one row per sheet straight from `tb_wjdcP`. Both take the
 * question order from questionnaireItems and apply the same SheetFilter. The two grid builders
 * only reshape a result that is already built, so they need no database.
 */
#include "answerresults.h"

#include "answercounts.h"

#include "core/numbers.h"
#include "core/progress.h"
#include "database/database.h"
#include "questionnaire.h"

#include <QHash>
#include <QSqlQuery>

namespace quorvel {

AnswerStatistics answerStatistics(const Database &db, int wjid, const SheetFilter &filter, Progress &progress)
{
    FinishProgress finishProgress{progress};
    progress.start(QStringLiteral("正在生成统计..."), 0);
    AnswerStatistics statistics;
    // The letter columns come from the largest option count, already limited to 15. For example, a
    // largest `xx` of 4 gives A–D, so every row gets four zeroed counts.
    statistics.letters = optionLetters(optionColumnCount(db, wjid));
    // Maps a question id to its index in `rows`, so that tallies keyed by id find their row
    // without a search.
    QHash<int, size_t> rowOfItem;
    for (const WjdcItem &item : questionnaireItems(db, wjid)) {
        rowOfItem.insert(item.id, statistics.rows.size());
        statistics.rows.push_back({item.id, item.tm, QList<int>(statistics.letters.size(), 0)});
    }

    const AnswerCounts counts = countAnswers(db, wjid, filter);
    // Answers repeat a handful of letter combinations: spreading each distinct answer's count over
    // the letters it holds gives the counts of "tts like '%L%'" for every letter at once.
    for (auto item = counts.cbegin(); item != counts.cend(); ++item) {
        const auto row = rowOfItem.constFind(item.key());
        // Tallies for an id that is not among the questions are dropped.
        if (row == rowOfItem.cend())
            continue;
        QList<int> &letterCounts = statistics.rows[*row].counts;
        for (auto answer = item->cbegin(); answer != item->cend(); ++answer) {
            // Upper-casing lets "ab" count for A and B just as "AB" does.
            const QString letters = answer.key().toUpper();
            // For example, "AC" stored 7 times with letters A–D adds 7 to A and 7 to C. A letter
            // beyond the columns, such as "E" with four columns, counts nowhere. "AA" adds only
            // once to A, because the test is contains.
            for (qsizetype i = 0; i < statistics.letters.size(); ++i) {
                if (letters.contains(statistics.letters.at(i)))
                    letterCounts[i] += answer.value();
            }
        }
    }
    return statistics;
}

RawAnswers rawAnswers(const Database &db, int wjid, const SheetFilter &filter, Progress &progress)
{
    FinishProgress finishProgress{progress};
    progress.start(QStringLiteral("正在显示原始数据..."), 0);
    RawAnswers raw;
    raw.header << QStringLiteral("序号") << QStringLiteral("单位");
    QHash<int, int> columnOfItem;
    for (const WjdcItem &item : questionnaireItems(db, wjid)) {
        columnOfItem.insert(item.id, int(raw.header.size()));
        raw.header << item.tm;
    }

    // Every sheet's cells, in import order; "单位" is the group of its first answer row.
    QList<int> order;
    QHash<int, QStringList> cellsOfSheet;
    // Rows arrive in id order, so the first row of a sheet fixes its "单位" and `order` follows
    // import order.
    QSqlQuery q = db.query(QStringLiteral("select ord,itemId,tts,dw from tb_wjdcP where wjid=? order by id"), {wjid});
    while (q.next()) {
        const int ord = VarInt(q.value(0));
        auto cells = cellsOfSheet.find(ord);
        if (cells == cellsOfSheet.end()) {
            order << ord;
            // One empty cell per header column; "序号" is filled only when the row is emitted.
            QStringList blank(raw.header.size());
            blank[1] = VarText(q.value(3));
            cells = cellsOfSheet.insert(ord, blank);
        }
        // An answer whose item id is not a current question leaves no cell. A second row for the
        // same question and sheet overwrites the first.
        const auto column = columnOfItem.constFind(VarInt(q.value(1)));
        if (column != columnOfItem.cend())
            (*cells)[*column] = VarText(q.value(2));
    }

    // With a filter, rows follow the filter's order, and a number listed twice yields its row
    // twice.
    for (int ord : filter ? *filter : order) {
        const auto cells = cellsOfSheet.constFind(ord);
        if (cells == cellsOfSheet.cend())
            continue;
        QStringList row = *cells;
        // Numbering counts only the emitted rows, so "序号" runs 1…n without gaps even when filtered
        // sheets are skipped.
        row[0] = QString::number(raw.rows.size() + 1);
        raw.rows << row;
    }
    return raw;
}

GridDescription statisticsGrid(const AnswerStatistics &statistics)
{
    GridDescription grid;
    // Unlike the page's grid, this grid has no "ID" column, so the question title comes first.
    grid.addColumn(QStringLiteral("题目"));
    for (const QString &letter : statistics.letters)
        grid.addColumn(letter);
    for (const AnswerStatistics::Row &row : statistics.rows) {
        QStringList cells{row.tm};
        for (int count : row.counts)
            cells << (count > 0 ? QString::number(count) : QString());
        grid.rows << cells;
    }
    return grid;
}

GridDescription rawAnswersGrid(const RawAnswers &raw)
{
    GridDescription grid;
    for (const QString &caption : raw.header) {
        const int column = grid.addColumn(caption);
        // Header order is "序号", "单位", then the questions, so only the answer columns from index 2
        // are marked as text.
        grid.columns[column].textOnly = column >= 2; // answers stay as written
    }
    grid.rows = raw.rows;
    return grid;
}

} // namespace quorvel
