#pragma once

#include "cpbrecord.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace quorvel {

class Database;

/// An indicator group as a sheet shows it.
struct SheetGroup
{
    int id = 0;
    QString name;
    int iNum = 0;
};

/// An indicator (or, on an extended-format form, a grade) as a sheet shows it.
struct SheetIndicator
{
    int id = 0;
    int cpgId = 0;
    QString cpi;
    int itemnum = 0;
    std::array<QString, 4> idesc;
};

/// Everything a sheet is built from: the form row, its groups and its indicators in `ord` order.
struct SheetSource
{
    CpbRecord form;
    std::vector<SheetGroup> groups;
    std::vector<SheetIndicator> indicators;
};

/// Reads the form with its groups and indicators; nothing when the form does not exist.
std::optional<SheetSource> loadSheetSource(const Database &db, int formId);

} // namespace quorvel
