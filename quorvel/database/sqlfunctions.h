#pragma once

#include "dbengine.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace quorvel {

/// Makes the functions that the program's statements use on both engines available on a
/// connection: Year(d), IsBlank(x) (true for null or empty text) and AgeYears(today, birth).
bool registerSqlFunctions(QSqlDatabase &db, DbEngine engine, QString *error);

/// Whole years between a birth date and a reference date, computed the way the cadre lists
/// always have: the day difference read as a date counted from 1899-12-30, minus 1900 years.
int ageYears(QDate today, QDate birth);

} // namespace quorvel
