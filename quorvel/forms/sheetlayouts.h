#pragma once

#include "sheetmodel.h"
#include "sheetsource.h"

// The sheet layouts of the form kinds: one small class per layout, each building its cells,
// name places and mark positions from a form in its constructor.

namespace quorvel {

/// Layout kind 1: indicators as rows (grouped when the form has groups), evaluatees as columns.
/// Mark position = evaluatee place × indicator count + indicator.
class TGbcpFrame : public SheetModel
{
public:
    explicit TGbcpFrame(const SheetSource &source);
    QString className() const override { return QStringLiteral("TGbcpFrame"); }
    /// The whole menu: "全部设为…", and "本行…"/"本列…" over an indicator or a column.
    SheetMenuContext menuAt(const QPoint &point) const override;

    static constexpr int kColumnStep = 86;
    static constexpr int kRowStep = 32;

private:
    std::vector<QRect> m_rowRects; // indicator text cells
    QRect m_gridRect;
    int m_columnsLeft = 0;
    int m_rowsTop = 0;
};

/// Layout kind 2, the opinion-survey sheet of one team: indicators as rows (grouped when the form
/// has groups), one answer column "评价意见" whose captions are the first indicator's option
/// meanings. One mark position per indicator; the unit line names the evaluatee.
class TBzCPFrame : public SheetModel
{
public:
    explicit TBzCPFrame(const SheetSource &source);
    QString className() const override { return QStringLiteral("TBzCPFrame"); }
    /// "全部设置为…" anywhere on the sheet.
    SheetMenuContext menuAt(const QPoint &point) const override;

    static constexpr int kRowStep = 24;
};

/// Layout kind 3, the satisfaction sheet of one evaluatee: numbered indicator rows and one
/// answer column whose four captions are the form's `a`-`d`; all four buttons are always shown.
class TMyDcFrame : public SheetModel
{
public:
    explicit TMyDcFrame(const SheetSource &source);
    QString className() const override { return QStringLiteral("TMyDcFrame"); }
    /// "全部设置为…" anywhere on the sheet.
    SheetMenuContext menuAt(const QPoint &point) const override;

    static constexpr int kRowStep = 24;
};

/// Layout kind 4: evaluatees as rows, indicators as columns (groups are not shown). No pop-up
/// menu. Mark position = evaluatee row × indicator count + indicator.
class TGbCP2Frame : public SheetModel
{
public:
    explicit TGbCP2Frame(const SheetSource &source);
    QString className() const override { return QStringLiteral("TGbCP2Frame"); }

    static constexpr int kColumnStep = 86;
    static constexpr int kRowStep = 32;
};

/// The extended format (code 31): evaluatees as rows, the form's grades (at most 8; further
/// rows are not shown) as columns. One mark position per evaluatee, "A" to "H". No pop-up menu;
/// the header keeps its own texts until set header gives them.
class TMCPFrame : public SheetModel
{
public:
    explicit TMCPFrame(const SheetSource &source);
    QString className() const override { return QStringLiteral("TMCPFrame"); }

    static constexpr int kMaxGrades = 8;
    static constexpr int kHeaderCellWidth = 80;
    static constexpr int kColumnStep = kHeaderCellWidth - 3;
    static constexpr int kRowStep = 30;
};

} // namespace quorvel
