#pragma once

#include "resultcontext.h"
#include "resultgrid.h"
#include "statistics/singleindicatorbuild.h"

#include <vector>

namespace quorvel {

class Database;

/// "得票汇总": one row per evaluatee from the tb_CPS rows of kind `tbr`; bands "序号", "姓名",
/// "收回票数", "有效票数", then per indicator a band captioned with its text over one column per
/// grade it offers. Odd indicators (1st, 3rd, …) are shaded; counts of 0 are empty.
ResultGrid buildVoteSummary(const Database &db, const ResultContext &context, int tbr);

/// "得分汇总": "序号", "姓名", one score column per indicator and "总分" (the overall score f0);
/// scores of 0 are empty.
ResultGrid buildScoreSummary(const Database &db, const ResultContext &context, int tbr);

/// "单项对比": the single-indicator rows (buildSingleIndicator() of indicator indicatorIndex + 1) in
/// the banded grid ("参评人员", the indicator's band with
/// "得分" or "加权得分" and one band per grade; the fourth grade left out for three-grade forms).
ResultGrid buildIndicatorComparison(const ResultContext &context, int indicatorIndex, int tbr,
                                    const std::vector<CpDetailRow> &rows);

/// "单人成绩": the evaluatee's tb_CPS1 rows, one per indicator, with "合计" and one band per rater
/// category in use; `percent` shows each grade's share of the marked ballots ("得票%").
ResultGrid buildPersonResults(const Database &db, const ResultContext &context, int dxid, bool percent);

/// An evaluatee of the "单人成绩" list ("请选择测评对象").
struct EvaluateeChoice
{
    int dxid = 0;
    QString name;
};
/// The event's evaluatees in list order.
QList<EvaluateeChoice> evaluateeChoices(const Database &db, int eventId);

/// One evaluatee's overall score (f0) under each rater kind the report names: "全部填表人合计(加权)",
/// "全部填表人合计", then each category in use; kinds without a result row are left out.
struct OverallScore
{
    QString kind;
    double score = 0;
};
QList<OverallScore> overallScores(const Database &db, const ResultContext &context, int ord);

} // namespace quorvel
