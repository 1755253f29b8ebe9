#pragma once

#include "markdecision.h"
#include "recognitiontemplate.h"

#include "imaging/greyimage.h"
#include "imaging/tableframe.h"

#include <string>
#include <vector>

namespace stenvo {

// Why a sheet could not be read.
enum class SheetProblem {
    None,
    NoFrame,       // straightening or frame search failed
    AspectRatio,   // the frame's shape differs from the template's
    UpsideDown,    // the sheet matches the template turned by 180 degrees
    OtherTemplate, // the printed table does not match the template
};

// A short code for reports ("frame", "aspect", "upside-down", "other-template").
const char *sheetProblemCode(SheetProblem problem);
// The message for users (UTF-8).
const char *sheetProblemMessage(SheetProblem problem);

// A decision that was made but should be looked at.
struct DoubtfulMark
{
    int output = 0;
    int item = 0;
    int point = 0;
    Side side = Side::A;
    std::u16string value;
    bool marked = false;
    double inkRatio = 0.0;      // strong ink in the box's inner part on the sheet
    double blankInkRatio = 0.0; // black share of the same part on the blank template
    double darkness = 0.0;      // mean darkness of that part on the sheet
    double confidence = 0.0;
    PixelBox box;   // the placed box on the straightened side
    GreyImage crop; // the box and a margin around it, when crops are asked for
};

struct SideReading
{
    bool ok = false;
    double angle = 0.0; // degrees the scan was turned off straight
    TableFrame frame;   // on the straightened picture
    SheetProblem problem = SheetProblem::None;
    double layoutSimilarity = 0.0; // of the coarse layout to the template's, -1 … 1
    double outlinesFound = 0.0;    // share of the template's box outlines found on the sheet
};

struct SheetReading
{
    bool ok = false;
    SheetProblem problem = SheetProblem::None;
    Side problemSide = Side::A;
    SideReading sideA;
    SideReading sideB;
    std::u16string line; // empty when the sheet could not be read
    std::vector<DoubtfulMark> doubtful;
    std::vector<std::u16string> notes; // items that were not read
};

struct RecognitionOptions
{
    bool keepCrops = false;
};

// Reads one sheet (and its side B for a two-sided template). The scans are grey
// pictures as loaded; each is straightened and framed as a template side is, every
// recognition point's box is placed through its margins on the found frame, and the ink
// of its inner part is compared with the blank template's (see decideMark).
SheetReading recogniseSheet(const RecognitionTemplate &tpl, const GreyImage &sideA, const GreyImage *sideB,
                            const RecognitionOptions &options = {});

} // namespace stenvo
