#pragma once

#include "core/office/griddescription.h"
#include "database/changelog/changelogrecord.h"

#include <vector>

namespace quorvel {

/// The entries as the "操作记录" window lists them and its export writes them: 序号, 时间 (local),
/// 操作人, 计算机, 对象, 操作, 说明, 改动前, 改动后, 校验值.
GridDescription changeLogGrid(const std::vector<ChangeLogRecord> &records);

} // namespace quorvel
