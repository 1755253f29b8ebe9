#pragma once

#include "answerfile.h"
#include "core/outcome.h"

#include <QString>

namespace quorvel {

class Database;
class Progress;

/// "数据导入": reads a result file of the scanner recognition program into `tb_wjdcP`.
///
/// Sheets are numbered on from the questionnaire's largest sheet number, under a lock held to
/// the end, so that two imports into one questionnaire never share numbers; every line or row
/// read uses up a number, also when it stores nothing. The t-th question (by id) takes the t-th
/// field or cell. A question with fewer than 1 allowed choice, or with options outside 1–15, is
/// refused by name before anything is read.
/// - Text files (".txt" in any case, UTF-8 or GBK, at most 256 MB): fields between "$" are
///   stored as they are (empty, "#" and "*" included), except that one longer than the question
///   allows follows the multiple-choice rule (AnswerFile::textAnswer); a line with fewer fields
///   than questions stores the fields it has.
/// - Any other file is read as a spreadsheet (.xls or .xlsx, first worksheet), rows 1 … at most
///   3000; cells go through AnswerFile::cellAnswer and empty answers store nothing.
///
/// The whole file is one change: a file that cannot be read, or a line or row that cannot be
/// stored, keeps nothing of the file, and the message names the line or rows, so a half-imported
/// file never skews the counts. Values are bound; rows are loaded in bulk.
class AnswerImport
{
public:
    static constexpr int MaxSpreadsheetRows = 3000;

    struct Request
    {
        int wjid = 0;
        QString filePath;
        QString group; // "分组名称", stored in `dw`; may be empty
        AnswerFile::MultiChoice multi = AnswerFile::MultiChoice::KeepFirst;
    };

    struct Result
    {
        Outcome outcome;
        int firstSheet = 0; // number of the first line or row
        int sheetsUsed = 0; // lines or rows read
        int answersStored = 0;
    };

    /// Runs the import ("正在读取测评结果", one step per line or row). A database failure throws
    /// DbError after rolling the file back.
    static Result run(Database &db, const Request &request, Progress &progress);
};

} // namespace quorvel
