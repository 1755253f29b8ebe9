#pragma once

#include "ballots/ballotimport.h"
#include "ballots/ballotsheet.h"
#include "evaluation/cpevent.h"

#include <optional>

class QWidget;

namespace quorvel {

class BallotInputSession;
class Database;
class TForm5;

/// The input window's commands that read ballots in and write a sheet out: each runs its dialog
/// and messages over the logic that does the work. Database errors propagate to the caller's
/// guard, except the import's, which says that nothing of the file was stored.

/// "读入文件" of a chosen file: the ballot to show afterwards, or nothing when nothing was stored.
std::optional<int> importBallotFile(QWidget *parent, Database &db, BallotInputSession &session, const QString &path,
                                    const BallotImportOptions &options, int positionCount);
/// "粘贴录入": the ballot to show afterwards, or nothing when the dialog was cancelled.
std::optional<int> pasteBallots(Database &db, BallotInputSession &session, TForm5 &dialog);
/// "导出": the sheet's ballots as a card-reader text file.
void exportSheetBallots(QWidget *parent, const Database &db, const CpEvent &event, const BallotSheet &sheet);
/// "打印": fills the form's printing template for the sheet and opens it.
void printSheetTemplate(QWidget *parent, const Database &db, const CpEvent &event, const BallotSheet &sheet);

} // namespace quorvel
