#include "answerresults.h"

#include "core/numbers.h"
#include "core/progress.h"
#include "database/database.h"
#include "questionnaire.h"

#include <QHash>
#include <QSqlQuery>

namespace quorvel {

namespace {

struct FinishProgress
{
    Progress &progress;
    ~FinishProgress() { progress.finish(); }
};

// Sheet numbers per statement when marking filtered rows.
constexpr int kSheetsPerStatement = 500;

// `tag` = 1 for the rows of the filtered sheets, 0 for the others (rows never marked keep null).
void markFilteredRows(Database &db, int wjid, const QList<int> &sheets)
{
    db.execute(QStringLiteral("update tb_wjdcP set tag=0 where wjid=? and tag<>0"), {wjid});
    for (qsizetype start = 0; start < sheets.size(); start += kSheetsPerStatement) {
        const QList<int> chunk = sheets.mid(start, kSheetsPerStatement);
        QVariantList params{wjid};
        QString marks;
        for (int ord : chunk) {
            marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(",?");
            params << ord;
        }
        db.execute(QStringLiteral("update tb_wjdcP set tag=1 where wjid=? and ord in (") + marks + QStringLiteral(")"),
                   params);
    }
}

} // namespace

AnswerStatistics answerStatistics(Database &db, int wjid, const SheetFilter &filter, Progress &progress)
{
    FinishProgress finishProgress{progress};
    progress.start(QStringLiteral("正在生成统计..."), 0);
    AnswerStatistics statistics;
    statistics.letters = optionLetters(optionColumnCount(db, wjid));
    QHash<int, size_t> rowOfItem;
    for (const WjdcItem &item : questionnaireItems(db, wjid)) {
        rowOfItem.insert(item.id, statistics.rows.size());
        statistics.rows.push_back({item.id, item.tm, QList<int>(statistics.letters.size(), 0)});
    }

    Transaction transaction(db);
    markFilteredRows(db, wjid, filter.value_or(QList<int>()));
    // Answers repeat a handful of letter combinations, so counting each distinct answer once per
    // question and spreading its count over its letters here gives the per-letter counts of
    // "tts like '%L%'" in a single pass over the rows.
    QSqlQuery q = db.query(QStringLiteral("select itemId,tts,count(id) from tb_wjdcP where wjid=?")
                               + (filter ? QStringLiteral(" and tag=1") : QString())
                               + QStringLiteral(" group by itemId,tts"),
                           {wjid});
    while (q.next()) {
        const auto row = rowOfItem.constFind(VarInt(q.value(0)));
        if (row == rowOfItem.cend())
            continue;
        const QString answer = VarText(q.value(1)).toUpper();
        const int count = VarInt(q.value(2));
        QList<int> &counts = statistics.rows[*row].counts;
        for (qsizetype i = 0; i < statistics.letters.size(); ++i) {
            if (answer.contains(statistics.letters.at(i)))
                counts[i] += count;
        }
    }
    q.finish();
    transaction.commit();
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
    QSqlQuery q = db.query(QStringLiteral("select ord,itemId,tts,dw from tb_wjdcP where wjid=? order by id"), {wjid});
    while (q.next()) {
        const int ord = VarInt(q.value(0));
        auto cells = cellsOfSheet.find(ord);
        if (cells == cellsOfSheet.end()) {
            order << ord;
            QStringList blank(raw.header.size());
            blank[1] = VarText(q.value(3));
            cells = cellsOfSheet.insert(ord, blank);
        }
        const auto column = columnOfItem.constFind(VarInt(q.value(1)));
        if (column != columnOfItem.cend())
            (*cells)[*column] = VarText(q.value(2));
    }

    for (int ord : filter ? *filter : order) {
        const auto cells = cellsOfSheet.constFind(ord);
        if (cells == cellsOfSheet.cend())
            continue;
        QStringList row = *cells;
        row[0] = QString::number(raw.rows.size() + 1);
        raw.rows << row;
    }
    return raw;
}

GridDescription statisticsGrid(const AnswerStatistics &statistics)
{
    GridDescription grid;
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
        grid.columns[column].textOnly = column >= 2; // answers stay as written
    }
    grid.rows = raw.rows;
    return grid;
}

} // namespace quorvel
