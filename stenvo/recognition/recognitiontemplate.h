#pragma once

#include "layoutsignature.h"

#include "side.h"
#include "templatecontent.h"

#include "imaging/pixelbox.h"
#include "imaging/tableframe.h"

#include <optional>
#include <string>
#include <vector>

namespace stenvo {

// The part of a box that recognition looks at: a fifth of its size is left off on every
// side, so that the printed outline stays out of it whatever resolution the sheet was
// scanned at and however the box falls on it by a pixel or two.
PixelBox innerPart(const PixelBox &box);

// The share of black (0) pixels of `box` on a black-and-white picture; pixels outside
// the picture count as white.
double blackShare(const GreyImage &binary, const PixelBox &box);

// The share of black pixels in the ring where the printed outline of `box` lies: the
// box grown by a quarter of its size on every side, less its inner part. The ring is
// wide enough to hold the outline when a sheet places the box a few pixels off.
double outlineShare(const GreyImage &binary, const PixelBox &box);

// A box recognition can measure: inside the frame (give or take a tenth of it) and at
// most half the frame's width and height. Boxes read from a damaged file may lie anywhere.
bool isPlausibleBox(const PixelBox &box, const TableFrame &frame);

// One side of a template as recognition needs it.
struct TemplateSide
{
    bool present = false;
    TableFrame frame;
    double aspectRatio = 0.0; // (Bm - T) / (R - L)
    LayoutSignature signature;
    int imageWidth = 0; // the side picture's size
    int imageHeight = 0;
};

// A recognition point with the ink of its box on the blank template.
struct TemplatePoint
{
    int output = 0; // indices into the template's output items, recognition items and
    int item = 0;   // the points of the item's side
    int point = 0;
    Side side = Side::A;
    double blankInk = 0.0;
    double blankOutline = 0.0; // outlineShare on the blank
    bool plausible = true;     // the box lies on the blank's table (isPlausibleBox)
};

// A template made ready for reading sheets: its side pictures decoded, their frames,
// aspect ratios and layout signatures found, and every mark box measured on the blank.
class RecognitionTemplate
{
public:
    // Nothing when a side picture of the template cannot be decoded or has no frame;
    // `error` then says which.
    static std::optional<RecognitionTemplate> prepare(TemplateContent content, std::string &error);

    const TemplateContent &content() const { return m_content; }
    const TemplateSide &side(Side side) const { return side == Side::A ? m_sideA : m_sideB; }
    bool twoSided() const { return m_content.hasSecondary; }
    const std::vector<TemplatePoint> &points() const { return m_points; }

private:
    TemplateContent m_content;
    TemplateSide m_sideA;
    TemplateSide m_sideB;
    std::vector<TemplatePoint> m_points;
};

} // namespace stenvo
