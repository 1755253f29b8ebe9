/*
 * Holds the sheet state that all layouts share in three parallel per-position vectors: options
 * shown, chosen option (-1 for none) and highlight. The constructor sizes them to places ×
 * indicators. A layout then calls addPosition for each position it draws and finish once to fix
 * the size and header rectangles; a position never given addPosition shows 0 options and cannot be
 * chosen. Marks travel as one letter per position, read by setMarks and written by marks. The menu
 * commands all go through applyGrade, which honours onlyUnmarked.
 */
#include "sheetmodel.h"

#include <algorithm>

namespace quorvel {

SheetModel::SheetModel(QString title, QString unitLabel, int places, int perPlace, int optionsPerPosition,
                       bool acceptsNames)
    : m_title(std::move(title))
    , m_unitLabel(std::move(unitLabel))
    , m_places(std::max(places, 1))
    , m_perPlace(std::max(perPlace, 0))
    , m_optionsPerPosition(optionsPerPosition)
    , m_acceptsNames(acceptsNames)
{
    // The product is taken in size_t so that the vector sizes cannot go negative.
    const size_t total = size_t(m_places) * size_t(m_perPlace);
    m_shown.assign(total, 0);
    m_chosen.assign(total, -1);
    m_highlighted.assign(total, false);
}

SheetModel::SheetModel(const SheetSource &source, const QString &defaultTitle, const QString &unitLabel, int places,
                       int optionsPerPosition, bool acceptsNames)
    : SheetModel(source.form.title.isEmpty() ? defaultTitle : source.form.title, unitLabel, places,
                 int(source.indicators.size()), optionsPerPosition, acceptsNames)
{
    m_unitText = source.form.dw;
    m_categoryNames = source.form.tbrlb;
}

SheetModel::~SheetModel() = default;

void SheetModel::setHeader(const QString &unit, const std::array<QString, 4> &categoryNames)
{
    m_unitText = unit;
    m_categoryNames = categoryNames;
}

void SheetModel::setNames(const QStringList &names)
{
    if (!m_acceptsNames)
        return;
    // Extra names beyond the places are dropped. With fewer names, the later places stay unnamed
    // and the menu commands skip them.
    m_names = names.mid(0, m_places);
}

int SheetModel::positionCount() const
{
    if (!m_acceptsNames)
        return totalPositions();
    // Example: 3 names on a sheet of 10 indicators give 30 positions in use.
    return int(m_names.size()) * m_perPlace;
}

void SheetModel::setCategoryCount(int count)
{
    m_categoryCount = std::clamp(count, 0, 4);
}

void SheetModel::setCategory(int category)
{
    m_category = category >= 1 && category <= 4 ? category : 0;
}

void SheetModel::clickCategory(int category)
{
    if (!categoryEnabled(category))
        return;
    // A second click on the ticked box clears it, leaving no category ticked.
    m_category = m_category == category ? 0 : category;
}

void SheetModel::setMarks(const QString &marks)
{
    std::fill(m_chosen.begin(), m_chosen.end(), -1);
    std::fill(m_highlighted.begin(), m_highlighted.end(), false);
    // A shorter string leaves the remaining positions unchosen; characters beyond totalPositions
    // are ignored.
    const int reach = std::min(int(marks.size()), totalPositions());
    for (int p = 0; p < reach; ++p) {
        // "B" gives option 1. "*" and lowercase letters give a value outside 0 to shown−1, as does
        // "D" where only 3 options are shown, so that position stays unchosen.
        const int option = marks.at(p).unicode() - u'A';
        if (option >= 0 && option < m_shown[p])
            m_chosen[p] = option;
        else if (m_quickEntryOpen)
            m_highlighted[p] = true;
    }
}

QString SheetModel::marks() const
{
    QString text;
    text.reserve(totalPositions());
    bool any = false;
    for (int option : m_chosen) {
        any = any || option >= 0;
        // Example: chosen {0, -1, 2} gives "A*C". When every entry is -1 the result is the empty
        // string, not "***".
        text += option >= 0 ? letter(option) : QChar(u'*');
    }
    return any ? text : QString();
}

int SheetModel::chosen(int position) const
{
    return position >= 0 && position < totalPositions() ? m_chosen[position] : -1;
}

int SheetModel::optionsShown(int position) const
{
    return position >= 0 && position < totalPositions() ? m_shown[position] : 0;
}

void SheetModel::clickButton(int position, int option)
{
    if (position < 0 || position >= totalPositions() || option < 0 || option >= m_shown[position])
        return;
    // Clicking the chosen button again clears it. Any click also removes the quick-entry highlight
    // of that position.
    m_chosen[position] = m_chosen[position] == option ? -1 : option;
    m_highlighted[position] = false;
}

bool SheetModel::highlighted(int position) const
{
    return position >= 0 && position < totalPositions() && m_highlighted[position];
}

void SheetModel::setQuickEntryOpen(bool open)
{
    m_quickEntryOpen = open;
    // Closing quick entry clears every highlight. Opening it sets none; only a later setMarks
    // highlights positions.
    if (!open)
        std::fill(m_highlighted.begin(), m_highlighted.end(), false);
}

SheetMenuContext SheetModel::menuAt(const QPoint &) const
{
    return {};
}

bool SheetModel::placeNamed(int place) const
{
    // Sheets without names count every place as named. Otherwise a place is named when its index
    // is below the number of names given.
    return !m_acceptsNames || place < m_names.size();
}

void SheetModel::applyGrade(int position, QChar grade)
{
    // The caller must pass a position within totalPositions: m_shown is indexed without a range
    // check. A grade letter outside the shown options changes nothing.
    const int option = grade.unicode() - u'A';
    if (option < 0 || option >= m_shown[position])
        return; // a grade the indicator does not offer
    // While onlyUnmarked is on, an existing choice is kept and only unchosen positions take the
    // grade.
    if (m_onlyUnmarked && m_chosen[position] >= 0)
        return;
    m_chosen[position] = option;
    m_highlighted[position] = false;
}

void SheetModel::setAll(QChar grade)
{
    for (int p = 0; p < totalPositions(); ++p) {
        // The loop only runs when perPlace is above 0, so placeOf never divides by zero.
        if (placeNamed(placeOf(p)))
            applyGrade(p, grade);
    }
}

void SheetModel::setRow(int indicator, QChar grade)
{
    if (indicator < 0 || indicator >= m_perPlace)
        return;
    for (int place = 0; place < m_places; ++place) {
        if (placeNamed(place))
            applyGrade(place * m_perPlace + indicator, grade);
    }
}

void SheetModel::setColumn(int place, QChar grade)
{
    if (place < 0 || place >= m_places || !placeNamed(place))
        return;
    for (int i = 0; i < m_perPlace; ++i)
        applyGrade(place * m_perPlace + i, grade);
}

std::optional<SheetButton> SheetModel::buttonAt(const QPoint &point) const
{
    // The first button added whose rectangle holds the point wins. Only shown buttons are in
    // m_buttons, so hidden ones are never hit.
    for (const SheetButton &button : m_buttons) {
        if (button.rect.contains(point))
            return button;
    }
    return std::nullopt;
}

int SheetModel::categoryAt(const QPoint &point) const
{
    for (int i = 0; i < 4; ++i) {
        // Both the tick square and the name rectangle count as hits. The result is 1-based to
        // match setCategory and clickCategory.
        if (m_categoryBoxes[i].tick.contains(point) || m_categoryBoxes[i].label.contains(point))
            return i + 1;
    }
    return 0;
}

void SheetModel::addCell(const QRect &rect, const QString &text, int flags)
{
    m_cells.push_back({rect, text, flags, true});
}

void SheetModel::addPosition(int position, int shown, const std::vector<QRect> &buttonRects)
{
    if (position < 0 || position >= totalPositions())
        return;
    // shown is held within 0 to optionsPerPosition. Fewer rectangles than shown options add fewer
    // buttons, but setMarks may still choose the options that have no button.
    m_shown[position] = std::clamp(shown, 0, m_optionsPerPosition);
    for (int option = 0; option < m_shown[position] && option < int(buttonRects.size()); ++option)
        m_buttons.push_back({buttonRects[option], position, option});
}

void SheetModel::finish(int gridWidth, int height)
{
    // The header needs 580 pixels; a narrower grid (a few grades) is widened to it.
    constexpr int kHeaderWidth = 580;
    // The result is at least 580 wide: a grid of 400 gives a 580-wide sheet and a grid of 900
    // keeps 900.
    const int width = std::max(gridWidth, kHeaderWidth);
    m_size = QSize(width, height);
    m_titleRect = QRect(kLeft, 8, width - 2 * kLeft, 36);
    m_unitLabelRect = QRect(kLeft, 52, 84, 22);
    // The unit text is at most 360 wide: at width 580, min(580 − 8 − 92, 360) = 360.
    m_unitTextRect = QRect(kLeft + 84, 52, std::min(width - kLeft - 92, 360), 22);
    m_categoryLabelRect = QRect(kLeft, 80, 84, 22);
    for (int i = 0; i < 4; ++i) {
        // The boxes start at x = 92 and are 120 apart (92, 212, 332, 452). The fourth name ends at
        // 568, inside the 580 minimum width.
        const int x = kLeft + 84 + i * 120;
        m_categoryBoxes[i] = {QRect(x, 84, 14, 14), QRect(x + 18, 80, 98, 22)};
    }
}

} // namespace quorvel
