/*
 * Turns the cadre-link check into a yes-or-no refusal: when the check is not ok, its message is
 * shown and true returned.
 */
#include "linkguard.h"

#include "core/ui/messages.h"
#include "database/datamodule.h"
#include "cadres/cadrelist.h"

namespace quorvel {

bool refusedWhileLinked(const TDataM &data, QWidget *parent)
{
    const Outcome allowed = checkCadreLink(data.cadreLinkEnabled());
    if (allowed.ok)
        return false;
    showInfo(parent, allowed.message);
    return true;
}

} // namespace quorvel
