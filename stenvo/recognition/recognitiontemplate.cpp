#include "recognitiontemplate.h"

#include "boxgeometry.h"

#include "imaging/sidepipeline.h"

#include <algorithm>

namespace stenvo {

PixelBox innerPart(const PixelBox &box)
{
    const int insetX = std::max(1, (box.right - box.left + 1) / 5);
    const int insetY = std::max(1, (box.bottom - box.top + 1) / 5);
    return {box.top + insetY, box.bottom - insetY, box.left + insetX, box.right - insetX};
}

double blackShare(const GreyImage &binary, const PixelBox &box)
{
    if (box.bottom < box.top || box.right < box.left)
        return 0.0;
    long long black = 0;
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x)
            black += binary.contains(x, y) && binary.at(x, y) == 0;
    const double area = double(box.bottom - box.top + 1) * double(box.right - box.left + 1);
    return double(black) / area;
}

namespace {

long long blackIn(const GreyImage &binary, const PixelBox &box)
{
    long long black = 0;
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x)
            black += binary.contains(x, y) && binary.at(x, y) == 0;
    return black;
}

} // namespace

double outlineShare(const GreyImage &binary, const PixelBox &box)
{
    if (box.bottom < box.top || box.right < box.left)
        return 0.0;
    const int gx = std::max(2, (box.right - box.left + 1) / 4), gy = std::max(2, (box.bottom - box.top + 1) / 4);
    const PixelBox grown{box.top - gy, box.bottom + gy, box.left - gx, box.right + gx};
    const PixelBox inner = innerPart(box);
    const double innerArea = inner.bottom < inner.top || inner.right < inner.left
                                 ? 0.0
                                 : double(inner.bottom - inner.top + 1) * double(inner.right - inner.left + 1);
    const double ringArea = double(grown.bottom - grown.top + 1) * double(grown.right - grown.left + 1) - innerArea;
    const long long innerBlack = innerArea > 0 ? blackIn(binary, inner) : 0;
    return double(blackIn(binary, grown) - innerBlack) / ringArea;
}

namespace {

bool prepareSide(const std::vector<std::uint8_t> &pcx, TemplateSide &side, GreyImage &image)
{
    ReloadedSide reloaded = reloadSide(pcx);
    if (!reloaded.ok)
        return false;
    side.present = true;
    side.frame = reloaded.frame;
    side.aspectRatio = double(side.frame.Bm - side.frame.T) / double(side.frame.R - side.frame.L);
    side.signature = LayoutSignature::of(reloaded.image, reloaded.frame);
    image = std::move(reloaded.image);
    return true;
}

} // namespace

std::optional<RecognitionTemplate> RecognitionTemplate::prepare(TemplateContent content, std::string &error)
{
    RecognitionTemplate t;
    t.m_content = std::move(content);
    GreyImage imageA, imageB;
    if (!prepareSide(t.m_content.imageA, t.m_sideA, imageA)) {
        error = "模板的主表格图像无法读取或找不到表格边框";
        return std::nullopt;
    }
    if (t.m_content.hasSecondary && !prepareSide(t.m_content.imageB, t.m_sideB, imageB)) {
        error = "模板的副表格图像无法读取或找不到表格边框";
        return std::nullopt;
    }
    const auto &outputs = t.m_content.outputItems;
    for (int o = 0; o < int(outputs.size()); ++o) {
        for (int i = 0; i < int(outputs[o].recItems.size()); ++i) {
            for (Side side : {Side::A, Side::B}) {
                if (side == Side::B && !t.m_content.hasSecondary)
                    continue;
                const std::vector<RecPoint> &points = outputs[o].recItems[i].points(side);
                const GreyImage &image = side == Side::A ? imageA : imageB;
                const TableFrame &frame = t.side(side).frame;
                for (int p = 0; p < int(points.size()); ++p) {
                    const PixelBox box = insertionBoxFromMargins(frame, points[p].geometry);
                    t.m_points.push_back({o, i, p, side, blackShare(image, innerPart(box)), outlineShare(image, box)});
                }
            }
        }
    }
    return t;
}

} // namespace stenvo
