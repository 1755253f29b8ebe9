#pragma once

#include <QDate>
#include <QString>

#include <vector>

namespace quorvel {

class Database;

/// One inspection (考察考核) as the export dialog lists it.
struct InspectionRow
{
    int id = 0;
    QString khName;
    QString note;
    QDate khsjB;
    QString khbz;
    int events = 0; // evaluation and recommendation events (tb_cp.khID)
};

/// Every inspection, newest first.
std::vector<InspectionRow> inspections(const Database &db);

} // namespace quorvel
