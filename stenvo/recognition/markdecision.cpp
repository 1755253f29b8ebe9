#include "markdecision.h"

#include <algorithm>
#include <cmath>

namespace stenvo {

namespace {

// Measured on generated sheets (150-300 dpi scans with an uneven lamp, JPEG quality 50-95,
// phone photographs with a vignette and blur), against the paper around each box:
//  - pen and pencil ticks, crosses and fills put at least 0.11 of the inner part at half
//    the printed ink's darkness or more, in one stroke reaching across at least half of it;
//  - empty boxes stay below 0.01 strong ink and 0.03 mean darkness;
//  - erasures (a grey smudge) and faint strokes have darkness but almost no strong ink;
//    stray dots have strong ink in a small solid blot.
// A clear stroke is read as a mark and a box without strong ink and little darkness as
// empty, both with confidence 0.6 and more. A dark smudge without strong ink, some strong
// ink that is no stroke (a blot) or a short stroke are decided but reported as doubtful,
// with confidence below 0.5.
constexpr double kMarkStrong = 0.08; // strong ink above the blank's
constexpr double kMarkReach = 0.5;   // … in a stroke reaching this far across
constexpr double kLongStroke = 0.75; // a stroke this long is no blot, however solid
constexpr double kBlotFill = 0.6;    // a shorter group filling its box this much is a blot
constexpr double kBlankStrong = 0.04;
constexpr double kBlankDark = 0.15;
constexpr double kDoubtfulMarkDark = 0.35; // a doubtful box this dark is read as marked

double clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

} // namespace

MarkDecision decideMark(const BoxInk &filled, double blankInk)
{
    const double strong = filled.strongInk - blankInk;
    const double dark = filled.darkness - blankInk;
    const bool stroke =
        filled.strokeReach >= kLongStroke || (filled.strokeReach >= kMarkReach && filled.strokeFill < kBlotFill);
    MarkDecision d;
    if (strong >= kMarkStrong && stroke) {
        d.marked = true;
        d.confidence =
            0.6 + 0.4 * clamp01(std::min((strong - kMarkStrong) / 0.1, (filled.strokeReach - kMarkReach) / 0.25));
        return d;
    }
    if (strong < kBlankStrong && dark < kBlankDark) {
        d.confidence = 0.6 + 0.4 * clamp01(1.0 - std::max(strong / kBlankStrong, dark / kBlankDark));
        return d;
    }
    d.doubtful = true;
    d.marked = (strong >= kMarkStrong && filled.strokeReach >= kMarkReach) || dark >= kDoubtfulMarkDark;
    // Lowest halfway between the clear cases.
    const double towardsMark = std::min(strong / kMarkStrong, filled.strokeReach / kMarkReach);
    const double towardsBlank = std::max(strong / kBlankStrong, dark / kBlankDark);
    d.confidence = 0.45 * clamp01(std::abs(towardsMark - 1.0 / std::max(towardsBlank, 1.0)));
    return d;
}

} // namespace stenvo
