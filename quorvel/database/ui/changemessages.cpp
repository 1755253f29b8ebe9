/*
 * Runs a change and tells the user its result. A refused outcome is shown as information, a
 * DbError goes to reportDatabaseError and comes back as a refusal with its message, and success
 * passes through silently.
 */
#include "changemessages.h"

#include "databaseerrors.h"

#include "core/ui/messages.h"

namespace quorvel {

Outcome runShowingMessages(QWidget *parent, const std::function<Outcome()> &change)
{
    try {
        const Outcome outcome = change();
        if (!outcome.ok)
            showInfo(parent, outcome.message);
        return outcome;
    } catch (const DbError &e) {
        reportDatabaseError(parent, e);
        return Outcome::refused(e.message());
    }
}

} // namespace quorvel
