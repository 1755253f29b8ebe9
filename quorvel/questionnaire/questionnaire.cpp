/*
 * Reads and writes the questionnaire tables: `tb_wjdc` for the survey, `tb_wjdcItem` for its
 * questions, and `tb_wjdcP` for answers, where one row holds one question of one sheet `ord`. The
 * readers are plain queries whose columns are mapped positionally through VarInt and VarText. The
 * two deletions run inside a Transaction and write a change-log entry in the same transaction.
 * optionLetters and matchingShare are the pure helpers the result and summary views use.
 */
#include "questionnaire.h"
#include "changelog/changelog.h"

#include "core/numbers.h"
#include "database/database.h"
#include "database/helpers/lookups.h"

#include <QSqlQuery>

#include <algorithm>

namespace quorvel {

QStringList optionLetters(int count)
{
    QStringList letters;
    // `std::min` stops at "O" for counts above 15; a count of 0 or below gives an empty list.
    for (int i = 0; i < std::min(count, MaxOptionLetters); ++i)
        letters << QString(QChar(char16_t(u'A' + i)));
    return letters;
}

namespace {

// The positions here must match the column list of kQuestionnaireColumns and the field order of
// Questionnaire. Both readers share that select, so the two cannot drift apart.
Questionnaire questionnaireFrom(const QSqlQuery &q)
{
    return {VarInt(q.value(0)), VarText(q.value(1)), VarInt(q.value(2)),
            VarInt(q.value(3)), VarInt(q.value(4)),  VarInt(q.value(5))};
}

const QString kQuestionnaireColumns = QStringLiteral("select id,title,tms,defxxs,OutPage,BakPage from tb_wjdc");

} // namespace

std::vector<Questionnaire> listQuestionnaires(const Database &db)
{
    std::vector<Questionnaire> list;
    // Newest first by id.
    QSqlQuery q = db.query(kQuestionnaireColumns + QStringLiteral(" order by id desc"));
    while (q.next())
        list.push_back(questionnaireFrom(q));
    return list;
}

std::optional<Questionnaire> readQuestionnaire(const Database &db, int id)
{
    QSqlQuery q = db.query(kQuestionnaireColumns + QStringLiteral(" where id=?"), {id});
    if (!q.next())
        return std::nullopt;
    return questionnaireFrom(q);
}

std::vector<WjdcItem> questionnaireItems(const Database &db, int wjid)
{
    std::vector<WjdcItem> items;
    QSqlQuery q = db.query(
        QStringLiteral("select id,wjid,tm,xx,cansel,tmdesc from tb_wjdcItem where wjid=? order by id"), {wjid});
    while (q.next())
        items.push_back({VarInt(q.value(0)), VarInt(q.value(1)), VarText(q.value(2)), VarInt(q.value(3)),
                         VarInt(q.value(4)), VarText(q.value(5))});
    return items;
}

int optionColumnCount(const Database &db, int wjid)
{
    const int maxx = SelectInt(db, QStringLiteral("select max(xx) as maxx from tb_wjdcItem where wjid=?"),
                               QStringLiteral("maxx"), {wjid});
    // The clamp keeps the result within 0–15; for example, a question with 20 options gives 15
    // columns.
    return std::clamp(maxx, 0, MaxOptionLetters);
}

int importedSheetCount(const Database &db, int wjid)
{
    // The subquery groups by `ord`, so a sheet with many answer rows counts once.
    return SelectInt(db,
                     QStringLiteral("select count(xord) as tps from (select ord as xord from tb_wjdcP where wjid=? "
                                    "group by ord) sheets"),
                     QStringLiteral("tps"), {wjid});
}

QStringList answerGroups(const Database &db, int wjid)
{
    QStringList groups;
    // Grouping yields each `dw` once, including an empty group name, sorted by the engine's
    // collation.
    QSqlQuery q = db.query(QStringLiteral("select dw from tb_wjdcP where wjid=? group by dw order by dw"), {wjid});
    while (q.next())
        groups << VarText(q.value(0));
    return groups;
}

void saveHandouts(Database &db, int wjid, int outPage, int bakPage)
{
    db.execute(QStringLiteral("update tb_wjdc set OutPage=?,BakPage=? where id=?"), {outPage, bakPage, wjid});
}

void deleteQuestionnaire(Database &db, int wjid)
{
    Transaction transaction(db);
    const QString del = db.dialect().sqlDelete();
    // The log entry is written inside the transaction, before the rows go. If any later statement
    // throws, commit() is never reached.
    ChangeLog::record(
        db, {QString::fromUtf16(changekind::AnswersDeleted), {}, wjid, QStringLiteral("删除问卷及其答卷"), {}, {}, {}});
    // Answers, then questions, then the questionnaire row: dependent rows go before the row they
    // name.
    db.execute(del + QStringLiteral(" from tb_wjdcP where wjid=?"), {wjid});
    db.execute(del + QStringLiteral(" from tb_wjdcItem where wjid=?"), {wjid});
    db.execute(del + QStringLiteral(" from tb_wjdc where id=?"), {wjid});
    transaction.commit();
}

void deleteAnswers(Database &db, int wjid)
{
    Transaction transaction(db);
    // execute returns the affected row count. Only a delete that removed something is logged, and
    // the count appears in the text.
    const int answers = db.execute(db.dialect().sqlDelete() + QStringLiteral(" from tb_wjdcP where wjid=?"), {wjid});
    if (answers > 0)
        ChangeLog::answersChanged(db, QString::fromUtf16(changekind::AnswersDeleted), wjid,
                                  QStringLiteral("删除%1条答案").arg(answers));
    transaction.commit();
}

std::optional<double> matchingShare(int matching, int imported)
{
    // Zero in either count gives nothing. For example, 1 of 3 gives 33.333…, which rounds to
    // 33.33, and 2 of 3 gives 66.67.
    if (matching == 0 || imported == 0)
        return std::nullopt;
    return RoundHalfUp(matching * 100.0 / imported, 2);
}

} // namespace quorvel
