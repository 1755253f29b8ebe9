#pragma once

#include <QString>

#include <vector>

namespace quorvel {

class Database;
class Progress;

/// One evaluatee's line of the single-indicator table, shaped like a tb_CpDetail row (the
/// names are that table's columns). Counts of the four grades, the indicator's score, and each
/// grade's share of the marked ballots in percent.
struct CpDetailRow
{
    int CPID = 0;
    int ord = 0;      // the evaluatee's running number in the event
    QString text1;    // the evaluatee's name
    int allNum = 0;   // ballots issued (tb_cp.OutP)
    double score = 0; // f{indicator} of the result row
    int _as = 0;      // grade A
    int bs = 0;       // grade B
    int cs = 0;       // grade C
    int ds = 0;       // grade D; 0 when the form offers three grades
    int tValidP = 0;  // _as + bs + cs + ds
    int validP = 0;   // ballots of the evaluatee's sheet (ActiveP)
    double ap = 0;    // percentages, two decimals; 0 when tValidP is 0
    double bp = 0;
    double cp = 0;
    double dp = 0;
};

/// The single-indicator table of indicator `indicatorOrd` (its number on the form, 1 … n; 0
/// for the overall score) over the result rows of kind `tbr` (0 all ballots, 1 … 4 a rater
/// category, 5 weighted) of event `eventId`, in evaluatee order. Computed from what the last
/// statistics run stored; nothing is written. An unknown event or an indicator number outside
/// 0 … n gives no rows.
std::vector<CpDetailRow> buildSingleIndicator(const Database &db, int eventId, int indicatorOrd, int tbr,
                                              Progress &progress);

} // namespace quorvel
