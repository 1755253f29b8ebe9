#pragma once

#include "forms/cpbdesigner.h"

#include <QPixmap>

namespace quorvel {

/// The designer's small picture of a layout choice: "布局1" evaluatees as rows with a last
/// column "综合评价", "布局2" evaluatees as columns.
QPixmap layoutPicture(LayoutChoice layout);

} // namespace quorvel
