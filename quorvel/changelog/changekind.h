#pragma once

#include <QString>
#include <QStringList>

namespace quorvel {

/// The kinds of change the log records, as stored in `tb_changelog.kind`.
namespace changekind {

inline constexpr char16_t LogStarted[] = u"log-started";
// Evaluation ballots (tb_CPInput)
inline constexpr char16_t BallotAdded[] = u"ballot-added";
inline constexpr char16_t BallotChanged[] = u"ballot-changed";
inline constexpr char16_t BallotDeleted[] = u"ballot-deleted";
inline constexpr char16_t BallotsDeleted[] = u"ballots-deleted";
inline constexpr char16_t BallotsRenumbered[] = u"ballots-renumbered";
inline constexpr char16_t BallotsCopied[] = u"ballots-copied";
inline constexpr char16_t BallotsImported[] = u"ballots-imported";
inline constexpr char16_t BallotsPasted[] = u"ballots-pasted";
// Evaluation events
inline constexpr char16_t EventCreated[] = u"event-created";
inline constexpr char16_t EvaluateesChanged[] = u"evaluatees-changed";
inline constexpr char16_t EventSettingsChanged[] = u"event-settings";
inline constexpr char16_t EventDeleted[] = u"event-deleted";
inline constexpr char16_t StatisticsRun[] = u"statistics-run";
// Recommendations
inline constexpr char16_t RecommendationBallotSaved[] = u"rec-ballot-saved";
inline constexpr char16_t RecommendationBallotsDeleted[] = u"rec-ballots-deleted";
inline constexpr char16_t RecommendationBallotsCopied[] = u"rec-ballots-copied";
inline constexpr char16_t RecommendationTidied[] = u"rec-tidy";
inline constexpr char16_t RecommendationPostsChanged[] = u"rec-posts-changed";
inline constexpr char16_t RecommendationTally[] = u"rec-tally";
// Questionnaires
inline constexpr char16_t AnswersImported[] = u"answers-imported";
inline constexpr char16_t AnswersDeleted[] = u"answers-deleted";
// The whole database
inline constexpr char16_t DataRestored[] = u"data-restored";
inline constexpr char16_t InspectionsImported[] = u"inspections-imported";
inline constexpr char16_t DataCleared[] = u"data-cleared";

/// Every kind, in the order the log window's filter lists them.
QStringList all();
/// The caption shown for a kind ("录入选票" …); the code itself for a kind this program does
/// not know.
QString label(const QString &kind);

/// Kinds after which an evaluation event's stored results no longer follow from its data:
/// ballots, evaluatee list, form and weights.
QStringList evaluationChanges();
/// Kinds after which a recommendation's tally no longer follows from its votes and posts.
QStringList recommendationChanges();

} // namespace changekind

} // namespace quorvel
