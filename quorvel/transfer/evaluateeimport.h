#pragma once

#include "keyedcopy.h"

namespace quorvel {

class Database;

/// How the evaluatee lists of the imported events came about.
struct EvaluateeImport
{
    int listsCopied = 0;  // taken from the export file's tb_cpdx rows
    int listsRebuilt = 0; // rebuilt from the result rows (file without tb_cpdx, or rows naming other keys)
};

/// Copies, for every imported event (`events`: the export file's event key → the receiving
/// database's), its evaluatee list (tb_cpdx) and its result rows (tb_CPS, tb_CPS1), with the
/// result rows' DXID pointing at the new evaluatee rows. The list is the file's own when every
/// result row of the event names one of its rows; otherwise (a file written before the lists
/// were exported, a legacy Jet file, results keyed by person rows) it is rebuilt from the overall
/// result rows (tbr 0: name t1, in `ord` order, sheet numbers from the event's sheets). An
/// evaluatee's cadre key `cid` is kept only when the receiving database has that cadre under
/// the same name. Runs inside the caller's transaction.
EvaluateeImport importEvaluateesAndResults(const Database &source, Database &target, const KeyRewrite &events);

} // namespace quorvel
