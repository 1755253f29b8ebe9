#pragma once

#include "core/outcome.h"

#include <QList>
#include <QString>

#include <array>

namespace quorvel {

class Database;
class Progress;

/// Reads a range of rows of a cadre spreadsheet into `tb_cadre` ("Excel批量导入") and can place
/// every imported person in one unit.
///
/// Each row's name cell (trimmed) picks the person: a serving person (`classid` 0) of that name
/// is updated (the first one by id), otherwise a new person is added; a row without a name is
/// skipped and not counted. Every mapped field stores its trimmed cell text (empty cells store
/// empty text), month fields through the month-text normaliser, and the person goes through the
/// cadre save rules. With a unit, every imported person not yet placed there is placed after the
/// unit's last order, once.
///
/// The whole file is one change: when the save rules refuse a row (a birth month before 1900,
/// say) nothing of the file is kept and the message names the row, so the user corrects the file
/// and imports it again without being left with half of it.
class CadreSheetImport
{
public:
    /// One row of the mapping grid: its label and the `tb_cadre` column it fills.
    struct Field
    {
        QString label;
        QString column;
        bool monthText = false; // passed through the month-text normaliser
    };

    static constexpr int FieldCount = 19;
    /// The mapping grid's rows in their order; row 0 is the name ("姓名", `xm`).
    static const QList<Field> &fields();

    struct Request
    {
        QString filePath;
        /// Spreadsheet column number (1 = "A") of each field in fields() order; 0 = not read.
        std::array<int, FieldCount> columns{};
        int startRow = 2;
        int endRow = 100;
        /// Unit to place the imported persons in; 0 for none.
        int unitId = 0;
    };

    /// Column number of a letter "A".."Z" (1..26); 0 for empty or any other text.
    static int columnNumber(const QString &letter);
    /// Letter of a column number 1..26; empty otherwise.
    static QString columnLetter(int number);

    /// Runs the import. Refusals ("文件打开失败!", "查找的记录范围不能小于1!",
    /// "至少需要指定姓名列所在位置.", a file that is not a readable spreadsheet, a row refused by
    /// the save rules) change nothing; success reports "共导入" n "个干部信息!". Progress shows
    /// "正在打开Excel文件..." and then "正在导入数据..." with one step per row and is finished on
    /// every way out. A database failure throws DbError after rolling the file back.
    static Outcome run(Database &db, const Request &request, Progress &progress);
};

} // namespace quorvel
