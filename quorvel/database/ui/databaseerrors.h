#pragma once

#include "database/dberror.h"

#include <functional>

class QWidget;

namespace quorvel {

/// Shows a database error that reached a window. Every window hands its database errors to
/// this one place; the program installs a handler that recognises a lost server connection
/// and offers to reconnect. Without a handler the error is shown in a message box.
using DatabaseErrorHandler = std::function<void(QWidget *parent, const DbError &error)>;
void setDatabaseErrorHandler(DatabaseErrorHandler handler);
void reportDatabaseError(QWidget *parent, const DbError &error);

/// Runs the work of a slot or event handler so that no database error leaves it: an error is
/// reported through reportDatabaseError(). Returns false when the work ended in an error.
template<typename Work>
bool runGuarded(QWidget *parent, Work &&work)
{
    try {
        work();
        return true;
    } catch (const DbError &error) {
        reportDatabaseError(parent, error);
        return false;
    }
}

} // namespace quorvel
