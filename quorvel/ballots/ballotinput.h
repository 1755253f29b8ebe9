#pragma once

#include "ballotpaste.h"
#include "ballotsheet.h"
#include "ballotstore.h"
#include "evaluation/cpevent.h"

#include <QString>
#include <QStringList>

#include <array>

namespace quorvel {

class Database;
class Progress;

/// What the ballot input window shows of an event and its sheets, worked out without widgets.
namespace BallotInput {

/// Why ballots of the event cannot be typed, or empty text when they can. `formRefusal` is what
/// building the form's sheet said when it failed ("测评表过大，无法显示…"); empty when it was built
/// or gave no reason.
QString refusal(bool eventFound, bool formBuilt, const QString &formRefusal, int sheetCount);

/// The header of a sheet: its only evaluatee on the layouts that show no names (one person per
/// ballot), else the event's unit.
QString headerText(const CpEvent &event, const BallotSheet &sheet, bool layoutShowsNames);

/// Names of categories 1 … tbrlbs, for the quick-entry list.
QStringList categoryNames(const CpEvent &event);

/// The captions of the four category counters: the category's name, or "类型1" … when empty.
std::array<QString, 4> counterCaptions(const CpEvent &event);

/// The counters' texts: "共计录入：", "非空白票：", "空白票：", categories 1 … 4, then
/// "<无填表人类别>"; a counter without rows is empty.
std::array<QString, 8> counterTexts(const BallotCounts &counts);

/// The ballot to show after `stored` ballots were stored from number `first` on: the last of
/// them, or `current` when none was stored.
int ballotAfterStoring(int first, int stored, int current);

/// What a key typed in the input window does: PageUp and PageDown page through the ballots;
/// the letters A … D and the keypad digits 1 … 4 open the quick-entry window.
enum class InputKey { Other, PreviousBallot, NextBallot, QuickEntry };
InputKey inputKeyOf(int key, bool keypad);

/// "粘贴录入": remembers the positions rule, reads the pasted lines and stores their ballots after
/// the sheet's last one. Returns the number of the first stored ballot and how many were stored.
struct PasteResult
{
    int first = 0;
    int stored = 0;
};
PasteResult storePastedLines(Database &db, BallotStore &store, const QStringList &lines, const QString &rule,
                             const BallotPaste::CategoryChoice &choice, Progress &progress);
/// The positions rule remembered from the last paste.
QString rememberedPasteRule(const Database &db);

} // namespace BallotInput

} // namespace quorvel
