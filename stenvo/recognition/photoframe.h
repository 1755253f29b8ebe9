#pragma once

#include "imaging/greyimage.h"
#include "imaging/perspective.h"

#include <array>
#include <vector>

namespace stenvo {

// The printed table's outer frame on a photograph of a sheet: a quadrilateral, since the
// camera sees the paper at an angle. Corners top-left, top-right, bottom-right,
// bottom-left, on the outer edge of the frame's border, in the photograph's pixels.
struct PhotoFrame
{
    std::array<PointF, 4> corners;
};

// Candidate frames on a photograph, the likeliest first (at most a few): the large thin
// rings of dark ink whose surroundings are paper, each with its corners fitted to the
// border's outer edges. The photograph may show a darker desk around the page, light falling
// off toward its corners and some blur. Empty when no frame is found whole.
std::vector<PhotoFrame> findPhotoFrames(const GreyImage &photo);

// The photograph seen straight: a picture of `width` x `height` pixels in which pixel
// (x, y) shows the photograph at `toPhoto` (x + 0.5, y + 0.5), sampled between pixels;
// white beyond the photograph.
GreyImage rectifyPhoto(const GreyImage &photo, const Perspective &toPhoto, int width, int height);

} // namespace stenvo
