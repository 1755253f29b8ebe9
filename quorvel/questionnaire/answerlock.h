#pragma once

namespace quorvel {

class Database;

/// Serialises the imports into one questionnaire between computers: held until the open
/// transaction ends, so that a second import reads the highest sheet number only after the first
/// has stored its sheets, and numbers on after them. On the server an advisory lock keyed by the
/// questionnaire; on SQLite a no-op write that takes the database's write lock at once (instead
/// of failing at the first insert when two writers started together). Call inside a transaction.
void lockQuestionnaireAnswers(Database &db, int wjid);

} // namespace quorvel
