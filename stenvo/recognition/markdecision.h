#pragma once

namespace stenvo {

// How much ink a box holds, as fractions of the inner part of the box: `darkness` the
// mean darkness (0 the paper around the box, 1 printed ink), `strongInk` the share of
// pixels at least half as dark as printed ink, `strokeReach` how far the largest connected
// group of those reaches across the inner part (0 … 1: a dot little, a stroke far) and
// `strokeFill` how much of its own bounding box that group fills (a dot or a fill nearly
// all, a tick or a cross much less).
struct BoxInk
{
    double darkness = 0.0;
    double strongInk = 0.0;
    double strokeReach = 0.0;
    double strokeFill = 0.0;
};

struct MarkDecision
{
    bool marked = false;
    bool doubtful = false;
    double confidence = 1.0; // 0 … 1; doubtful decisions stay below 0.5
};

// Decides whether a box of a filled sheet is marked, against the ink the same box holds
// on the blank template (`blankInk`, a share of black pixels).
MarkDecision decideMark(const BoxInk &filled, double blankInk);

} // namespace stenvo
