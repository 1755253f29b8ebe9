#include "dialect.h"

namespace quorvel {

Dialect::Dialect(DbEngine engine, QDate today)
    : m_engine(engine)
    , m_today(today)
{
}

QString Dialect::sqlDelete() const
{
    return QStringLiteral("delete ");
}

QString Dialect::sqlTrue() const
{
    return m_engine == DbEngine::Postgres ? QStringLiteral("true") : QStringLiteral("1");
}

QString Dialect::sqlFalse() const
{
    return m_engine == DbEngine::Postgres ? QStringLiteral("false") : QStringLiteral("0");
}

QString Dialect::sqlDateQuote() const
{
    return QStringLiteral("'");
}

QString Dialect::sqlNullTail() const
{
    // Both engines get a one-argument IsBlank() (see sqlfunctions.cpp) that is true for null
    // and for empty text, so the test reads the same everywhere.
    return QStringLiteral(")");
}

QString Dialect::isBlank(const QString &column) const
{
    // Inline on PostgreSQL, so that the test also runs on a linked database without functions.
    if (m_engine == DbEngine::Postgres)
        return QStringLiteral("(coalesce(cast(%1 as text),'')='')").arg(column);
    return QStringLiteral("IsBlank(") + column + sqlNullTail();
}

QString Dialect::sqlAgeExpr() const
{
    // Completed years on both engines: PostgreSQL's age() counts them so itself.
    if (m_engine == DbEngine::Postgres)
        return QStringLiteral("extract(year from age(date %1,csny))::integer as age ").arg(dateLiteral(m_today));
    return QStringLiteral("AgeYears(%1,csny) as age ").arg(dateLiteral(m_today));
}

QString Dialect::dateLiteral(QDate date) const
{
    return sqlDateQuote() + date.toString(QStringLiteral("yyyy-MM-dd")) + sqlDateQuote();
}

QString Dialect::limitTail(int n) const
{
    return QStringLiteral(" limit %1").arg(n);
}

} // namespace quorvel
