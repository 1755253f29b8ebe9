#pragma once

#include "tjevent.h"

#include <QString>

#include <vector>

namespace quorvel {

class Database;

/// "整理录入" without its question: deletes the page rows of blank ballots and numbers the
/// ballots with votes 1..m in their order, in one transaction. Returns the rater category of
/// each remaining page row in ballot order (what the report lists).
std::vector<int> tidyBallots(Database &db, int eventId);

/// The text of "得票统计.log" for those page categories: a line per page, two empty lines, the
/// total, one line per category 1-6 and the ballots without a category; tab-separated.
QString tidyLogText(const TjEvent &event, const std::vector<int> &pageCategories);

/// Writes the report as UTF-8 with a byte-order mark, whole or not at all. False with *error
/// when it cannot be written.
bool writeTidyLog(const QString &path, const QString &text, QString *error);

/// The report's file name in the data folder.
QString tidyLogFileName(); // "得票统计.log"

} // namespace quorvel
