/*
 * Measures a side picture's skew, turns it back, finds its table frame, and stores or reloads
 * prepared pictures as PCX. prepareSide passes its grey copy to measureSkew, which binarises and
 * cleans it in place, so turnAndFrame turns the cleaned black-and-white picture, not the original
 * grey. A failing step stops the chain with ok false and records that step in failedStage.
 * reloadSide only decodes and finds the frame, without turning again.
 */
#include "sidepipeline.h"

#include "framedetector.h"
#include "pcxcodec.h"
#include "rotation.h"
#include "straightener.h"

namespace stenvo {

const char *sideStageName(SideStage stage)
{
    switch (stage) {
    case SideStage::Load:
        return "load";
    case SideStage::Straighten:
        return "straighten";
    case SideStage::Rotate:
        return "rotate";
    case SideStage::Frame:
        return "frame";
    }
    // Reached only for a value outside the four enumerators, such as one cast from an integer.
    return "load";
}

PreparedSide prepareSide(GreyImage grey)
{
    PreparedSide side;
    // A null picture returns the default side: ok false, with failedStage still Load.
    if (grey.isNull())
        return side;
    const std::optional<double> skew = measureSkew(grey);
    if (!skew) {
        side.failedStage = SideStage::Straighten;
        return side;
    }
    return turnAndFrame(grey, *skew);
}

PreparedSide turnAndFrame(const GreyImage &straightened, double skew)
{
    PreparedSide side;
    side.skewAngle = skew;
    // Turning against the measured skew makes the table edges straight.
    std::optional<GreyImage> turned = rotateImage(straightened, -skew);
    if (!turned) {
        side.failedStage = SideStage::Rotate;
        return side;
    }
    const FrameDetection detection = detectFrame(*turned);
    if (!detection.ok) {
        side.failedStage = SideStage::Frame;
        return side;
    }
    side.ok = true;
    side.frame = detection.frame;
    side.image = std::move(*turned);
    return side;
}

std::vector<std::uint8_t> encodeSide(const GreyImage &image)
{
    return PcxCodec::encodeMono(image);
}

ReloadedSide reloadSide(std::span<const std::uint8_t> pcxBytes)
{
    ReloadedSide side;
    std::optional<GreyImage> decoded = PcxCodec::decode(pcxBytes);
    if (!decoded)
        return side;
    const FrameDetection detection = detectFrame(*decoded);
    if (!detection.ok)
        return side;
    side.ok = true;
    side.image = std::move(*decoded);
    side.frame = detection.frame;
    return side;
}

} // namespace stenvo
