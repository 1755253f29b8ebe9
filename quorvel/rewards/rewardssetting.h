#pragma once

namespace quorvel {

/// The setting "显示奖惩管理": whether the main window's navigation bar shows the group
/// "奖惩管理". Off by default; remembered for the next start.
bool rewardsGroupShown();
void setRewardsGroupShown(bool shown);

} // namespace quorvel
