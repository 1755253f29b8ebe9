#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

class Database;

/// How often each distinct answer (`tts`) was given, per question id.
using AnswerCounts = QHash<int, QHash<QString, int>>;

/// Counts the stored answers of a questionnaire, of the given sheets only when `sheets` is set.
/// A server groups the rows itself and sends the distinct answers; SQLite would sort every row
/// to group them, so its rows are read once through the connection's own handle and counted
/// here, which is several times faster. Throws DbError when a statement fails.
AnswerCounts countAnswers(const Database &db, int wjid, const std::optional<QList<int>> &sheets);

} // namespace quorvel
