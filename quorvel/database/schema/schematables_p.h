#pragma once

#include "tabledef.h"

// The table lists behind schemaTables(), one function per area of the program.
namespace quorvel::schemaparts {

QList<TableDef> configurationAndCadreTables();
QList<TableDef> formAndEvaluationTables();
QList<TableDef> recommendationQuestionnaireAndInspectionTables();
// The change log (from version 2.29).
QList<TableDef> changeLogTables();

} // namespace quorvel::schemaparts
