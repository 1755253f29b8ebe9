#include "changemessages.h"

#include "core/ui/messages.h"
#include "database/dberror.h"

namespace quorvel {

Outcome runShowingMessages(QWidget *parent, const std::function<Outcome()> &change)
{
    try {
        const Outcome outcome = change();
        if (!outcome.ok)
            showInfo(parent, outcome.message);
        return outcome;
    } catch (const DbError &e) {
        showError(parent, e.message());
        return Outcome::refused(e.message());
    }
}

} // namespace quorvel
