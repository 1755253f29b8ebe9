#include "markdecision.h"

#include <algorithm>
#include <cmath>

namespace stenvo {

namespace {

// Measured on generated sheets (150-300 dpi, skew up to 2 degrees, noise, JPEG quality
// 60-90), as the share of the box's inner part above the blank template's ink:
//  - pencil fills give a strong-ink share of 0.6-1.0, pen crosses and ticks 0.25-0.6;
//  - empty boxes stay below 0.03 in both measures (noise, JPEG ringing, a pixel of
//    misplacement on printed letters);
//  - faint marks (light grey strokes) and erasures (a rubbed-out fill leaving a grey
//    smudge) have little strong ink but a mean darkness of 0.1-0.4.
// So strong ink clearly above the blank is a mark, a box that is neither dark nor
// strongly inked is empty, and anything between is decided but reported as doubtful:
// a faint mark is then read as marked when it is mostly dark, an erasure as empty.
constexpr double kClearMark = 0.20;  // strong ink above the blank
constexpr double kClearBlank = 0.06; // neither measure above the blank by this much
constexpr double kDoubtfulStrong = 0.12;
constexpr double kDoubtfulDark = 0.25;

} // namespace

MarkDecision decideMark(const BoxInk &filled, double blankInk)
{
    const double strong = filled.strongInk - blankInk;
    const double dark = filled.darkness - blankInk;
    MarkDecision d;
    if (strong >= kClearMark) {
        d.marked = true;
        d.confidence = 0.5 + 0.5 * std::min(1.0, (strong - kClearMark) / 0.3);
        return d;
    }
    if (strong < kClearBlank && dark < kClearBlank) {
        d.confidence = 0.5 + 0.5 * std::clamp((kClearBlank - std::max(strong, dark)) / kClearBlank, 0.0, 1.0);
        return d;
    }
    d.doubtful = true;
    d.marked = strong >= kDoubtfulStrong || dark >= kDoubtfulDark;
    // Lowest halfway between the clear cases.
    const double fromBlank = (std::max(strong, dark) - kClearBlank) / kClearBlank;
    const double toMark = (kClearMark - strong) / kClearMark;
    d.confidence = 0.45 * std::clamp(std::abs(fromBlank - toMark) / 2.0, 0.0, 1.0);
    return d;
}

} // namespace stenvo
