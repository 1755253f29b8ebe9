#pragma once

#include <QString>

#include <stdexcept>

namespace quorvel {

/// A failed database statement. Carries the engine's message and the statement text (never the
/// bound values, which may hold personal data) so the window that caused it can show it.
class DbError : public std::runtime_error
{
public:
    DbError(const QString &message, const QString &statement = {});

    QString message() const { return m_message; }
    QString statement() const { return m_statement; }

private:
    QString m_message;
    QString m_statement;
};

} // namespace quorvel
