#pragma once

#include "greyimage.h"
#include "tableframe.h"

#include <cstdint>
#include <span>
#include <vector>

namespace stenvo {

// The step at which preparing a side picture stopped.
enum class SideStage { Load, Straighten, Rotate, Frame };

// The text used for a stage in reports ("load", "straighten", "rotate", "frame").
const char *sideStageName(SideStage stage);

// A side picture made ready for a template: straightened, cleaned, its frame found.
struct PreparedSide
{
    bool ok = false;
    SideStage failedStage = SideStage::Load; // meaningful when !ok
    double skewAngle = 0.0;                  // degrees, as measured before turning
    TableFrame frame;
    GreyImage image; // the picture as frame detection left it
};

// Import steps after loading: straighten the grey picture, turn it by the skew so the
// table edges become horizontal and vertical, and detect the table frame.
PreparedSide prepareSide(GreyImage grey);

// The steps after the skew is measured: `straightened` (the picture as the measurement left
// it) turned against `skew` degrees, and its frame detected.
PreparedSide turnAndFrame(const GreyImage &straightened, double skew);

// The stored form of a prepared side: the picture reduced to 1 bit, as PCX bytes.
std::vector<std::uint8_t> encodeSide(const GreyImage &image);

// A side decoded from its stored PCX bytes, converted to grey and with its frame
// detected; `ok` false when the bytes do not decode or no frame is found.
struct ReloadedSide
{
    bool ok = false;
    GreyImage image; // what the views show and what box measurements read
    TableFrame frame;
};

ReloadedSide reloadSide(std::span<const std::uint8_t> pcxBytes);

} // namespace stenvo
