#pragma once

#include "cstenvodoc.h"

#include "imaging/greyimage.h"
#include "imaging/sidepipeline.h"

#include <optional>
#include <string>

namespace stenvo {

// What the new-table dialog collects besides the pictures.
struct NewTableFields
{
    std::u16string name;
    std::u16string description;
    std::u16string matchType;
    std::u16string templateNumber;
    bool hasSecondary = false;
};

// The outcome of checking the pictures before the dialog closes.
struct NewTableCheck
{
    bool ok = false;
    Side failedSide = Side::A;
    SideStage failedStage = SideStage::Load;
    // Set only for the aspect-ratio failure; the other failures show no message.
    std::string message;
};

// Message shown when the two sides' frames have different shapes.
inline constexpr const char *kAspectRatioMessage = "A卡B卡长宽比不同，请检查。";

// The dialog's check: prepares copies of the grey pictures (side B only when
// `pictureB` is given) and, with two sides, compares the frames' aspect ratios
// (Bm - T) / (R - L), which may differ by at most 0.01.
NewTableCheck checkNewTablePictures(const GreyImage &pictureA, const GreyImage *pictureB);

// Resets `doc`, fills in the fields and runs the import pipeline for side A and, for
// a two-sided table, side B, then the reload pipeline. Returns false when a side
// could not be prepared (a failure on side A leaves no images; on side B, side A
// stays stored) or the reload failed; the tree is rebuilt by the caller on true.
bool createNewTable(CStenvoDoc &doc, const NewTableFields &fields, const GreyImage &pictureA,
                    const GreyImage *pictureB);

} // namespace stenvo
