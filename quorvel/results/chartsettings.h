#pragma once

#include <QColor>

#include <array>

namespace quorvel {

class Database;

/// The chart settings kept in tb_conf ("CP-ZB" for the axes, "CP-LCOLOR" for the colours).
/// Colours are stored as the desktop's colour numbers (blue, green, red from the high byte
/// down), so settings written by older installations read back the same.
struct ChartSettings
{
    double min = 0; // equal min and max: the range follows the data
    double max = 0;
    int xAngle = -1;                                  // -1: automatic
    int yInc = 2;                                     // spacing of the value-axis grid lines
    std::array<QColor, 9> colours = defaultColours(); // 0 the average, 1 … 8 the series

    bool automaticRange() const { return !(min < max); }

    /// Black, then maroon, green, olive, navy, teal, red, aqua and money green.
    static std::array<QColor, 9> defaultColours();
    /// The colour of series `index` (0-based) of `count`: the last one takes colour 0.
    QColor seriesColour(int index, int count) const;

    static ChartSettings load(const Database &db);
    void save(Database &db) const;
};

/// The chart page's switches kept under "测评图设置".
struct ChartSwitches
{
    bool overallShown = false; // "显示综合评价", "按各项得分计算综合得分"
    bool tiltLabels = false;   // "X轴倾斜"

    static ChartSwitches load(const Database &db);
    static void storeOverallShown(const Database &db, bool on);
    static void storeTiltLabels(const Database &db, bool on);
};

/// Colour numbers of the stored settings.
int colourNumber(const QColor &colour);
QColor colourFromNumber(int number);

} // namespace quorvel
