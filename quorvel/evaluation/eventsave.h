#pragma once

#include "core/outcome.h"
#include "cpevent.h"

#include <vector>

namespace quorvel {

class Database;

/// What the event window hands to "保存": the event's fields, the chosen form's name, the
/// evaluatee list as the grid holds it, and whether that list changed since it was loaded.
struct EventDraft
{
    CpEvent event;
    QString formName;
    std::vector<Evaluatee> evaluatees;
    bool listChanged = false;
};

/// The outcome of a save and the event's id (0 when a new event was refused).
struct EventSaveResult
{
    Outcome outcome;
    int eventId = 0;
};

/// Saves an event as "保存" does, all in one transaction: refuses without a form of the event's
/// kind; copies the form's rater categories with their count and its weights (as the decimals
/// they are); sets the kind's code; writes the event.
///
/// A list whose rows are the stored ones in their order, on their sheets, with only names
/// changed is renamed in place (evaluatee rows, result rows, the sheets' name lists): ballots
/// and results stay. Any other change of the list writes the evaluatees in list order, drops
/// the rows no longer listed, discards every sheet, ballot and result of the event and builds
/// the sheets and six empty result rows per evaluatee again.
///
/// Refuses (nothing written) a save that leaves a sheet with more evaluatees than the form's
/// ballot has places, naming the sheet. A failure leaves the event as it was and throws
/// DbError. On success `draft` holds the stored state (ids, form, unchanged list).
EventSaveResult saveEvent(Database &db, EventDraft &draft);

/// The number of stored ballots saving `draft` would discard (0 when the list is unchanged or
/// only renamed): the window asks "保存将删除已录入的N张选票和统计结果，是否继续？" first.
int ballotsDiscardedBySave(const Database &db, const EventDraft &draft);

/// The question asked before a save that discards `ballots` ballots.
QString discardQuestion(int ballots);

/// Whether the draft holds edits not saved yet: a changed list, or a field or form that differs
/// from the stored event (always for an event not stored yet).
bool hasPendingEdits(const Database &db, const EventDraft &draft);

/// "更新测评表": points the event to the current (not retired) form of its form's name.
/// Returns false when there is none.
bool updateToCurrentForm(Database &db, int eventId, const QString &formName);

} // namespace quorvel
