#pragma once

#include <QString>

namespace quorvel {

/// Result of an operation that may be refused: ok, or the message the window shows (caption
/// "提示", information icon). Logic returns it; windows display it.
struct Outcome
{
    bool ok = true;
    QString message;

    static Outcome success(const QString &message = {}) { return {true, message}; }
    static Outcome refused(const QString &message) { return {false, message}; }
    explicit operator bool() const { return ok; }
};

} // namespace quorvel
