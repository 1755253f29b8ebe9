/*
 * Judges whether an event's stored results are stale from tb_changelog alone. It finds the seq of
 * the latest computation entry and counts later entries of the kinds that change what the results
 * are made of. evaluation and recommendation differ only in the computation kind and the list of
 * change kinds they pass.
 */
#include "staleresults.h"

#include "changekind.h"
#include "database/database.h"

namespace quorvel::StaleResults {

using namespace Qt::StringLiterals;

namespace {

bool changedSince(const Database &db, int cpid, const QString &computedKind, const QStringList &changeKinds)
{
    // With no computation entry, max() gives NULL, which reads as 0, so any change entry of the
    // listed kinds makes the results stale.
    const qint64 computed =
        db.scalar(u"select max(seq) from tb_changelog where cpid=? and kind=?"_s, {cpid, computedKind}).toLongLong();
    QString sql = u"select count(*) from tb_changelog where cpid=? and seq>? and kind in ("_s;
    QVariantList params{cpid, computed};
    // One placeholder per change kind, bound after cpid and the computed seq.
    for (qsizetype i = 0; i < changeKinds.size(); ++i) {
        sql += i == 0 ? u"?"_s : u",?"_s;
        params << changeKinds.at(i);
    }
    return db.scalar(sql + u')', params).toInt() > 0;
}

} // namespace

QString warning()
{
    return u"统计后选票或测评对象已有改动，请重新统计。"_s;
}

bool evaluation(const Database &db, int cpid)
{
    return changedSince(db, cpid, QString::fromUtf16(changekind::StatisticsRun), changekind::evaluationChanges());
}

bool recommendation(const Database &db, int cpid)
{
    return changedSince(db, cpid, QString::fromUtf16(changekind::RecommendationTally),
                        changekind::recommendationChanges());
}

} // namespace quorvel::StaleResults
