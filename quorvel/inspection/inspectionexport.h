#pragma once

#include "core/outcome.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quorvel {

class Database;
class Progress;

/// The tables an export file holds, in the order the export fills them.
QStringList exportTables();

/// Writes the empty export template (the program's "DB/khOut.db") at `path`: the export tables
/// in the layout of the program's database, plus its configuration table with the version row.
/// Built beside the target and moved into place when complete. False with *error on failure.
bool createExportTemplateFile(const QString &path, QString *error);

/// The configuration row that marks a database file as an export of inspections.
QString exportMarkGroup(); // "考核系统"
QString exportMarkItem();  // "ExportFile"
/// True when the open database is an export file (carries the mark row).
bool isExportFile(const Database &db);

/// What an export wrote.
struct InspectionExportCounts
{
    int inspections = 0;
    int events = 0; // evaluation and recommendation events
    int forms = 0;  // forms written (each once)
};

/// True when the template at `path` holds every export table; an older template (written before
/// the evaluatee lists were exported) is rebuilt before use.
bool isCurrentExportTemplate(const QString &path);

/// "导出考核信息": writes the chosen inspections with everything that depends on them (findings,
/// persons, documents, events with their evaluatee lists, sheets, ballots and results, recommendation data, and
/// the forms the events use, each form once) into a new file at `path`, keys kept. The file is
/// built from the template `templatePath` (written first when missing) in a temporary file in
/// the target's folder and renamed to `path` only when complete, so a failed export leaves no
/// file of that name behind (an earlier file of that name stays as it was). Progress: one step
/// per copied table. Refused, with nothing written, for an id that names no inspection and for
/// a path naming the open database file or the template itself (renaming over either would
/// leave every later start or export on the wrong file).
Outcome exportInspections(const Database &db, const QList<int> &inspectionIds, const QString &path,
                          const QString &templatePath, Progress &progress, InspectionExportCounts *counts = nullptr);

} // namespace quorvel
