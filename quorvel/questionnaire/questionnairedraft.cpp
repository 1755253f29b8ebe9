/*
 * Holds the wizard's state and its rules. prepareRows and renumberFrom shape the question rows,
 * readRow parses a typed grid row, and readQuestionLines builds rows from a list file. checkRow is
 * the shared rule set for the grid and for files, with the choices bounded by the options only for
 * files. save re-runs checkName and checkRows itself, then inserts the questionnaire and its
 * questions in one transaction.
 */
#include "questionnairedraft.h"

#include "database/database.h"
#include "questionnaire.h"

namespace quorvel {

void QuestionnaireDraft::prepareRows()
{
    // Only a differing count resets the rows; an equal count keeps every edit. A negative
    // questionCount yields no rows.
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
    // For example, with 5 rows and start 3, rows 3–5 become "1", "2", "3" and rows 1–2 keep their
    // titles.
    for (int row = start; row <= int(rows.size()); ++row)
        rows[row - 1].tm = QString::number(row - start + 1);
}

Outcome QuestionnaireDraft::readRow(int row, const QString &tm, const QString &xx, const QString &cansel,
                                    const QString &tmdesc, Row *out)
{
    // Empty text is accepted as 0; otherwise toInt must succeed. " 7 " gives 7, while "7a" is
    // refused with the row, the field and the trimmed text.
    const auto number = [row](const QString &text, const QString &field, int *value) {
        const QString trimmed = text.trimmed();
        bool ok = trimmed.isEmpty();
        *value = ok ? 0 : trimmed.toInt(&ok);
        return ok ? Outcome::success()
                  : Outcome::refused(QStringLiteral("第%1行的%2“%3”不是整数。").arg(row).arg(field, trimmed));
    };
    *out = Row{tm, 0, 0, tmdesc};
    if (const Outcome read = number(xx, QStringLiteral("选项数"), &out->xx); !read)
        return read;
    return number(cansel, QStringLiteral("可选数"), &out->cansel);
}

Outcome QuestionnaireDraft::checkName() const
{
    if (name.trimmed().isEmpty())
        return Outcome::refused(QStringLiteral("请输入问卷名称。"));
    // The columns' widths hold on every engine, so a long text is refused here rather than
    // cut by one engine and refused by the other.
    if (name.size() > 255)
        return Outcome::refused(QStringLiteral("问卷名称不能超过255个字符。"));
    return Outcome::success();
}

namespace {

// `line` is the grid row or the file line (1-based). A file also bounds the choices by the
// options, as its format states; the grid leaves more choices than options possible.
Outcome checkRow(const QuestionnaireDraft::Row &row, int line, bool fromFile)
{
    // The upper bound is the number of option letters that can be evaluated.
    if (row.xx < 1 || row.xx > MaxOptionLetters)
        return Outcome::refused(QStringLiteral("第%1行的选项数应为1至%2。").arg(line).arg(MaxOptionLetters));
    if (row.cansel < 1)
        return Outcome::refused(QStringLiteral("第%1行的可选数应至少为1。").arg(line));
    if (fromFile && row.cansel > row.xx)
        return Outcome::refused(QStringLiteral("第%1行的可选数应为1至选项数（%2）。").arg(line).arg(row.xx));
    // A file names its "行" and the grid names its "题", although both pass the 1-based position.
    if (row.tm.size() > 50 || row.tmdesc.size() > 255)
        return Outcome::refused((fromFile ? QStringLiteral("第%1行") : QStringLiteral("第%1题")).arg(line)
                                + QStringLiteral("的题目不能超过50个字符，详细描述不能超过255个字符。"));
    return Outcome::success();
}

} // namespace

Outcome QuestionnaireDraft::checkRows() const
{
    for (size_t i = 0; i < rows.size(); ++i) {
        if (const Outcome checked = checkRow(rows[i], int(i) + 1, false); !checked)
            return checked;
    }
    return Outcome::success();
}

Outcome QuestionnaireDraft::readQuestionLines(const QStringList &lines, const QString &description)
{
    // After a refused line, `rows` holds the lines accepted before it, while questionCount keeps
    // its previous value.
    rows.clear();
    defaultOptions = 0;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        const QStringList fields = lines[i].split(u'\t');
        // Tabs split the fields, so "Q1\t4\t1" has three fields and a trailing description makes
        // four.
        if (fields.size() < 3 || fields.size() > 4)
            return Outcome::refused(QStringLiteral("第%1行应为“题目<TAB>选项数<TAB>可选数”。").arg(i + 1));
        Row row;
        // The default title counts accepted questions, not lines. A blank line before the second
        // question still gives it "2".
        const QString number = QString::number(rows.size() + 1);
        const QString title = fields[0].trimmed().isEmpty() ? number : fields[0].trimmed();
        const QString detail = fields.size() == 4 ? fields[3].trimmed() : description;
        Outcome read = readRow(i + 1, title, fields[1], fields[2], detail, &row);
        // readRow reads an empty field as 0, so a file line must be checked separately for both
        // numbers being present.
        if (read && (fields[1].trimmed().isEmpty() || fields[2].trimmed().isEmpty()))
            read = Outcome::refused(QStringLiteral("第%1行缺少选项数或可选数。").arg(i + 1));
        if (read)
            read = checkRow(row, i + 1, true);
        if (!read)
            return read;
        rows.push_back(row);
        // The default is the largest option count; for example, lines with 4, 5 and 3 options give
        // 5.
        defaultOptions = std::max(defaultOptions, row.xx);
    }
    questionCount = int(rows.size());
    // A list of only blank lines is refused.
    return rows.empty() ? Outcome::refused(QStringLiteral("问卷至少需要一个题目。")) : Outcome::success();
}

Outcome QuestionnaireDraft::save(Database &db, int *newId) const
{
    if (const Outcome named = checkName(); !named)
        return named;
    if (rows.empty())
        return Outcome::refused(QStringLiteral("问卷至少需要一个题目。"));
    if (const Outcome checked = checkRows(); !checked)
        return checked;
    Transaction transaction(db);
    // The new questionnaire's id is returned from its "id" column and used as `wjid` for every
    // question.
    const qint64 id =
        db.insert(QStringLiteral("tb_wjdc"), {QStringLiteral("title"), QStringLiteral("tms"), QStringLiteral("defxxs")},
                  {name, questionCount, defaultOptions}, QStringLiteral("id"));
    // Clears any question rows already carrying the new id, so the questionnaire holds exactly the
    // draft's rows.
    db.execute(db.dialect().sqlDelete() + QStringLiteral(" from tb_wjdcItem where wjid=?"), {id});
    for (const Row &row : rows)
        db.insert(QStringLiteral("tb_wjdcItem"),
                  {QStringLiteral("wjid"), QStringLiteral("tm"), QStringLiteral("xx"), QStringLiteral("cansel"),
                   QStringLiteral("tmdesc")},
                  {id, row.tm.isNull() ? QStringLiteral("") : row.tm, row.xx, row.cansel,
                   row.tmdesc.isNull() ? QStringLiteral("") : row.tmdesc},
                  QStringLiteral("id"));
    transaction.commit();
    // `newId` may be null when the caller does not need the id.
    if (newId)
        *newId = int(id);
    return Outcome::success();
}

} // namespace quorvel
