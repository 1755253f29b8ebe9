#pragma once

#include <QDateTime>

namespace quorvel {

class Database;

/// Number of evaluation events of the form that have ballots. Modifying such a form asks
/// first; deleting it retires it instead.
int evaluationsWithBallots(const Database &db, int formId);

enum class FormRemoval { Deleted, Retired };

/// The delete of the form list ("删除", after the window's confirmation): a form that no event
/// with ballots uses is deleted with its groups and indicators; otherwise it is retired
/// (`isold` true, `LastTime` = now) and stays for the events that use it. One transaction.
FormRemoval deleteOrRetireForm(Database &db, int formId, const QDateTime &now = QDateTime::currentDateTime());

} // namespace quorvel
