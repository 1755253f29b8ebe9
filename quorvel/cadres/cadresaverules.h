#pragma once

#include "core/outcome.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QVariant>

namespace quorvel {

class Database;

/// The values of one person (`tb_cadre`) by column name, as the cadre window or the
/// spreadsheet import collected them. Only the columns present are written.
using CadreFields = QMap<QString, QVariant>;

/// Reads month text ("1980.03", "80.3", "1980-3") into the first day of that month. A two-digit
/// year is read as this century when it is not later than the current year's two digits, else
/// as the last century ("05" → 2005, "80" → 1980 in 2010). Invalid text gives an invalid date.
QDate monthTextToDate(const QString &monthText, QDate today = QDate::currentDate());

/// Age label of the cadre window: whole years at `today` followed by "岁", or " 岁" without a
/// birth month.
QString ageLabelText(const QString &csnyStr, QDate today = QDate::currentDate());

/// The cadre save rules, shared by the cadre window and the spreadsheet import.
class CadreSaveRules
{
public:
    /// Checks and completes the values in place: the name is required; each month text sets its
    /// date column (null when empty) and a date before 1900 or an unreadable one is refused with
    /// its message; `py` from the name; trailing blanks off the two school fields; the highest
    /// education (`gxl`, `gxlxx`) from in-service or else full-time education; a missing
    /// `classid` becomes 0. Nothing is written.
    static Outcome apply(CadreFields &fields, QDate today = QDate::currentDate());

    struct SaveResult
    {
        Outcome outcome;
        int cadreId = 0; // the saved person (the database's new key for a new one)
    };

    /// Applies the rules and writes the person: a new row when cadreId is 0, else an update of
    /// that row. Column names are taken only from the table's own columns.
    static SaveResult save(Database &db, int cadreId, CadreFields fields, QDate today = QDate::currentDate());
};

} // namespace quorvel
