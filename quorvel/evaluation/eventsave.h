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
/// kind; copies the form's rater categories and weights; sets the kind's code; writes the
/// event. When the list changed it also writes the evaluatees in list order, drops the rows no
/// longer listed, discards every sheet, ballot and result of the event and builds the sheets
/// and six empty result rows per evaluatee again. A failure leaves the event as it was and
/// throws DbError. On success `draft` holds the stored state (ids, form, unchanged list).
EventSaveResult saveEvent(Database &db, EventDraft &draft);

/// "更新测评表": points the event to the current (not retired) form of its form's name.
/// Returns false when there is none.
bool updateToCurrentForm(Database &db, int eventId, const QString &formName);

} // namespace quorvel
