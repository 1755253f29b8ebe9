#pragma once

#include <QList>
#include <QString>

namespace quorvel {

class Database;

/// One entry of a code list shown as a tree: its shown text, its code and row id, and the
/// entries below it.
struct CodeTreeNode
{
    QString shown; // DMShow
    QString code;  // DM
    int id = 0;
    QList<CodeTreeNode> children;
};

/// The codes of a named list (tb_DMJ) below the top level whose code starts with `codePrefix`
/// (all when empty), in level and row order, as a forest: a code without a parent (PDM) is a
/// top entry, a code whose parent is among the read codes goes under it, and one whose parent
/// is not read is shown at the top so that nothing read is lost.
QList<CodeTreeNode> readCodeTree(const Database &db, const QString &list, const QString &codePrefix);

} // namespace quorvel
