/*
 * Maps each change-kind code to its caption through one table, which also sets the order all()
 * returns. It also lists the kinds after which stored evaluation results or recommendation tallies
 * no longer follow from their data.
 */
#include "changekind.h"

namespace quorvel::changekind {

using namespace Qt::StringLiterals;

namespace {

struct KindLabel
{
    const char16_t *kind;
    const char16_t *label;
};

// A kind added to changekind.h needs a row here as well. Without one, all() leaves it out and
// label() shows the raw code.
constexpr KindLabel kLabels[] = {
    {LogStarted, u"开始记录"},
    {BallotAdded, u"录入选票"},
    {BallotChanged, u"修改选票"},
    {BallotDeleted, u"删除选票"},
    {BallotsDeleted, u"删除多张选票"},
    {BallotsRenumbered, u"选票重新编号"},
    {BallotsCopied, u"复制选票"},
    {BallotsImported, u"导入选票"},
    {BallotsPasted, u"粘贴选票"},
    {EventCreated, u"新建测评"},
    {EvaluateesChanged, u"测评对象改动"},
    {EventSettingsChanged, u"测评表或权重改动"},
    {EventDeleted, u"删除测评"},
    {StatisticsRun, u"得票/得分统计"},
    {RecommendationBallotSaved, u"推荐票录入"},
    {RecommendationBallotsDeleted, u"删除推荐票"},
    {RecommendationBallotsCopied, u"复制推荐票"},
    {RecommendationTidied, u"整理录入"},
    {RecommendationPostsChanged, u"推荐职务改动"},
    {RecommendationTally, u"生成统计"},
    {AnswersImported, u"导入答卷"},
    {AnswersDeleted, u"删除答卷"},
    {DataRestored, u"数据恢复"},
    {InspectionsImported, u"导入考核信息"},
    {DataCleared, u"清除数据"},
};

} // namespace

QStringList all()
{
    QStringList kinds;
    for (const KindLabel &k : kLabels)
        kinds << QString::fromUtf16(k.kind);
    return kinds;
}

QString label(const QString &kind)
{
    for (const KindLabel &k : kLabels) {
        // This is a linear scan over the table. A kind that is not found falls through and is
        // returned unchanged.
        if (kind == QStringView(k.kind))
            return QString::fromUtf16(k.label);
    }
    return kind;
}

QStringList evaluationChanges()
{
    // BallotsRenumbered, EventCreated, EventDeleted and StatisticsRun are left out of this list.
    return {QString::fromUtf16(BallotAdded),         QString::fromUtf16(BallotChanged),
            QString::fromUtf16(BallotDeleted),       QString::fromUtf16(BallotsDeleted),
            QString::fromUtf16(BallotsCopied),       QString::fromUtf16(BallotsImported),
            QString::fromUtf16(BallotsPasted),       QString::fromUtf16(EvaluateesChanged),
            QString::fromUtf16(EventSettingsChanged)};
}

QStringList recommendationChanges()
{
    // RecommendationTidied and RecommendationTally are left out of this list.
    return {QString::fromUtf16(RecommendationBallotSaved), QString::fromUtf16(RecommendationBallotsDeleted),
            QString::fromUtf16(RecommendationBallotsCopied), QString::fromUtf16(RecommendationPostsChanged)};
}

} // namespace quorvel::changekind
