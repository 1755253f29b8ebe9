#pragma once

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace quorvel {

/// One indicator of the designer's working copy: what the indicator dialog edits.
struct TCpItemData
{
    QString name;
    double weight = 1.0;
    int optionCount = 4; // 1 … 4
    std::array<int, 4> scores{100, 80, 60, 40};
    std::array<QString, 4> descriptions{QStringLiteral("优"), QStringLiteral("良"), QStringLiteral("中"),
                                        QStringLiteral("差")};

    bool operator==(const TCpItemData &) const = default;
};

/// An entry of the indicator tree. Group entries loaded from the database carry only their
/// caption (no record); entries made with the indicator dialog carry one.
struct IndicatorEntry
{
    QString caption;
    std::optional<TCpItemData> data;
    std::vector<IndicatorEntry> children;
};

using IndicatorTree = std::vector<IndicatorEntry>;

/// Deepest level of the tree: 0 when only first-level entries exist, 1 with second-level ones.
int treeDepth(const IndicatorTree &tree);

/// The option defaults of a new indicator: the options of the last entry (in tree order) that
/// carries a record, else four options "优" 100, "良" 80, "中" 60, "差" 40. Name and weight are
/// left at their defaults (empty, 1).
TCpItemData defaultItemFor(const IndicatorTree &tree);

} // namespace quorvel
