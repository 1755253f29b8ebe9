#include "questionnairedraft.h"

#include "database/database.h"

namespace quorvel {

void QuestionnaireDraft::prepareRows()
{
    if (int(rows.size()) == questionCount)
        return;
    rows.assign(std::max(questionCount, 0), Row{});
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = Row{QString::number(i + 1), defaultOptions, 1, QString()};
}

void QuestionnaireDraft::renumberFrom(int start)
{
    if (start < 1 || start > int(rows.size()))
        return;
    for (int row = start; row <= int(rows.size()); ++row)
        rows[row - 1].tm = QString::number(row - start + 1);
}

Outcome QuestionnaireDraft::save(Database &db, int *newId) const
{
    if (name.trimmed().isEmpty())
        return Outcome::refused(QStringLiteral("请输入问卷名称。"));
    if (rows.empty())
        return Outcome::refused(QStringLiteral("问卷至少需要一个题目。"));
    // The columns' widths hold on every engine, so a long text is refused here rather than
    // cut by one engine and refused by the other.
    if (name.size() > 255)
        return Outcome::refused(QStringLiteral("问卷名称不能超过255个字符。"));
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].tm.size() > 50 || rows[i].tmdesc.size() > 255)
            return Outcome::refused(
                QStringLiteral("第%1题的题目不能超过50个字符，详细描述不能超过255个字符。").arg(i + 1));
    }
    Transaction transaction(db);
    const qint64 id =
        db.insert(QStringLiteral("tb_wjdc"), {QStringLiteral("title"), QStringLiteral("tms"), QStringLiteral("defxxs")},
                  {name, questionCount, defaultOptions}, QStringLiteral("id"));
    db.execute(db.dialect().sqlDelete() + QStringLiteral(" from tb_wjdcItem where wjid=?"), {id});
    for (const Row &row : rows)
        db.insert(QStringLiteral("tb_wjdcItem"),
                  {QStringLiteral("wjid"), QStringLiteral("tm"), QStringLiteral("xx"), QStringLiteral("cansel"),
                   QStringLiteral("tmdesc")},
                  {id, row.tm.isNull() ? QStringLiteral("") : row.tm, row.xx, row.cansel,
                   row.tmdesc.isNull() ? QStringLiteral("") : row.tmdesc},
                  QStringLiteral("id"));
    transaction.commit();
    if (newId)
        *newId = int(id);
    return Outcome::success();
}

} // namespace quorvel
