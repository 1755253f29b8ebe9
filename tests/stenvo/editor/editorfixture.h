#pragma once

// A small two-sided template on synthetic sheets whose frames are set by hand to sizes
// that are powers of two, so that margins and pixel boxes can be worked out exactly.

#include "templateeditor.h"
#include "tplfile.h"

#include "imaging/greyimage.h"

#include <gtest/gtest.h>

namespace stenvo::testing {

// Frame of both sides: H = 1024, W = 512.
inline constexpr TableFrame kFrame{100, 1123, 50, 561};

// Printed answer boxes: 20 x 14 pixel outlines, one pixel thick, top-left corner at
// (kBoxX + c * kStepX, kBoxY + r * kStepY).
inline constexpr int kBoxX = 100, kBoxY = 150, kStepX = 40, kStepY = 30, kBoxW = 20, kBoxH = 14;

inline GreyImage syntheticSide(int rows = 10, int cols = 5)
{
    GreyImage image(620, 1250, 255);
    auto fill = [&](int x1, int y1, int x2, int y2) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                image.at(x, y) = 0;
    };
    // The table frame, three pixels thick inward.
    fill(kFrame.L, kFrame.T, kFrame.R, kFrame.T + 2);
    fill(kFrame.L, kFrame.Bm - 2, kFrame.R, kFrame.Bm);
    fill(kFrame.L, kFrame.T, kFrame.L + 2, kFrame.Bm);
    fill(kFrame.R - 2, kFrame.T, kFrame.R, kFrame.Bm);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const int x = kBoxX + c * kStepX, y = kBoxY + r * kStepY;
            fill(x, y, x + kBoxW - 1, y);
            fill(x, y + kBoxH - 1, x + kBoxW - 1, y + kBoxH - 1);
            fill(x, y, x, y + kBoxH - 1);
            fill(x + kBoxW - 1, y, x + kBoxW - 1, y + kBoxH - 1);
        }
    }
    return image;
}

// The pixel box of printed box (r, c), optionally grown by `grow` pixels on each side.
inline PixelBox printedBox(int r, int c, int grow = 0)
{
    const int x = kBoxX + c * kStepX, y = kBoxY + r * kStepY;
    return PixelBox{y - grow, y + kBoxH - 1 + grow, x - grow, x + kBoxW - 1 + grow};
}

// An editor holding a named two-sided table on the synthetic sheets, side A shown.
class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CStenvoDoc &doc = editor.document();
        doc.editorState() = EditorState{};
        TemplateContent &content = doc.content();
        content.name = u"测试表";
        content.hasSecondary = true;
        content.imageA = {1, 2, 3}; // stand-ins: the decoded images are set directly
        content.imageB = {4, 5, 6};
        doc.sheet(Side::A).image = syntheticSide();
        doc.sheet(Side::A).frame = kFrame;
        doc.sheet(Side::B).image = syntheticSide();
        doc.sheet(Side::B).frame = kFrame;
        editor.select(TreeSelection::table());
    }

    CStenvoDoc &doc() { return editor.document(); }
    std::vector<COutPutItem> &items() { return editor.document().content().outputItems; }
    std::vector<std::uint8_t> bytes() const { return TplFile::toBytes(editor.document().content()); }

    void showSideB(bool sideB) { editor.document().editorState().editSideB = sideB; }

    // Adds an output item named `name` with one recognition item and a side-A point in the
    // box, and selects the output item.
    void addItemWithPoint(const std::u16string &name, const PixelBox &box, const std::u16string &value = u"A")
    {
        editor.select(items().empty() ? TreeSelection::table()
                                      : TreeSelection::outputItemAt(static_cast<int>(items().size()) - 1));
        COutPutItem fields;
        fields.name = name;
        editor.insertOutputItem(items().empty() ? Placement::End : Placement::After, fields);
        editor.insertRecItem(Placement::End);
        placePoint(box, value);
        editor.select(TreeSelection::outputItemAt(static_cast<int>(items().size()) - 1));
    }

    // With a recognition item selected: a new point of the side shown placed in `box`.
    void placePoint(const PixelBox &box, const std::u16string &value)
    {
        editor.settings().drawWidth = box.right - box.left;
        editor.settings().drawHeight = box.bottom - box.top;
        editor.insertPointAt(box.left, box.top, value);
    }

    TemplateEditor editor;
};

} // namespace stenvo::testing
