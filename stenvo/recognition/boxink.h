#pragma once

#include "markdecision.h"
#include "straightenedview.h"

#include "imaging/greyimage.h"
#include "imaging/pixelbox.h"

namespace stenvo {

// The box grown by half its size on every side: the box with the paper around it.
PixelBox boxWithMargin(const PixelBox &box);

// Measures the ink of one answer box of the straightened sheet. The paper level is taken
// around the box itself (over boxWithMargin), so an uneven lamp or a photograph's vignette
// does not make blank boxes look inked; the printed ink level is that paper level times
// `inkReflectance`, the sheet's printed ink as a share of its paper. The inner part of the
// box (innerPart) is measured: its mean darkness, the share of pixels at least half as dark
// as printed ink, and how far the largest connected group of such pixels reaches across it,
// which tells a stroke (a tick, a cross, a fill) from a dot.
BoxInk measureBoxInk(const StraightenedView &view, const PixelBox &box, double inkReflectance);

} // namespace stenvo
