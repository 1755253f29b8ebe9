/*
 * Counts how often each answer text was given to each question of one questionnaire. The path
 * depends on the engine: with SQLite, rows are stepped through the raw sqlite3 handle and tallied
 * in memory, while other engines let the server group the rows with GROUP BY. Both paths fill the
 * same AnswerCounts and add with +=. When sheet numbers (ord) are given, only those sheets count,
 * and a number that appears twice counts once.
 */
#include "answercounts.h"

#include "core/numbers.h"
#include "database/database.h"
#include "database/dberror.h"
#include "database/helpers/sqlitehandle.h"

#include <QSet>
#include <QSqlQuery>

#include <sqlite3.h>

namespace quorvel {

namespace {

// Sheet numbers per statement when a server counts the rows of chosen sheets.
constexpr int kSheetsPerStatement = 1000;

// Each statement returns one row per (itemId, tts) pair with its row count.
void countOnServer(const Database &db, int wjid, const std::optional<QList<int>> &sheets, AnswerCounts &counts)
{
    const auto run = [&](const QString &sheetTest, const QVariantList &params) {
        QSqlQuery q = db.query(QStringLiteral("select itemId,tts,count(id) from tb_wjdcP where wjid=?") + sheetTest
                                   + QStringLiteral(" group by itemId,tts"),
                               params);
        while (q.next())
            counts[VarInt(q.value(0))][VarText(q.value(1))] += VarInt(q.value(2));
    };
    if (!sheets) {
        run(QString(), {wjid});
        return;
    }
    // Distinct numbers, so that a sheet named twice counts once.
    const QSet<int> distinct(sheets->cbegin(), sheets->cend());
    const QList<int> list(distinct.cbegin(), distinct.cend());
    // For example, 2500 distinct sheets run three statements with 1000, 1000 and 500 placeholders.
    // A list that is set but empty runs no statement and leaves counts empty, while nullopt counts
    // every sheet.
    for (qsizetype start = 0; start < list.size(); start += kSheetsPerStatement) {
        QVariantList params{wjid};
        QString marks;
        for (int ord : list.mid(start, kSheetsPerStatement)) {
            marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(",?");
            params << ord;
        }
        run(QStringLiteral(" and ord in (") + marks + QStringLiteral(")"), params);
    }
}

// Owns a prepared SQLite statement.
struct SqliteStatement
{
    sqlite3_stmt *statement = nullptr;
    // The statement is finalized on every exit, including the throws below; sqlite3_finalize on a
    // null statement does nothing.
    ~SqliteStatement() { sqlite3_finalize(statement); }
};

void countInProcess(const Database &db, int wjid, const std::optional<QList<int>> &sheets, AnswerCounts &counts)
{
    const char *sql = "select ord,itemId,tts from tb_wjdcP where wjid=?1";
    sqlite3 *connection = sqliteConnection(db);
    if (!connection)
        throw DbError(QStringLiteral("The SQLite driver gives no connection handle."), QString::fromUtf8(sql));
    SqliteStatement q;
    if (sqlite3_prepare_v2(connection, sql, -1, &q.statement, nullptr) != SQLITE_OK
        || sqlite3_bind_int(q.statement, 1, wjid) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(connection)), QString::fromUtf8(sql));

    // The sheet filter is applied row by row in C++, not in the SQL. A list that is set but empty
    // skips every row.
    const QSet<int> chosen = sheets ? QSet<int>(sheets->cbegin(), sheets->cend()) : QSet<int>();
    // Keyed by the stored UTF-8 bytes: a lookup with the row's own bytes allocates nothing, and
    // only the few distinct answers are copied.
    QHash<int, QHash<QByteArray, int>> byBytes;
    int rc;
    while ((rc = sqlite3_step(q.statement)) == SQLITE_ROW) {
        if (sheets && !chosen.contains(sqlite3_column_int(q.statement, 0)))
            continue;
        QHash<QByteArray, int> &answers = byBytes[sqlite3_column_int(q.statement, 1)];
        const char *text = reinterpret_cast<const char *>(sqlite3_column_text(q.statement, 2));
        // fromRawData wraps SQLite's buffer without copying; that buffer is valid only until the
        // next step. A NULL answer is counted under the empty key.
        const QByteArray key = QByteArray::fromRawData(text ? text : "", sqlite3_column_bytes(q.statement, 2));
        const auto found = answers.find(key);
        if (found != answers.end())
            ++*found;
        else
            answers.insert(QByteArray(key.constData(), key.size()), 1);
    }
    // The loop stops on any code other than SQLITE_ROW, so a step error shows up here as anything
    // other than SQLITE_DONE.
    if (rc != SQLITE_DONE)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(connection)), QString::fromUtf8(sql));
    for (auto item = byBytes.cbegin(); item != byBytes.cend(); ++item) {
        QHash<QString, int> &answers = counts[item.key()];
        for (auto answer = item->cbegin(); answer != item->cend(); ++answer)
            answers[QString::fromUtf8(answer.key())] += answer.value();
    }
}

} // namespace

AnswerCounts countAnswers(const Database &db, int wjid, const std::optional<QList<int>> &sheets)
{
    AnswerCounts counts;
    if (db.engine() == DbEngine::Sqlite)
        countInProcess(db, wjid, sheets, counts);
    else
        countOnServer(db, wjid, sheets, counts);
    return counts;
}

} // namespace quorvel
