#pragma once

#include "core/outcome.h"

#include <QString>

#include <array>

namespace quorvel {

class Database;

/// A table cell of a Word template: table, row and column, each 1-99, stored as "t-r-c".
struct CellPos
{
    int table = 1;
    int row = 1;
    int column = 1;

    QString text() const;
    /// Splits "t-r-c" at "-"; parts that are missing or not numbers keep the defaults'.
    static CellPos parse(const QString &text, const CellPos &defaults);
    bool operator==(const CellPos &) const = default;
};

/// Bits of `outSel`: the parts of a sheet the printing fills.
enum CpDocPart { UnitPart = 1, CategoriesPart = 2, EvaluateesPart = 4, IndicatorsPart = 8 };

/// The printing-template setting of one form (its row of tb_cpbdoc), as the dialog edits it.
/// A new setting starts with the default cells 1-1-2, 1-2-1, 1-1-1 (categories 2-4), 2-1-2
/// and 2-2-2.
struct CpDocSetting
{
    bool stored = false; // a row exists
    QString fName;
    bool hasDocument = false;
    int outSel = 0;
    CellPos dwPos{1, 1, 2};
    std::array<CellPos, 4> tbrPos{CellPos{1, 2, 1}, CellPos{1, 1, 1}, CellPos{1, 1, 1}, CellPos{1, 1, 1}};
    CellPos dxPos{2, 1, 2};
    CellPos xmPos{2, 2, 2};
    int dxDire = 0;
    int xmDire = 0;
};

/// Reads the setting of a form, or the defaults of a new one.
CpDocSetting loadCpDocSetting(const Database &db, int formId);

/// Whether a template document of that name can be filled: only Word documents (.docx) can. An
/// older ".doc" (chosen now, or stored by an older version of the program) is refused with a
/// message saying to save it as ".docx" in Word first.
Outcome checkTemplateFileName(const QString &fileName);

/// The save of the dialog ("确定"). `pathText` is the path box; `browsed` says whether it was
/// chosen with "浏览" in this dialog. Refuses an empty path ("模板文件不存在"). Loads the
/// document's bytes and name only when it was browsed, differs from the stored name and exists
/// (a file that is no .docx document is refused, see checkTemplateFileName; so is keeping a
/// stored ".doc");
/// writes the cells of the ticked parts only (the others keep their stored text) and `outSel`
/// from the ticks. One transaction; database errors throw DbError.
Outcome saveCpDocSetting(Database &db, int formId, const CpDocSetting &setting, const QString &pathText, bool browsed);

/// The stored template document of a form (empty when there is none).
QByteArray cpDocTemplateBytes(const Database &db, int formId);

} // namespace quorvel
