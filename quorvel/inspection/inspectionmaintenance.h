#pragma once

#include <QString>
#include <QStringList>

namespace quorvel {

class Database;
class Progress;

/// "考察数据升级": re-keys the result rows of every inspection's evaluations from the person's
/// own key to the inspection's person row, in one transaction. Each result row is rewritten at
/// most once, by its original key; events whose result rows already name their own evaluatee
/// rows (tb_cpdx) are left alone. Returns the number of result rows changed.
int upgradeInspectionData(Database &db, Progress &progress);

/// "分析文档材料大小": the report lines of the stored documents whose content is empty: for each,
/// the inspection that links it (name, three blanks, team), the file name and a rule.
QStringList emptyDocumentReport(const Database &db, Progress &progress);

/// Writes report lines as a UTF-8 text file (a line break after each line); false with *error.
bool writeReportFile(const QString &path, const QStringList &lines, QString *error);

} // namespace quorvel
