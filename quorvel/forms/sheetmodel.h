#pragma once

#include "sheetsource.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <qnamespace.h>

#include <array>
#include <optional>
#include <vector>

namespace quorvel {

/// Text flags of a centred, word-wrapped cell.
constexpr int kCentredWrapped = int(Qt::AlignCenter) | int(Qt::TextWordWrap);

/// A framed text of a sheet: a column heading, an indicator, a name cell, a grid cell.
struct SheetCell
{
    QRect rect;
    QString text;
    int flags = kCentredWrapped;
    bool framed = true;
};

/// One grade button ("[A]" …) of a mark position.
struct SheetButton
{
    QRect rect;
    int position = 0; // 0-based mark position
    int option = 0;   // 0 is "A"
};

/// One rater-category box of the header: the tick square and its name.
struct CategoryBox
{
    QRect tick;
    QRect label;
};

/// What the sheet's pop-up menu offers at a point of the sheet.
struct SheetMenuContext
{
    bool available = false;       // the layout has a pop-up menu at all
    bool perRowAndColumn = false; // "本行…" and "本列…" exist (evaluatees as columns)
    int row = -1;                 // indicator under the point, -1 for none
    int column = -1;              // evaluatee place under the point, -1 for none
};

/// The widget-free ballot sheet of one form: its geometry (computed once when built), its header
/// texts, the evaluatee names, the ticked rater category and the chosen button of every mark
/// position. The five layouts derive from it and only build the geometry; marks, categories,
/// names and the pop-up menu's commands work the same for all. Nothing is written to the
/// database by a sheet.
class SheetModel
{
public:
    virtual ~SheetModel();
    SheetModel(const SheetModel &) = delete;
    SheetModel &operator=(const SheetModel &) = delete;

    /// The layout's class name ("TGbcpFrame" …).
    virtual QString className() const = 0;

    /// Width and height of the sheet, computed when it was built.
    QSize size() const { return m_size; }

    // Header ---------------------------------------------------------------------------------
    QString title() const { return m_title; }
    QString unitLabel() const { return m_unitLabel; }
    QString unitText() const { return m_unitText; }
    const std::array<QString, 4> &categoryNames() const { return m_categoryNames; }
    /// Texts of the unit line and of the four category names.
    void setHeader(const QString &unit, const std::array<QString, 4> &categoryNames);

    // Evaluatees -----------------------------------------------------------------------------
    /// Whether the layout shows evaluatee names (not the single-evaluatee sheets).
    bool acceptsNames() const { return m_acceptsNames; }
    /// Clears every name cell and fills them from the list, one per evaluatee place; names
    /// beyond the places are ignored. Ignored by layouts without names.
    void setNames(const QStringList &names);
    /// The names filled, at most one per place.
    const QStringList &names() const { return m_names; }
    /// Evaluatee places of the sheet (`mNum`, 1 on single-evaluatee sheets).
    int places() const { return m_places; }
    /// Mark positions per evaluatee: the indicator count, 1 on the extended format.
    int positionsPerPlace() const { return m_perPlace; }
    /// Every mark position of the sheet, in use or not.
    int totalPositions() const { return m_places * m_perPlace; }
    /// Mark positions in use: named places × positions per place (all positions on
    /// single-evaluatee sheets).
    int positionCount() const;

    // Rater category -------------------------------------------------------------------------
    /// Category boxes 1..count can be ticked by a click; the others are disabled.
    void setCategoryCount(int count);
    int categoryCount() const { return m_categoryCount; }
    bool categoryEnabled(int category) const { return category >= 1 && category <= m_categoryCount; }
    /// Ticks box 1-4 (clearing the others) or none with 0; other values tick none.
    void setCategory(int category);
    int category() const { return m_category; }
    /// A click on a box: ticks it, or clears it when it was ticked; disabled boxes ignore it.
    void clickCategory(int category);

    // Marks ----------------------------------------------------------------------------------
    /// Clears every cell, then chooses for each position of the string that exists on the
    /// sheet the shown button whose letter equals that position's character. While quick entry
    /// is open, positions the string reaches but whose character chose nothing are highlighted.
    void setMarks(const QString &marks);
    /// One character per position of the sheet ("*" where nothing is chosen); the empty
    /// string when nothing at all is chosen.
    QString marks() const;
    /// The chosen option of a position (0 = "A"), -1 for none.
    int chosen(int position) const;
    /// Options shown at a position; the buttons beyond are hidden and never chosen.
    int optionsShown(int position) const;
    /// Buttons per position that the layout draws, shown or hidden (4, or the grade count).
    int optionsPerPosition() const { return m_optionsPerPosition; }
    /// A click on a shown button: chooses it and clears the others of its cell, or clears it
    /// when it was chosen.
    void clickButton(int position, int option);
    /// Whether a position is marked light blue (reached by quick entry, left unmarked).
    bool highlighted(int position) const;
    void setQuickEntryOpen(bool open);
    bool quickEntryOpen() const { return m_quickEntryOpen; }

    // Pop-up menu ----------------------------------------------------------------------------
    /// What the menu offers at a point; layouts without a menu answer "not available".
    virtual SheetMenuContext menuAt(const QPoint &point) const;
    /// "仅修改未选择项": while on (the start), the menu commands change only unmarked cells.
    bool onlyUnmarked() const { return m_onlyUnmarked; }
    void setOnlyUnmarked(bool on) { m_onlyUnmarked = on; }
    /// "全部设为…": every position of a named place (every position on single-evaluatee sheets).
    void setAll(QChar grade);
    /// "本行统一设置为…": one indicator in every named place.
    void setRow(int indicator, QChar grade);
    /// "本列统一设置为…": every indicator of one place, if it carries a name.
    void setColumn(int place, QChar grade);

    // Geometry for drawing and hit tests -----------------------------------------------------
    QRect titleRect() const { return m_titleRect; }
    QRect unitLabelRect() const { return m_unitLabelRect; }
    QRect unitTextRect() const { return m_unitTextRect; }
    QRect categoryLabelRect() const { return m_categoryLabelRect; }
    const std::array<CategoryBox, 4> &categoryBoxes() const { return m_categoryBoxes; }
    const std::vector<SheetCell> &cells() const { return m_cells; }
    const std::vector<QRect> &nameRects() const { return m_nameRects; }
    const std::vector<SheetButton> &buttons() const { return m_buttons; }
    /// The shown button at a point.
    std::optional<SheetButton> buttonAt(const QPoint &point) const;
    /// The category box (1-4) whose tick or name lies at a point, 0 for none.
    int categoryAt(const QPoint &point) const;
    /// The letter of an option ("A" for 0).
    static QChar letter(int option) { return QChar(u'A' + option); }

protected:
    SheetModel(QString title, QString unitLabel, int places, int perPlace, int optionsPerPosition, bool acceptsNames);
    /// A sheet of a form: the form's title (the layout's default title when it has none), its
    /// unit line and its rater-category names.
    SheetModel(const SheetSource &source, const QString &defaultTitle, const QString &unitLabel, int places,
               int optionsPerPosition, bool acceptsNames);

    static constexpr int kLeft = 8;
    static constexpr int kGridTop = 110;

    void addCell(const QRect &rect, const QString &text, int flags = kCentredWrapped);
    void addNameRect(const QRect &rect) { m_nameRects.push_back(rect); }
    /// Sets how many options a position shows and adds its buttons (hidden ones are kept out).
    void addPosition(int position, int shown, const std::vector<QRect> &buttonRects);
    /// Lays out title, unit line and category boxes for a sheet of the given grid size.
    void finish(int gridWidth, int height);

    int placeOf(int position) const { return position / m_perPlace; }
    bool placeNamed(int place) const;
    void applyGrade(int position, QChar grade);

private:
    QString m_title;
    QString m_unitLabel;
    QString m_unitText;
    std::array<QString, 4> m_categoryNames;
    QStringList m_names;
    int m_places;
    int m_perPlace;
    int m_optionsPerPosition;
    bool m_acceptsNames;
    int m_categoryCount = 4;
    int m_category = 0;
    bool m_quickEntryOpen = false;
    bool m_onlyUnmarked = true;
    std::vector<int> m_shown;
    std::vector<int> m_chosen;
    std::vector<bool> m_highlighted;
    QSize m_size;
    QRect m_titleRect;
    QRect m_unitLabelRect;
    QRect m_unitTextRect;
    QRect m_categoryLabelRect;
    std::array<CategoryBox, 4> m_categoryBoxes;
    std::vector<SheetCell> m_cells;
    std::vector<QRect> m_nameRects;
    std::vector<SheetButton> m_buttons;
};

} // namespace quorvel
