#pragma once

namespace quorvel {

/// The setting "显示维护命令": whether the main window shows the maintenance commands of the
/// inspection records ("考察数据升级", "分析文档材料大小", "评语助手编辑器"). Off by default.
bool maintenanceCommandsShown();
void setMaintenanceCommandsShown(bool shown);

} // namespace quorvel
