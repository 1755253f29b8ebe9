/*
 * Imports one scanner result file, either text or spreadsheet, as new answer sheets of a
 * questionnaire inside one Transaction. run() checks the questionnaire, the group name, the file
 * and the question definitions before changing anything. It then counts the sheets, locks the
 * questionnaire's answers and numbers the new sheets after the highest existing ord. Each answer
 * goes through AnswerRowWriter into BulkInsert. A refusal or a DbError returns before
 * transaction.commit(), and a change-log entry is written only when at least one row was stored.
 */
#include "answerimport.h"
#include "changelog/changelog.h"

#include "answerlock.h"
#include "core/office/spreadsheetreader.h"
#include "core/progress.h"
#include "core/textfile.h"
#include "database/database.h"
#include "database/dberror.h"
#include "database/helpers/bulkinsert.h"
#include "database/helpers/lookups.h"
#include "questionnaire.h"

#include <QFileInfo>
#include <QSqlQuery>

#include <algorithm>

namespace quorvel {

namespace {

// Width of `tts` and `dw`; checked here so that both engines refuse the same texts.
constexpr int kTextWidth = 50;

// Hands the answer rows of the file to the bulk loader.
class AnswerRowWriter
{
public:
    // The column list must match the order of the add() calls in add(): wjid, itemId, tts, ord,
    // dw.
    AnswerRowWriter(Database &db, int wjid, const QString &group)
        : m_load(db, QStringLiteral("tb_wjdcP"),
                 {QStringLiteral("wjid"), QStringLiteral("itemId"), QStringLiteral("tts"), QStringLiteral("ord"),
                  QStringLiteral("dw")})
        , m_wjid(wjid)
        , m_group(group)
    {
        m_load.numberKeys(QStringLiteral("id"));
    }

    void add(int itemId, QStringView answer, int ord)
    {
        // Every row gets the same questionnaire and group; only the question, the answer and the
        // sheet number vary.
        m_load.add(m_wjid).add(itemId).add(answer).add(ord).add(m_group);
        m_load.endRow();
    }

    void finish() { m_load.finish(); }
    int written() const { return int(m_load.rowCount()); }

private:
    BulkInsert m_load;
    int m_wjid;
    QString m_group;
};

// Questions the import cannot apply its rules to: a stored questionnaire may hold them from an
// older version or another program. Refused by name, so that no answer is dropped unseen.
Outcome checkQuestions(const std::vector<WjdcItem> &items)
{
    // The first question that breaks a rule is refused, named by its position (t + 1) and title.
    for (size_t t = 0; t < items.size(); ++t) {
        const WjdcItem &item = items[t];
        const QString name = QStringLiteral("第%1题“%2”").arg(t + 1).arg(item.tm);
        if (item.xx < 1 || item.xx > MaxOptionLetters)
            return Outcome::refused(name
                                    + QStringLiteral("的选项数为%1，应在1至%2之间；请先修改问卷再导入。")
                                          .arg(item.xx)
                                          .arg(MaxOptionLetters));
        if (item.cansel < 1)
            return Outcome::refused(name
                                    + QStringLiteral("的可选数为%1，应不少于1；请先修改问卷再导入。").arg(item.cansel));
    }
    return Outcome::success();
}

QString untouchedNote()
{
    return QStringLiteral("\n文件中的答案均未导入，请改正后重新导入。");
}

QString tooLongMessage(int source, int question)
{
    // source is the 1-based line or row of the file, and question is the 1-based position of the
    // question.
    return QStringLiteral("第%1行第%2题的答案超过%3个字符。").arg(source).arg(question).arg(kTextWidth)
           + untouchedNote();
}

} // namespace

AnswerImport::Result AnswerImport::run(Database &db, const Request &request, Progress &progress)
{
    Result result;
    if (!readQuestionnaire(db, request.wjid)) {
        result.outcome = Outcome::refused(QStringLiteral("问卷%1不存在。").arg(request.wjid));
        return result;
    }
    // This length check comes before any file is read, so an over-long group name fails early.
    if (request.group.size() > kTextWidth) {
        result.outcome = Outcome::refused(QStringLiteral("分组名称不能超过%1个字符。").arg(kTextWidth));
        return result;
    }
    if (request.filePath.isEmpty() || !QFileInfo(request.filePath).isFile()) {
        result.outcome = Outcome::refused(QStringLiteral("找不到文件%1。").arg(request.filePath));
        return result;
    }
    const std::vector<WjdcItem> items = questionnaireItems(db, request.wjid);
    const int questionCount = int(items.size());
    if (const Outcome questions = checkQuestions(items); !questions) {
        result.outcome = questions;
        return result;
    }

    FinishProgress finishProgress{progress};
    const bool text = AnswerFile::isTextFile(request.filePath);
    QString content;
    SpreadsheetReader reader;
    int sheetCount = 0;
    if (text) {
        if (const Outcome read = TextFile::read(request.filePath, &content); !read) {
            result.outcome = read;
            return result;
        }
        // The lines are counted first, to give the progress total and the sheetCount that is
        // reported and logged.
        TextFile::forEachLine(content, [&sheetCount](QStringView) {
            ++sheetCount;
            return true;
        });
    } else {
        // The reader is capped at MaxSpreadsheetRows rows and asked for at least one column, even
        // when the questionnaire has no questions.
        if (!reader.open(request.filePath, {MaxSpreadsheetRows, std::max(questionCount, 1)})) {
            result.outcome = Outcome::refused(reader.errorString());
            return result;
        }
        // Rows beyond MaxSpreadsheetRows are not imported.
        sheetCount = std::min(reader.rowCount(), MaxSpreadsheetRows);
    }

    progress.start(QStringLiteral("正在读取测评结果"), sheetCount);
    Transaction transaction(db);
    lockQuestionnaireAnswers(db, request.wjid);
    // For example, with sheets numbered up to 40 already stored, the file's first line or row
    // becomes sheet 41.
    const int firstSheet = SelectInt(db, QStringLiteral("select max(ord) as maxord from tb_wjdcP where wjid=?"),
                                     QStringLiteral("maxord"), {request.wjid})
                           + 1;
    // Created after the lock and the number: on the server the load holds the connection until
    // it is finished, and the answer table against other writers until the commit.
    AnswerRowWriter writer(db, request.wjid, request.group);
    int source = 0;
    try {
        if (text) {
            TextFile::forEachLine(content, [&](QStringView line) {
                ++source;
                progress.step();
                const int ord = firstSheet + source - 1;
                int t = 0;
                AnswerFile::forEachField(line, [&](QStringView field) {
                    // Fields beyond the last question are ignored, and a line with fewer fields
                    // stores nothing for the remaining questions.
                    if (t >= questionCount)
                        return false;
                    // A field longer than the column is no answer the scanner writes.
                    if (field.size() > kTextWidth) {
                        result.outcome = Outcome::refused(tooLongMessage(source, t + 1));
                        return false;
                    }
                    // Unlike spreadsheet cells, text fields are stored even when they are "#", "*"
                    // or empty, as textAnswer returns them.
                    writer.add(items[t].id, AnswerFile::textAnswer(field, items[t].cansel, request.multi), ord);
                    ++t;
                    return true;
                });
                // Returning false after a refusal stops reading further lines.
                return result.outcome.ok;
            });
        } else {
            for (source = 1; source <= sheetCount && result.outcome.ok; ++source) {
                progress.step();
                const int ord = firstSheet + source - 1;
                for (int t = 0; t < questionCount; ++t) {
                    const QString answer =
                        AnswerFile::cellAnswer(reader.cellText(source, t + 1), items[t].cansel, request.multi);
                    // An empty spreadsheet answer writes no row at all.
                    if (answer.isEmpty())
                        continue;
                    // cellAnswer only cuts to cansel letters, which can be more than the column
                    // width, so this check is still needed.
                    if (answer.size() > kTextWidth) {
                        result.outcome = Outcome::refused(tooLongMessage(source, t + 1));
                        break;
                    }
                    writer.add(items[t].id, answer, ord);
                }
            }
            // A completed loop leaves source at sheetCount + 1. It is clamped so that a DbError
            // from finish() reports "第1至N行" with N equal to the sheet count.
            source = std::min(source, sheetCount);
        }
        // A refusal returns before finish() and commit, with the refusal message already in
        // result.
        if (!result.outcome.ok)
            return result;
        writer.finish();
    } catch (const DbError &e) {
        // The rows go to the database in batches, so the failing answer lies among the lines
        // read so far.
        const QString where = source <= 1 ? QStringLiteral("第1行") : QStringLiteral("第1至%1行").arg(source);
        result.outcome = Outcome::refused(where + QStringLiteral("的答案无法保存：") + e.message() + untouchedNote());
        return result;
    }
    // The log entry reports sheetCount, which includes lines or rows that stored nothing.
    if (writer.written() > 0)
        ChangeLog::answersChanged(
            db, QString::fromUtf16(changekind::AnswersImported), request.wjid,
            QStringLiteral("%1份答卷（%2）").arg(sheetCount).arg(QFileInfo(request.filePath).fileName()));
    // The commit comes after the change-log call, so that call runs inside the same transaction.
    transaction.commit();
    result.outcome = Outcome::success(QStringLiteral("导入完成!"));
    result.firstSheet = firstSheet;
    // sheetsUsed is the whole numbered range firstSheet to firstSheet + sheetCount - 1, including
    // sheets with no stored answer.
    result.sheetsUsed = sheetCount;
    result.answersStored = writer.written();
    return result;
}

} // namespace quorvel
