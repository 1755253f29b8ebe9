#include "answerimport.h"
#include "changelog/changelog.h"

#include "core/office/spreadsheetreader.h"
#include "core/progress.h"
#include "database/database.h"
#include "database/dberror.h"
#include "database/helpers/lookups.h"
#include "database/helpers/preparedstatement.h"
#include "questionnaire.h"

#include <QFileInfo>
#include <QSqlQuery>

#include <algorithm>
#include <optional>

namespace quorvel {

namespace {

// Width of `tts` and `dw`; checked here so that both engines refuse the same texts.
constexpr int kTextWidth = 50;
// Rows per insert statement. SQLite looks bound parameters up in a list, so its statements stay
// short; a server is spared round trips with long ones. Both stay well below every engine's
// parameter limit.
int rowsPerStatement(DbEngine engine)
{
    return engine == DbEngine::Sqlite ? 20 : 400;
}

QString insertStatement(int rows)
{
    QString sql = QStringLiteral("insert into tb_wjdcP (wjid,itemId,tts,ord,dw) values ");
    for (int i = 0; i < rows; ++i)
        sql += i == 0 ? QStringLiteral("(?,?,?,?,?)") : QStringLiteral(",(?,?,?,?,?)");
    return sql;
}

// Buffers answer rows and writes them as multi-row inserts, remembering which lines or rows of
// the file the buffered answers came from so a failing statement can name them. Full batches go
// through one statement prepared once and run again with new values.
class AnswerRowWriter
{
public:
    AnswerRowWriter(Database &db, int wjid, const QString &group)
        : m_db(db)
        , m_batchRows(rowsPerStatement(db.engine()))
        , m_wjid(wjid)
        , m_group(group.isNull() ? QStringLiteral("") : group)
    {
    }

    // Adds one answer of file line/row `source`; false with *message when a statement failed.
    bool add(int itemId, const QString &answer, int ord, int source, QString *message)
    {
        if (m_count == 0)
            m_firstSource = source;
        m_lastSource = source;
        m_values << m_wjid << itemId << (answer.isNull() ? QStringLiteral("") : answer) << ord << m_group;
        ++m_count;
        ++m_written;
        return m_count < m_batchRows || writeBatch(message);
    }

    // Writes what is left after the last full batch.
    bool flush(QString *message)
    {
        m_batch.reset();
        if (m_count == 0)
            return true;
        try {
            m_db.execute(insertStatement(m_count), m_values);
        } catch (const DbError &e) {
            return failed(e.message(), message);
        }
        clear();
        return true;
    }

    int written() const { return m_written; }

private:
    bool writeBatch(QString *message)
    {
        try {
            if (!m_batch)
                m_batch.emplace(m_db, insertStatement(m_batchRows));
            m_batch->run(m_values);
        } catch (const DbError &e) {
            return failed(e.message(), message);
        }
        clear();
        return true;
    }

    bool failed(const QString &reason, QString *message) const
    {
        const QString where = m_firstSource == m_lastSource
                                  ? QStringLiteral("第%1行").arg(m_firstSource)
                                  : QStringLiteral("第%1至%2行").arg(m_firstSource).arg(m_lastSource);
        *message = where + QStringLiteral("的答案无法保存：") + reason;
        return false;
    }

    void clear()
    {
        m_values.clear();
        m_count = 0;
    }

    Database &m_db;
    const int m_batchRows;
    std::optional<PreparedStatement> m_batch;
    QVariant m_wjid;
    QString m_group;
    QVariantList m_values;
    int m_count = 0;
    int m_written = 0;
    int m_firstSource = 0;
    int m_lastSource = 0;
};

QString untouchedNote()
{
    return QStringLiteral("\n文件中的答案均未导入，请改正后重新导入。");
}

QString tooLongMessage(int source, int question)
{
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

    FinishProgress finishProgress{progress};
    const bool text = AnswerFile::isTextFile(request.filePath);
    QStringList lines;
    SpreadsheetReader reader;
    int sheetCount = 0;
    if (text) {
        QString error;
        if (!AnswerFile::readLines(request.filePath, &lines, &error)) {
            result.outcome = Outcome::refused(error);
            return result;
        }
        sheetCount = int(lines.size());
    } else {
        if (!reader.open(request.filePath, {MaxSpreadsheetRows, std::max(questionCount, 1)})) {
            result.outcome = Outcome::refused(reader.errorString());
            return result;
        }
        sheetCount = std::min(reader.rowCount(), MaxSpreadsheetRows);
    }

    progress.start(QStringLiteral("正在读取测评结果"), sheetCount);
    // The writer's prepared statement outlives the transaction, so that a server releases it
    // after a rollback rather than inside a failed transaction.
    AnswerRowWriter writer(db, request.wjid, request.group);
    Transaction transaction(db);
    const int firstSheet = SelectInt(db, QStringLiteral("select max(ord) as maxord from tb_wjdcP where wjid=?"),
                                     QStringLiteral("maxord"), {request.wjid})
                           + 1;
    QString failure;
    for (int source = 1; source <= sheetCount; ++source) {
        progress.step();
        const int ord = firstSheet + source - 1;
        if (text) {
            const QStringList pieces = AnswerFile::fields(lines.at(source - 1));
            for (int t = 0; t < std::min(questionCount, int(pieces.size())); ++t) {
                if (pieces.at(t).size() > kTextWidth) {
                    result.outcome = Outcome::refused(tooLongMessage(source, t + 1));
                    return result;
                }
                if (!writer.add(items[t].id, pieces.at(t), ord, source, &failure))
                    break;
            }
        } else {
            for (int t = 0; t < questionCount; ++t) {
                const QString answer =
                    AnswerFile::cellAnswer(reader.cellText(source, t + 1), items[t].cansel, request.multi);
                if (answer.isEmpty())
                    continue;
                if (answer.size() > kTextWidth) {
                    result.outcome = Outcome::refused(tooLongMessage(source, t + 1));
                    return result;
                }
                if (!writer.add(items[t].id, answer, ord, source, &failure))
                    break;
            }
        }
        if (!failure.isEmpty())
            break;
    }
    if (failure.isEmpty())
        writer.flush(&failure);
    if (!failure.isEmpty()) {
        result.outcome = Outcome::refused(failure + untouchedNote());
        return result;
    }
    if (writer.written() > 0)
        ChangeLog::answersChanged(
            db, QString::fromUtf16(changekind::AnswersImported), request.wjid,
            QStringLiteral("%1份答卷（%2）").arg(sheetCount).arg(QFileInfo(request.filePath).fileName()));
    transaction.commit();
    result.outcome = Outcome::success(QStringLiteral("导入完成!"));
    result.firstSheet = firstSheet;
    result.sheetsUsed = sheetCount;
    result.answersStored = writer.written();
    return result;
}

} // namespace quorvel
