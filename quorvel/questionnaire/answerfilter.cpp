/*
 * Finds the sheets of one questionnaire whose answers meet every AnswerCondition, optionally
 * within one group (dw). Each condition runs a LIKE query on the upper-cased answer. The first
 * condition's sheets set the order, and each later condition removes the sheets it does not find.
 * Progress advances one step per condition.
 */
#include "answerfilter.h"

#include "core/numbers.h"
#include "core/progress.h"
#include "database/database.h"
#include "questionnaire.h"

#include <QSet>
#include <QSqlQuery>

namespace quorvel {

namespace {

// Keeps the order of first appearance and drops repeats, because one sheet can have several
// matching rows.
QList<int> sheetsOf(QSqlQuery &q)
{
    QList<int> sheets;
    QSet<int> seen;
    while (q.next()) {
        const int ord = VarInt(q.value(0));
        if (!seen.contains(ord)) {
            seen.insert(ord);
            sheets << ord;
        }
    }
    return sheets;
}

} // namespace

Outcome filterSheets(const Database &db, int wjid, const std::vector<AnswerCondition> &conditions,
                     const std::optional<QString> &group, QList<int> *sheets, Progress &progress)
{
    // Letters are checked before *sheets is cleared, so a refused call leaves the caller's list
    // untouched.
    const QStringList letters = optionLetters(MaxOptionLetters);
    for (const AnswerCondition &condition : conditions) {
        if (!letters.contains(condition.letter.toUpper()))
            return Outcome::refused(QStringLiteral("选项“%1”不是A至O中的字母。").arg(condition.letter));
    }
    sheets->clear();
    FinishProgress finishProgress{progress};
    progress.start(QStringLiteral("正在进行数据筛选..."), int(conditions.size()));
    // The group placeholder comes last, so *group is always appended after the other parameters.
    const QString groupTest = group ? QStringLiteral(" and dw=?") : QString();
    if (conditions.empty()) {
        // No condition and no group asks for nothing to be left out: every sheet matches.
        QSqlQuery q = db.query(QStringLiteral("select ord from tb_wjdcP where wjid=?") + groupTest
                                   + QStringLiteral(" group by ord order by ord"),
                               group ? QVariantList{wjid, *group} : QVariantList{wjid});
        *sheets = sheetsOf(q);
        return Outcome::success(filterCountMessage(int(sheets->size())));
    }
    bool first = true;
    for (const AnswerCondition &condition : conditions) {
        progress.step();
        // "%B%" matches any answer containing the letter; together with upper(tts), an answer "bd"
        // meets the condition "b".
        QVariantList params{wjid, condition.itemId,
                            QStringLiteral("%") + condition.letter.toUpper() + QStringLiteral("%")};
        if (group)
            params << *group;
        QSqlQuery q =
            db.query(QStringLiteral("select ord from tb_wjdcP where wjid=? and itemId=? and upper(tts) like ?")
                         + groupTest + QStringLiteral(" order by id"),
                     params);
        const QList<int> found = sheetsOf(q);
        // The first condition sets the list and its order; later ones can only remove sheets from
        // it.
        if (first) {
            *sheets = found;
            first = false;
            continue;
        }
        const QSet<int> foundSet(found.cbegin(), found.cend());
        // For example, a first result of [7,3,9] and a second of {3,9,12} leave [3,9].
        sheets->removeIf([&foundSet](int ord) { return !foundSet.contains(ord); });
    }
    return Outcome::success(filterCountMessage(int(sheets->size())));
}

QString filterCountMessage(int count)
{
    return QStringLiteral("共有 ") + QString::number(count) + QStringLiteral(" 条记录符合条件!");
}

} // namespace quorvel
