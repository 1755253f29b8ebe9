#include "sheetstraightening.h"

#include "imaging/straightener.h"

#include <cmath>

namespace stenvo {

namespace {

// Top and bottom edges of a straight table scanned at an angle stay parallel to within a
// few hundredths of a degree; the Hough cells are 0.05 degrees.
constexpr double kEdgeAgreement = 0.6;

bool trustworthy(const SkewMeasurement &m, int width)
{
    return m.ok && std::abs(m.topDegrees - m.bottomDegrees) <= kEdgeAgreement && m.sampledColumns * 8 * 3 >= width;
}

} // namespace

StraightenedSheet straightenSheet(GreyImage grey)
{
    StraightenedSheet sheet;
    PreparedSide &side = sheet.side;
    if (grey.isNull())
        return sheet;
    SkewMeasurement skew = measureSkewInDetail(grey);
    if (!skew.ok) {
        side.failedStage = SideStage::Straighten;
        return sheet;
    }
    if (!trustworthy(skew, grey.width)) {
        const SkewMeasurement again = measureSkewOfWidestBand(grey);
        if (!trustworthy(again, grey.width)) {
            side.failedStage = SideStage::Straighten;
            sheet.skewUncertain = true;
            return sheet;
        }
        skew = again;
    }
    side = turnAndFrame(grey, skew.degrees);
    return sheet;
}

} // namespace stenvo
