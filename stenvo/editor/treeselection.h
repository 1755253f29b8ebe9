#pragma once

namespace stenvo {

// Levels of the template tree: the table, an output item, a recognition item, a point.
enum class NodeLevel { None = -1, Table = 0, OutputItem = 1, RecItem = 2, Point = 3 };

// The node selected in the tree: its level and the zero-based indices of its output
// item, recognition item and point among their siblings (-1 where not applicable).
struct TreeSelection
{
    NodeLevel level = NodeLevel::None;
    int outputItem = -1;
    int recItem = -1;
    int point = -1;

    static TreeSelection none() { return {}; }
    static TreeSelection table() { return {NodeLevel::Table, -1, -1, -1}; }
    static TreeSelection outputItemAt(int o) { return {NodeLevel::OutputItem, o, -1, -1}; }
    static TreeSelection recItemAt(int o, int r) { return {NodeLevel::RecItem, o, r, -1}; }
    static TreeSelection pointAt(int o, int r, int p) { return {NodeLevel::Point, o, r, p}; }

    bool operator==(const TreeSelection &) const = default;
};

} // namespace stenvo
