#pragma once

#include "dbengine.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace quorvel {

/// Makes the functions that the program's statements use on both engines available on a
/// connection: Year(d), IsBlank(x) (true for null or empty text), and on SQLite
/// AgeYears(today, birth) (PostgreSQL computes the age with its own age()).
bool registerSqlFunctions(QSqlDatabase &db, DbEngine engine, QString *error);

/// A person's completed years on `today`: one more on each birthday (a birthday on 29 February
/// counts from 1 March in other years). The older day-zero arithmetic was a year short around
/// birthdays.
int ageYears(QDate today, QDate birth);

} // namespace quorvel
