#pragma once

#include <optional>
#include <utility>

class QWidget;

namespace quorvel {

/// "复制页": "当前页复制" count "份", "从" first "到" last; first and last preset. The count and the
/// last ballot follow each other. First and last on "确定".
std::optional<std::pair<int, int>> askCopyPages(QWidget *parent, int preset);

/// "删除页": "确认删除从" first "到" last, both preset to the current ballot.
std::optional<std::pair<int, int>> askDeletePages(QWidget *parent, int current);

} // namespace quorvel
