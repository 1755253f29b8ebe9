/*
 * Keeps the flag in the registry as "1" or "0"; any other value, or none, reads as off.
 */
#include "maintenancesetting.h"

#include "core/registry.h"

namespace quorvel {

namespace {
const QString kValue = QStringLiteral("ShowMaintenanceCommands");
}

bool maintenanceCommandsShown()
{
    return RegRead(kValue) == u"1";
}

void setMaintenanceCommandsShown(bool shown)
{
    RegWrite(kValue, shown ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace quorvel
