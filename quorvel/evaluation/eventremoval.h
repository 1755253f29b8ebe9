#pragma once

namespace quorvel {

class Database;

/// "删除": removes an event with its evaluatees, sheets, ballots and results, in one
/// transaction.
void deleteEvent(Database &db, int eventId);

/// "清除数据": empties the event, cadre, unit, sheet, ballot and result tables, in one
/// transaction.
void clearEvaluationData(Database &db);

/// "重建测评对象序号": numbers the persons of every inspection 1, 2, 3 … in their order, writing
/// only the rows whose number changes, in one transaction. Returns the number of rows changed.
int renumberInspectionPersons(Database &db);

} // namespace quorvel
