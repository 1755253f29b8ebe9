/*
 * Keeps one process-wide error handler in a function-local static and sends each reported database
 * error to it. When none is set, the error is shown in an error message box.
 */
#include "databaseerrors.h"

#include "core/ui/messages.h"

namespace quorvel {

namespace {

DatabaseErrorHandler &installedHandler()
{
    static DatabaseErrorHandler handler;
    return handler;
}

} // namespace

void setDatabaseErrorHandler(DatabaseErrorHandler handler)
{
    installedHandler() = std::move(handler);
}

void reportDatabaseError(QWidget *parent, const DbError &error)
{
    // An empty std::function tests false, so installing an empty handler brings back the
    // message-box fallback.
    if (installedHandler())
        installedHandler()(parent, error);
    else
        showError(parent, error.message());
}

} // namespace quorvel
