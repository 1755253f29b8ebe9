/*
 * Loads the server's client library at run time, turns its failed results into messages, takes the
 * native connection out of the Qt driver and rewrites "?" placeholders into the server's numbered
 * form. Callers must check both LibPq::get() and serverConnection() for null before using either.
 */
#include "libpq.h"

#include "database/database.h"

#include <QLibrary>
#include <QSqlDriver>

namespace quorvel {

using namespace Qt::StringLiterals;

const LibPq *LibPq::get()
{
    // Null unless the library and every function of LibPq were found.
    static const LibPq *const resolved = []() -> const LibPq * {
        // The table is static so that the returned pointer stays valid after the lambda returns.
        static LibPq pq;
        QLibrary library(u"pq"_s, 5);
        // The QLibrary object goes out of scope without unload(), so the library stays loaded and
        // the resolved pointers keep working.
        if (!library.load())
            return nullptr;
        bool complete = true;
        auto resolve = [&library, &complete](auto &function, const char *name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
            // One missing function makes the whole table unusable, but resolution goes on, so
            // every field is still assigned.
            complete = complete && function;
        };
        resolve(pq.exec, "PQexec");
        resolve(pq.execParams, "PQexecParams");
        resolve(pq.resultStatus, "PQresultStatus");
        resolve(pq.resultErrorField, "PQresultErrorField");
        resolve(pq.errorMessage, "PQerrorMessage");
        resolve(pq.clear, "PQclear");
        resolve(pq.putCopyData, "PQputCopyData");
        resolve(pq.putCopyEnd, "PQputCopyEnd");
        resolve(pq.getResult, "PQgetResult");
        resolve(pq.ntuples, "PQntuples");
        resolve(pq.getvalue, "PQgetvalue");
        resolve(pq.getlength, "PQgetlength");
        resolve(pq.getisnull, "PQgetisnull");
        return complete ? &pq : nullptr;
    }();
    return resolved;
}

QString LibPq::resultError(PGconn *conn, const PGresult *result) const
{
    if (!result)
        return connectionError(conn);
    QString text = QString::fromUtf8(resultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
    const QString context = QString::fromUtf8(resultErrorField(result, PG_DIAG_CONTEXT));
    if (!context.isEmpty())
        text += u" ("_s + context + u')';
    // When both the primary message and the context are empty, the connection's own message is
    // used.
    return text.isEmpty() ? connectionError(conn) : text;
}

QString LibPq::connectionError(PGconn *conn) const
{
    // trimmed() removes the line break that ends the library's messages.
    return QString::fromUtf8(errorMessage(conn)).trimmed();
}

PGconn *serverConnection(const Database &db)
{
    if (db.engine() != DbEngine::Postgres)
        return nullptr;
    const QVariant handle = db.handle().driver()->handle();
    // The driver names the type after libpq's struct ("pg_conn*") or its typedef.
    const bool isConnection =
        handle.isValid()
        && (qstrcmp(handle.typeName(), "pg_conn*") == 0 || qstrcmp(handle.typeName(), "PGconn*") == 0);
    // The variant stores the connection pointer itself, so data() points at that pointer, which is
    // why it is dereferenced once more.
    return isConnection ? *static_cast<PGconn *const *>(handle.data()) : nullptr;
}

QByteArray numberedPlaceholders(QStringView sql)
{
    QString numbered;
    numbered.reserve(sql.size() + 16);
    // Holds the opening quote character while inside a quoted text or name, and 0 outside.
    char16_t quote = 0;
    int next = 1;
    for (const QChar c : sql) {
        const char16_t u = c.unicode();
        if (quote) {
            if (u == quote)
                quote = 0; // a doubled quote closes and reopens: the same state either way
            numbered += c;
        } else if (u == u'\'' || u == u'"') {
            quote = u;
            numbered += c;
        } else if (u == u'?') {
            // Example: "select ? where a='?' and b=?" becomes "select $1 where a='?' and b=$2".
            numbered += u'$' + QString::number(next++);
        } else {
            numbered += c;
        }
    }
    return numbered.toUtf8();
}

} // namespace quorvel
