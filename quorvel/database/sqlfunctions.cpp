/*
 * Registers Year, IsBlank and AgeYears on a connection, so the program's statements run on both
 * engines. On SQLite they are C callbacks installed on the driver's raw sqlite3 handle, reading
 * dates through dateFromSqliteValue and returning NULL when a date cannot be read. On PostgreSQL
 * the functions are created in the current schema, and a later call that finds isblank there
 * returns without running the statements.
 */
#include "sqlfunctions.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

namespace quorvel {

int ageYears(QDate today, QDate birth)
{
    // Takes the difference of the years, then one less when today's month and day fall before the
    // birthday's. Birth 2000-05-10 gives 23 on 2024-05-09 and 24 on 2024-05-10.
    int years = today.year() - birth.year();
    if (today.month() < birth.month() || (today.month() == birth.month() && today.day() < birth.day()))
        --years;
    return years;
}

namespace {

QDate dateFromSqliteValue(sqlite3_value *value)
{
    // SQL NULL gives an invalid date, which every caller turns into a NULL result.
    if (sqlite3_value_type(value) == SQLITE_NULL)
        return {};
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    if (!text)
        return {};
    // The common stored form "yyyy-MM-dd[ ...]" read directly: lists call this for every row.
    const auto digit = [text](int i) { return text[i] >= '0' && text[i] <= '9'; };
    // The fast path needs at least ten bytes shaped dddd-dd-dd, and anything after them, such as a
    // time, is ignored. An out-of-range month or day here yields an invalid date without trying
    // the slower formats.
    if (sqlite3_value_bytes(value) >= 10 && digit(0) && digit(1) && digit(2) && digit(3) && text[4] == '-' && digit(5)
        && digit(6) && text[7] == '-' && digit(8) && digit(9)) {
        const auto number = [text](int at, int length) {
            int n = 0;
            for (int i = at; i < at + length; ++i)
                n = n * 10 + (text[i] - '0');
            return n;
        };
        return QDate(number(0, 4), number(5, 2), number(8, 2));
    }
    // Other texts go through Qt parsing of their first ten characters, first zero-padded and then
    // unpadded, so "2024-3-5" matches the second format.
    const QString s = QString::fromUtf8(text).left(10);
    QDate d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        d = QDate::fromString(s.left(10), QStringLiteral("yyyy-M-d"));
    return d;
}

void sqliteYear(sqlite3_context *context, int, sqlite3_value **args)
{
    const QDate d = dateFromSqliteValue(args[0]);
    if (!d.isValid()) {
        sqlite3_result_null(context);
        return;
    }
    sqlite3_result_int(context, d.year());
}

void sqliteIsNull(sqlite3_context *context, int, sqlite3_value **args)
{
    const int type = sqlite3_value_type(args[0]);
    // Only NULL or a zero-length text counts as blank. A number, including 0, or a blob is not
    // blank. The result is the integer 1 or 0.
    bool empty = type == SQLITE_NULL;
    if (type == SQLITE_TEXT)
        empty = sqlite3_value_bytes(args[0]) == 0;
    sqlite3_result_int(context, empty ? 1 : 0);
}

void sqliteAgeYears(sqlite3_context *context, int, sqlite3_value **args)
{
    const QDate today = dateFromSqliteValue(args[0]);
    const QDate birth = dateFromSqliteValue(args[1]);
    if (!today.isValid() || !birth.isValid()) {
        sqlite3_result_null(context);
        return;
    }
    sqlite3_result_int(context, ageYears(today, birth));
}

bool registerSqlite(QSqlDatabase &db, QString *error)
{
    // The handle is usable only when the driver reports its type as "sqlite3*"; the variant then
    // holds that pointer, which is read out below.
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) {
        *error = QStringLiteral("The SQLite driver gives no connection handle.");
        return false;
    }
    sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.data());
    // SQLITE_DETERMINISTIC declares that equal arguments always give equal results, which holds
    // for all three functions.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // Registration stops at the first failure, and the error text is the connection's last SQLite
    // message.
    int rc = sqlite3_create_function(connection, "Year", 1, flags, nullptr, sqliteYear, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(connection, "IsBlank", 1, flags, nullptr, sqliteIsNull, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(connection, "AgeYears", 2, flags, nullptr, sqliteAgeYears, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(connection));
        return false;
    }
    return true;
}

bool registerPostgres(QSqlDatabase &db, QString *error)
{
    QSqlQuery q(db);
    // Only isblank in the current schema is looked for. Once it is there, nothing is created
    // again, and the Year functions are not checked.
    if (!q.exec(QStringLiteral("select count(*) from pg_proc p join pg_namespace n on n.oid=p.pronamespace "
                               "where n.nspname=current_schema() and p.proname='isblank'"))) {
        *error = q.lastError().text();
        return false;
    }
    if (q.next() && q.value(0).toInt() > 0)
        return true;
    // The anyelement IsBlank covers non-text arguments, where only null is blank, and the text
    // version also treats '' as blank. Year is defined for both timestamp and date.
    const char *statements[] = {
        "create or replace function Year(d timestamp) returns integer as "
        "$$ select extract(year from d)::integer $$ language sql immutable",
        "create or replace function Year(d date) returns integer as "
        "$$ select extract(year from d)::integer $$ language sql immutable",
        "create or replace function IsBlank(x anyelement) returns boolean as "
        "$$ select x is null $$ language sql immutable",
        "create or replace function IsBlank(x text) returns boolean as "
        "$$ select x is null or x = '' $$ language sql immutable",
    };
    for (const char *statement : statements) {
        // The statements run in order and the first failure stops the loop; functions already
        // created stay in place.
        if (!q.exec(QString::fromLatin1(statement))) {
            *error = q.lastError().text();
            return false;
        }
    }
    return true;
}

} // namespace

bool registerSqlFunctions(QSqlDatabase &db, DbEngine engine, QString *error)
{
    return engine == DbEngine::Sqlite ? registerSqlite(db, error) : registerPostgres(db, error);
}

} // namespace quorvel
