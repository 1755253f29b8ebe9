#pragma once

#include "ballotstore.h"
#include "core/outcome.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace quorvel {

class Database;
class Progress;

/// The choices of "机读卡读入".
struct BallotImportOptions
{
    static constexpr int FromFile = 0;
    /// "填表人类型：": FromFile ("从文件读取"), 1 … 4 a fixed category, -1 not chosen.
    int category = -1;
    /// "填表人类型未选时：": true "作为有效票" (category 0), false "做为无效票" (line skipped).
    bool invalidAsValid = true;
    /// "读入方式": false "从最后一页增量导入", true "清空并覆盖现有数据".
    bool replace = false;
    /// "Excel导入时最大读取" … "行".
    int maxRows = 999;
    /// "文件中包含填表人类别项".
    bool categoryColumn = false;
};

/// "读入文件": reads ballot lines into one sheet. The whole file is one change: when it cannot
/// be read or stored nothing of it is kept.
namespace BallotImport {

/// The dialog's checks in their order; refused with the message to show.
Outcome check(const QString &path, const BallotImportOptions &options);

/// The ballots lines give for a sheet of `positions` mark positions; *skipped counts the lines
/// left out as invalid ballots. The lines are cleaned ("$" removed, trimmed) and empty ones
/// dropped first.
std::vector<NewBallot> ballotsFromLines(const QStringList &lines, const BallotImportOptions &options, int positions,
                                        int *skipped = nullptr);

struct Result
{
    Outcome outcome;
    int firstOrd = 0; // number of the first ballot stored, 0 when none
    int stored = 0;
    int skipped = 0;
};

/// Stores lines already read (from a file, or recognised from scanned sheets) into the sheet;
/// the outcome's message says how many ballots were stored and how many lines skipped.
/// Refused, nothing stored, when the sheet has no mark positions (its form cannot be laid out)
/// or when no line gives a ballot and none was skipped by choice ("文件中没有可读入的选票："
/// and `shownName`). A line of only "#" is a blank ballot and counts as read.
Result importLines(Database &db, BallotStore &store, const QStringList &lines, const BallotImportOptions &options,
                   int positions, Progress &progress, const QString &shownName = {});

/// Reads the file (text when its extension is ".txt" in any case, otherwise a spreadsheet)
/// and stores its lines as importLines() does. Text files larger than TextFile::kMaxBytes or
/// that are not text are refused naming them. Spreadsheet rows read with a fixed category are
/// all stored with it (they carry no category character to judge). A database failure throws
/// DbError after rolling back.
Result importFile(Database &db, BallotStore &store, const QString &path, const BallotImportOptions &options,
                  int positions, Progress &progress);

} // namespace BallotImport

} // namespace quorvel
