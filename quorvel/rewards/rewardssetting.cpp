/*
 * Stores the navigation-group switch as the registry value ShowRewards, written as "1" or "0"; a
 * missing or any other value reads as off.
 */
#include "rewardssetting.h"

#include "core/registry.h"

namespace quorvel {

namespace {
const QString kValue = QStringLiteral("ShowRewards");
}

bool rewardsGroupShown()
{
    return RegRead(kValue) == u"1";
}

void setRewardsGroupShown(bool shown)
{
    RegWrite(kValue, shown ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace quorvel
