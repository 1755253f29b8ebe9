/*
 * Loads and stores the chart page's axis range, label angle, grid spacing, nine series colours and
 * two switches as text values through ConfGet and ConfSet, under three section keys. Reading keeps
 * the struct's default for any value that does not parse, while saving writes every axis and
 * colour value inside one transaction. Colours travel as packed integers with red in the low byte.
 */
#include "chartsettings.h"

#include "database/database.h"
#include "database/helpers/confstore.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

const QString kAxes = u"CP-ZB"_s;
const QString kColours = u"CP-LCOLOR"_s;
const QString kSwitches = u"测评图设置"_s;

// Trims before parsing, so padded values still read; an empty or non-numeric value gives the
// fallback.
double numberOr(const QString &text, double fallback)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : fallback;
}

} // namespace

int colourNumber(const QColor &colour)
{
    // Red fills bits 0–7, green 8–15 and blue 16–23; maroon (128, 0, 0) gives 128 and navy (0, 0,
    // 128) gives 8388608.
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

QColor colourFromNumber(int number)
{
    return QColor(number & 0xff, (number >> 8) & 0xff, (number >> 16) & 0xff);
}

std::array<QColor, 9> ChartSettings::defaultColours()
{
    return {QColor(0, 0, 0),     QColor(128, 0, 0), QColor(0, 128, 0),   QColor(128, 128, 0),  QColor(0, 0, 128),
            QColor(0, 128, 128), QColor(255, 0, 0), QColor(0, 255, 255), QColor(192, 220, 192)};
}

QColor ChartSettings::seriesColour(int index, int count) const
{
    // The last series takes colour 0 (index 3 of 4, say), and the others cycle through colours 1
    // to 8, so index 8 wraps back to colour 1.
    if (index == count - 1)
        return colours[0];
    return colours[size_t(1 + index % 8)];
}

ChartSettings ChartSettings::load(const Database &db)
{
    ChartSettings settings;
    settings.min = numberOr(ConfGet(db, kAxes, u"MIN"_s), 0);
    settings.max = numberOr(ConfGet(db, kAxes, u"MAX"_s), 0);
    // Load and save use the same key spelling, so changing it here alone would stop earlier stored
    // angles from being read.
    settings.xAngle = int(numberOr(ConfGet(db, kAxes, u"XABNGLE"_s), -1));
    settings.yInc = int(numberOr(ConfGet(db, kAxes, u"YINC"_s), 2));
    for (int i = 0; i < 9; ++i) {
        const QString stored = ConfGet(db, kColours, QString::number(i));
        bool ok = false;
        const int number = stored.trimmed().toInt(&ok);
        // A colour that is missing or not a whole number keeps its default.
        if (ok)
            settings.colours[size_t(i)] = colourFromNumber(number);
    }
    return settings;
}

void ChartSettings::save(Database &db) const
{
    Transaction transaction(db);
    // An automatic range is stored as 0 and 0, so it reads back as automatic whatever min and max
    // held; a negative angle is stored as -1.
    ConfSet(db, kAxes, u"MIN"_s, QString::number(automaticRange() ? 0 : min));
    ConfSet(db, kAxes, u"MAX"_s, QString::number(automaticRange() ? 0 : max));
    ConfSet(db, kAxes, u"XABNGLE"_s, QString::number(xAngle < 0 ? -1 : xAngle));
    ConfSet(db, kAxes, u"YINC"_s, QString::number(yInc));
    for (int i = 0; i < 9; ++i)
        ConfSet(db, kColours, QString::number(i), QString::number(colourNumber(colours[size_t(i)])));
    transaction.commit();
}

ChartSwitches ChartSwitches::load(const Database &db)
{
    ChartSwitches switches;
    // Only the exact text "1" turns a switch on, and a missing value leaves it off.
    switches.overallShown = ConfGet(db, kSwitches, u"显示综合评价"_s) == u"1";
    switches.tiltLabels = ConfGet(db, kSwitches, u"X轴倾斜"_s) == u"1";
    return switches;
}

void ChartSwitches::storeOverallShown(const Database &db, bool on)
{
    ConfSet(db, kSwitches, u"显示综合评价"_s, on ? u"1"_s : u"0"_s);
}

void ChartSwitches::storeTiltLabels(const Database &db, bool on)
{
    ConfSet(db, kSwitches, u"X轴倾斜"_s, on ? u"1"_s : u"0"_s);
}

} // namespace quorvel
