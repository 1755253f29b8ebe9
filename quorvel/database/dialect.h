#pragma once

#include "dbengine.h"

#include <QDate>
#include <QString>

namespace quorvel {

/// The pieces of SQL text that differ between the engines. Statements are written once and
/// splice these in; every value from a user or a file is still bound, never spliced.
class Dialect
{
public:
    explicit Dialect(DbEngine engine, QDate today = QDate::currentDate());

    DbEngine engine() const { return m_engine; }

    /// Start of every DELETE statement; the FROM clause follows.
    QString sqlDelete() const;
    /// Boolean literals for conditions and assignments.
    QString sqlTrue() const;
    QString sqlFalse() const;
    /// Written on both sides of a date literal produced by the code itself.
    QString sqlDateQuote() const;
    /// Closes an emptiness test that begins "IsBlank(" and a column name; isBlank() writes
    /// the whole test.
    QString sqlNullTail() const;
    QString isBlank(const QString &column) const;
    /// Select-list item giving a cadre's age in completed years as of the start-up date.
    QString sqlAgeExpr() const;
    /// A date as a literal of this engine ("'2010-06-15'").
    QString dateLiteral(QDate date) const;
    /// "limit n" tail of a select (both engines take it at the end of the statement).
    QString limitTail(int n) const;

    QDate today() const { return m_today; }

private:
    DbEngine m_engine;
    QDate m_today;
};

} // namespace quorvel
